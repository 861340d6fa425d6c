#include "foundation/utils/dictionary_packer.h"

#include "foundation/errors/exceptions.h"

#include <zstd.h>

namespace kelvra {

namespace {

// The fastest positive level: nearly the ratio of the others on texts this short. Levels
// below it (zstd's fast ones) use a prepared dictionary too.
constexpr int kDictionaryPackerLevel = 1;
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
    // A prepared dictionary of a higher level keeps that level's tables for any text, far
    // larger than a short text needs.
    if (level <= kDictionaryPackerLevel)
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
        (dictionaries.level <= kDictionaryPackerLevel && !dictionaries.compress))
        throw FormatException(QStringLiteral("No compressor"));
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(text.size()))), Qt::Uninitialized);
    const std::size_t written =
        dictionaries.compress
            ? ZSTD_compress_usingCDict(contexts.compress, out.data(), std::size_t(out.size()),
                                       text.constData(), std::size_t(text.size()),
                                       dictionaries.compress)
            : ZSTD_compress_usingDict(contexts.compress, out.data(), std::size_t(out.size()),
                                      text.constData(), std::size_t(text.size()),
                                      dictionaries.bytes.constData(),
                                      std::size_t(dictionaries.bytes.size()), dictionaries.level);
    if (ZSTD_isError(written))
        throw FormatException(QStringLiteral("Text cannot be packed"));
    out.truncate(qsizetype(written));
    // Held for long: no spare capacity.
    out.squeeze();
    return out;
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
