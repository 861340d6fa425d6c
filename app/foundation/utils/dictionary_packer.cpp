#include "foundation/utils/dictionary_packer.h"

#include "foundation/errors/exceptions.h"

#include <zdict.h>
#include <zstd.h>

#include <algorithm>
#include <string>

namespace kelvra {

namespace {

// The fastest positive level: nearly the ratio of the others on texts this short.
constexpr int kDictionaryPackerLevel = 1;
// Up to this level the dictionary is prepared once, and a short text is packed against its
// tables as they stand; above it, a prepared dictionary keeps that level's large tables, so
// each text is packed against the dictionary's bytes with tables sized to it.
constexpr int kDictionaryPackerPreparedUpTo = 3;
// A text this program packs is a product or a record: far below this.
constexpr unsigned long long kDictionaryPackerLargest = 64ull * 1024 * 1024;

[[noreturn]] void failDictionaryPacker()
{
    throw FormatException(QStringLiteral("Packed text cannot be read"));
}

// One context each way per thread: making one allocates its tables.
struct DictionaryPackerContexts {
    ZSTD_CCtx *compress = ZSTD_createCCtx();
    ZSTD_DCtx *decompress = ZSTD_createDCtx();
    DictionaryPackerContexts() = default;
    DictionaryPackerContexts(const DictionaryPackerContexts &) = delete;
    DictionaryPackerContexts &operator=(const DictionaryPackerContexts &) = delete;
    ~DictionaryPackerContexts()
    {
        ZSTD_freeCCtx(compress);
        ZSTD_freeDCtx(decompress);
    }
};

DictionaryPackerContexts &dictionaryPackerContexts()
{
    thread_local DictionaryPackerContexts contexts;
    return contexts;
}

} // namespace

struct DictionaryPacker::Dictionaries {
    QByteArray bytes;
    int level = kDictionaryPackerLevel;
    ZSTD_CDict *compress = nullptr;
    ZSTD_DDict *decompress = nullptr;
    ~Dictionaries()
    {
        ZSTD_freeCDict(compress);
        ZSTD_freeDDict(decompress);
    }
};

DictionaryPacker::DictionaryPacker(const QByteArray &dictionary, int level)
    : m_dictionaries(std::make_unique<Dictionaries>())
{
    m_dictionaries->bytes = dictionary;
    m_dictionaries->level = level;
    if (level <= kDictionaryPackerPreparedUpTo)
        m_dictionaries->compress =
            ZSTD_createCDict(dictionary.constData(), std::size_t(dictionary.size()), level);
    m_dictionaries->decompress =
        ZSTD_createDDict(dictionary.constData(), std::size_t(dictionary.size()));
}

DictionaryPacker::~DictionaryPacker() = default;

QByteArray DictionaryPacker::pack(const QByteArray &text) const
{
    DictionaryPackerContexts &contexts = dictionaryPackerContexts();
    const Dictionaries &dictionaries = *m_dictionaries;
    if (!contexts.compress ||
        (dictionaries.level <= kDictionaryPackerPreparedUpTo && !dictionaries.compress))
        throw FormatException(QStringLiteral("No compressor"));
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(text.size()))), Qt::Uninitialized);
    std::size_t written = 0;
    if (dictionaries.compress) {
        // A trained dictionary's id is left out of every text: each is read back with the
        // dictionary it was packed with, so the four bytes would only be checked.
        ZSTD_CCtx_reset(contexts.compress, ZSTD_reset_session_and_parameters);
        ZSTD_CCtx_refCDict(contexts.compress, dictionaries.compress);
        ZSTD_CCtx_setParameter(contexts.compress, ZSTD_c_dictIDFlag, 0);
        written = ZSTD_compress2(contexts.compress, out.data(), std::size_t(out.size()),
                                 text.constData(), std::size_t(text.size()));
        // The context is shared by every packer of this thread.
        ZSTD_CCtx_refCDict(contexts.compress, nullptr);
    } else {
        written = ZSTD_compress_usingDict(
            contexts.compress, out.data(), std::size_t(out.size()), text.constData(),
            std::size_t(text.size()), dictionaries.bytes.constData(),
            std::size_t(dictionaries.bytes.size()), dictionaries.level);
    }
    if (ZSTD_isError(written))
        throw FormatException(QStringLiteral("Text cannot be packed"));
    out.truncate(qsizetype(written));
    // Held for long: no spare capacity.
    out.squeeze();
    return out;
}

std::optional<QByteArray> DictionaryPacker::trainedOn(const std::vector<QByteArray> &samples,
                                                      qsizetype capacity)
{
    std::string joined;
    std::vector<std::size_t> sizes;
    sizes.reserve(samples.size());
    for (const QByteArray &sample : samples) {
        joined.append(sample.constData(), std::size_t(sample.size()));
        sizes.push_back(std::size_t(sample.size()));
    }
    // The trainer wants many samples, and more bytes of them than the dictionary holds.
    const std::size_t room =
        std::min(std::size_t(std::max<qsizetype>(capacity, 0)), joined.size() / 8);
    if (samples.size() < 16 || room < 1024)
        return std::nullopt;
    QByteArray dictionary(qsizetype(room), Qt::Uninitialized);
    const std::size_t made = ZDICT_trainFromBuffer(dictionary.data(), room, joined.data(),
                                                   sizes.data(), unsigned(sizes.size()));
    if (ZDICT_isError(made))
        return std::nullopt;
    dictionary.truncate(qsizetype(made));
    dictionary.squeeze();
    return dictionary;
}

QByteArray DictionaryPacker::unpack(const QByteArray &packed) const
{
    DictionaryPackerContexts &contexts = dictionaryPackerContexts();
    if (!contexts.decompress || !m_dictionaries->decompress)
        failDictionaryPacker();
    const unsigned long long size =
        ZSTD_getFrameContentSize(packed.constData(), std::size_t(packed.size()));
    if (size == ZSTD_CONTENTSIZE_UNKNOWN || size == ZSTD_CONTENTSIZE_ERROR ||
        size > kDictionaryPackerLargest)
        failDictionaryPacker();
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const std::size_t read = ZSTD_decompress_usingDDict(
        contexts.decompress, out.data(), std::size_t(out.size()), packed.constData(),
        std::size_t(packed.size()), m_dictionaries->decompress);
    if (ZSTD_isError(read) || read != size)
        failDictionaryPacker();
    return out;
}

} // namespace kelvra
