#include "foundation/utils/content_digest.h"

#include <bit>
#include <cstring>
#include <string>

namespace kelvra {

namespace {

constexpr std::uint64_t kDigestStep = 0x9E3779B97F4A7C15ULL;

// The final mix of splitmix64: every input bit reaches every output bit.
std::uint64_t digestFinish(std::uint64_t h)
{
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBULL;
    h ^= h >> 31;
    return h;
}

class Digest {
public:
    explicit Digest(std::uint64_t seed)
        : m_state(digestFinish(seed ^ kDigestStep))
    {}

    void word(std::uint64_t value)
    {
        m_state = std::rotl(m_state ^ digestFinish(value + kDigestStep), 23) * kDigestStep;
    }

    // Length first, so no two runs of bytes read alike when joined.
    void bytes(const char *data, std::size_t size)
    {
        word(size);
        std::size_t at = 0;
        for (; at < size; at += 8) {
            // Little-endian whatever the machine's order.
            std::uint64_t value = 0;
            if (std::endian::native == std::endian::little && at + 8 <= size) {
                std::memcpy(&value, data + at, 8);
                word(value);
                continue;
            }
            for (std::size_t i = 0; i < 8 && at + i < size; ++i)
                value |= std::uint64_t(static_cast<unsigned char>(data[at + i])) << (8 * i);
            word(value);
        }
    }

    void json(const Json &value)
    {
        word(std::uint64_t(value.type()));
        switch (value.type()) {
        case Json::value_t::object:
            word(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string &key = it.key();
                bytes(key.data(), key.size());
                json(it.value());
            }
            break;
        case Json::value_t::array:
            word(value.size());
            for (const Json &element : value)
                json(element);
            break;
        case Json::value_t::string: {
            const std::string &text = value.get_ref<const std::string &>();
            bytes(text.data(), text.size());
            break;
        }
        case Json::value_t::boolean:
            word(value.get<bool>() ? 1 : 0);
            break;
        case Json::value_t::number_integer:
            word(std::uint64_t(value.get<std::int64_t>()));
            break;
        case Json::value_t::number_unsigned:
            word(value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            word(std::bit_cast<std::uint64_t>(value.get<double>()));
            break;
        case Json::value_t::binary: {
            const Json::binary_t &binary = value.get_binary();
            bytes(reinterpret_cast<const char *>(binary.data()), binary.size());
            break;
        }
        case Json::value_t::null:
        case Json::value_t::discarded:
            break;
        }
    }

    std::uint64_t result() const { return digestFinish(m_state); }

private:
    std::uint64_t m_state;
};

} // namespace

std::uint64_t digestOfBytes(QByteArrayView bytes, std::uint64_t seed)
{
    Digest digest(seed);
    digest.bytes(bytes.data(), std::size_t(bytes.size()));
    return digest.result();
}

std::uint64_t digestOfJson(const Json &value, std::uint64_t seed)
{
    Digest digest(seed);
    digest.json(value);
    return digest.result();
}

} // namespace kelvra
