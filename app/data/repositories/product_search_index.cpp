#include "data/repositories/product_search_index.h"

#include "data/local/daos/catalogue_dao.h"
#include "foundation/platform/scratch_memory.h"
#include "foundation/platform/usable_processors.h"
#include "foundation/utils/parallel_chunks.h"
#include "foundation/utils/text_utils.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvra {

namespace {

const QString kSearchIndexAllStatuses = QStringLiteral("all");

bool searchIndexIsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool searchIndexIsAsciiBytes(QByteArrayView bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The part's normalised UTF-8 form on a line of its own: a word's UTF-8 form is in the text's
// exactly where the word is in the text.
void appendSearchIndexText(QByteArray &text, const QString &part)
{
    if (!text.isEmpty())
        text += '\n';
    // Plain ASCII, the usual case, is lower-cased as it is copied; the rest goes the full way.
    if (!searchIndexIsAscii(part)) {
        text += normalizeProductSearchText(part).toUtf8();
        return;
    }
    const qsizetype from = text.size();
    text.resize(from + part.size());
    char *out = text.data() + from;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        out[i] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
    }
}

void appendSearchIndexNumber(QByteArray &bytes, std::uint64_t value)
{
    do {
        const auto part = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        bytes.append(char(value ? part | 0x80 : part));
    } while (value);
}

// Where the bytes stand as a whole line of the text; -1 when they do not.
qsizetype searchIndexLineAt(QByteArrayView text, QByteArrayView line)
{
    for (qsizetype at = text.indexOf(line); at >= 0; at = text.indexOf(line, at + 1)) {
        const qsizetype end = at + line.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n'))
            return at;
    }
    return -1;
}

// A normalised title from the head of a product's text, into a buffer kept for the search:
// plain ASCII, the usual case, is widened without an allocation.
const QString &searchIndexTitleText(QString &buffer, QByteArrayView bytes)
{
    if (!searchIndexIsAsciiBytes(bytes)) {
        buffer = QString::fromUtf8(bytes);
        return buffer;
    }
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    buffer.resize(bytes.size());
    QChar *out = buffer.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(char16_t(data[i]));
    return buffer;
}

// Letters and digits have a bit each, so a one-character word of them is answered by the
// bit alone; every other character shares the remaining bits by hash.
constexpr int kSearchIndexSharedCharBits = 28;

bool searchIndexCharIsOwnBit(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

int searchIndexCharBit(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    if (c >= u'0' && c <= u'9')
        return 26 + (c - u'0');
    return 36 + int((std::uint32_t(c) * 2654435761u) >> 16) % kSearchIndexSharedCharBits;
}

std::uint32_t searchIndexMix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

std::uint32_t searchIndexPairBit(char16_t a, char16_t b)
{
    return searchIndexMix((std::uint32_t(a) << 16) | b) & 255U;
}

std::uint32_t searchIndexTripleBit(char16_t a, char16_t b, char16_t c)
{
    return searchIndexMix(((std::uint32_t(a) << 16) | b) * 0x9E3779B1U ^ c) & 511U;
}

// Every byte, neighbouring pair and run of three of the text's UTF-8 form: a substring's
// bits are always among its text's.
void addSearchIndexBits(ProductSearchIndex::Signature &signature, QByteArrayView text)
{
    const auto *data = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        signature.chars |= std::uint64_t(1) << searchIndexCharBit(data[i]);
        if (i + 1 < size) {
            const std::uint32_t pair = searchIndexPairBit(data[i], data[i + 1]);
            signature.pairs[pair >> 6] |= std::uint64_t(1) << (pair & 63U);
        }
        if (i + 2 < size) {
            const std::uint32_t triple = searchIndexTripleBit(data[i], data[i + 1], data[i + 2]);
            signature.triples[triple >> 6] |= std::uint64_t(1) << (triple & 63U);
        }
    }
}

// The first four code units of a text, one per 16 bits.
std::uint64_t searchIndexHead(const QString &text)
{
    std::uint64_t head = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, text.size()); ++i)
        head |= std::uint64_t(text[i].unicode()) << (16 * i);
    return head;
}

// Two bits per code: one code in a few dozen shares both with an unrelated one.
std::uint64_t searchIndexCodeBits(QByteArrayView code)
{
    const std::uint32_t h = searchIndexMix(std::uint32_t(qHash(code, 0)));
    return (std::uint64_t(1) << (h & 63U)) | (std::uint64_t(1) << ((h >> 6) & 63U));
}

// The bit of a code's size in UTF-8 bytes; every size from 15 on shares the last.
std::uint16_t searchIndexCodeSizeBit(QByteArrayView code)
{
    return std::uint16_t(1U << std::min<qsizetype>(code.size(), 15));
}

// Title sizes as the signature keeps them.
std::uint8_t searchIndexTitleSize(qsizetype size)
{
    return std::uint8_t(std::min<qsizetype>(size, 0xFF));
}

// A new title's rank lies at most this far from a neighbour's: titles arriving one after the
// other in order, as a catalogue often does, leave room for many more on both sides.
constexpr std::uint64_t kSearchIndexTieRankStep = std::uint64_t(1) << 32;

// Asks for the memory at `address` ahead of its use: a search at a large shop's size visits
// products spread over more memory than the caches hold, and waits on each visit otherwise.
Q_ALWAYS_INLINE void searchIndexPrefetch(const void *address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// The first pass over a chunk asks this many slots ahead for their heads (and the gram words
// the query reads): the hardware's own prefetching runs out at each page, and the chunks lie
// apart.
constexpr std::size_t kSearchIndexWordsAhead = 3;
// The same for a one-letter query, which reads a few lines of each chunk: whole chunks ahead.
constexpr std::size_t kSearchIndexChunksAhead = 2;

// A bit per byte of the 64 at `bytes` whose bits under `mask` equal `value`.
std::uint64_t searchIndexBytesEqual(const std::uint8_t *bytes, std::uint8_t value,
                                    std::uint8_t mask = 0xFF)
{
    std::uint64_t equal = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(char(value));
    const __m128i kept = _mm_set1_epi8(char(mask));
    for (int part = 0; part < 4; ++part) {
        const __m128i held = _mm_and_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * part)), kept);
        equal |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_cmpeq_epi8(held, wanted))))
                 << (16 * part);
    }
#else
    for (int j = 0; j < 64; ++j)
        equal |= std::uint64_t((bytes[j] & mask) == value) << j;
#endif
    return equal;
}

// Each of a byte's bits spread to a whole byte of eight.
constexpr std::array<std::uint64_t, 256> kSearchIndexByteMasks = [] {
    std::array<std::uint64_t, 256> masks{};
    for (std::size_t bits = 0; bits < masks.size(); ++bits) {
        for (std::size_t j = 0; j < 8; ++j)
            masks[bits] |= ((bits >> j) & 1U) != 0 ? std::uint64_t(0xFF) << (8 * j) : 0;
    }
    return masks;
}();

// `key` written to the bytes of the 64 at `out` whose bit is set, eight at a time.
void searchIndexWriteKeys(std::uint8_t *out, std::uint64_t slots, std::uint8_t key)
{
    const std::uint64_t keys = std::uint64_t(key) * 0x0101010101010101ULL;
    for (int group = 0; group < 8; ++group) {
        const std::uint64_t mask = kSearchIndexByteMasks[std::uint8_t(slots >> (8 * group))];
        if (mask == 0)
            continue;
        std::uint64_t held;
        std::memcpy(&held, out + 8 * group, sizeof held);
        held = (held & ~mask) | (keys & mask);
        std::memcpy(out + 8 * group, &held, sizeof held);
    }
}

// A title's key: 0 to 4, the title rank, when every query word begins a word of the title; 5
// to 9, five more, when the words only occur in it or elsewhere. A product's key is the title's
// plus 10 without an exact code: 0 is best, 19 worst.
constexpr int kSearchIndexTitleKeys = 10;
constexpr int kSearchIndexKeys = 2 * kSearchIndexTitleKeys;

constexpr std::size_t kSearchIndexTrailWordsPerChunk = ProductSearchIndex::kChunkSize / 64;
static_assert(ProductSearchIndex::kChunkSize % 64 == 0);

// Chunks of the first pass per thread: about 32,000 products, some milliseconds of streaming.
constexpr qsizetype kSearchIndexChunksPerThread = 64;

int searchIndexTitleKey(const QString &titleQuery, const QStringList &words,
                        const QString &titleNorm)
{
    const int rank = productTitleSearchRankPrepared(titleQuery, words, titleNorm);
    return productSearchWordsStartTitleWords(words, titleNorm) ? rank : rank + 5;
}

struct SearchIndexMatch {
    int key;
    std::uint64_t tieRank;
    const QString *id;
};

bool searchIndexBefore(const SearchIndexMatch &a, const SearchIndexMatch &b)
{
    if (a.key != b.key)
        return a.key < b.key;
    // Equal ranks are equal titles.
    if (a.tieRank != b.tieRank)
        return a.tieRank < b.tieRank;
    return *a.id < *b.id;
}

// What the signatures tell of a query's rank keys: a title that does not begin with the
// query's first characters has a title key of 2 or worse; one whose code bits miss the query's
// has no exact code. A short query's first two keys are known from the signature alone (a
// title that begins with the query begins a word with each of its words).
struct SearchIndexQueryKey {
    std::uint64_t head = 0;
    std::uint64_t headMask = 0;
    qsizetype size = 0;
    std::uint64_t codeBits = 0;
    std::uint16_t codeSize = 0;

    SearchIndexQueryKey(const QString &titleQuery, const QByteArray &exactCode)
        : head(searchIndexHead(titleQuery))
        , headMask(titleQuery.size() >= 4 ? ~std::uint64_t(0)
                                          : (std::uint64_t(1) << (16 * titleQuery.size())) - 1)
        , size(titleQuery.size())
        , codeBits(searchIndexCodeBits(exactCode))
        , codeSize(searchIndexCodeSizeBit(exactCode))
    {}

    // The title then begins with the whole query, so every word is in the title.
    bool titleRankKnown(int lowestKey) const
    {
        return size <= 4 && lowestKey % kSearchIndexTitleKeys < 2;
    }

    int lowestKey(const ProductSearchIndex::Chunk::Head &head,
                  const ProductSearchIndex::Chunk::Rank &rank) const
    {
        const int codeFlag =
            (head.codeSizes & codeSize) != 0 && (rank.codeBits & codeBits) == codeBits ? 0 : 1;
        const qsizetype titleSize = head.titleSize;
        int titleRank = 2;
        // Both sizes saturate alike, so a long title still holds a long query; only a title of
        // the query's size can equal it, any other at best begins with it.
        if (titleSize >= searchIndexTitleSize(size) && head.titleFirst == (this->head & 0xFFU) &&
            (head.titleHead & headMask) == this->head)
            titleRank = titleSize == searchIndexTitleSize(size) ? 0 : 1;
        return codeFlag * kSearchIndexTitleKeys + titleRank;
    }
};

// The first pass over one slot: the best key its signature allows, or -1 when the signature
// rules it out. Inlined, as it runs once a slot.
struct SearchIndexSlotPass {
    const ProductSearchIndex::Signature &need;
    const SearchIndexQueryKey &queryKey;
    bool filtered;
    std::uint32_t wantedStatus;
    // The gram words the query has bits in, triples first (they rule out more), and its bits.
    std::array<std::uint8_t, ProductSearchIndex::Chunk::kGramWords> words{};
    std::array<std::uint64_t, ProductSearchIndex::Chunk::kGramWords> bits{};
    std::size_t wordCount = 0;
    // The query's character bits.
    std::array<std::uint8_t, 64> charBits{};
    std::size_t charCount = 0;

    // `known`: the bits every slot tested is known to hold, with the status (those the previous
    // query needed, when it narrows this one): only the rest are tested.
    SearchIndexSlotPass(const ProductSearchIndex::Signature &need,
                        const ProductSearchIndex::Signature *known,
                        const SearchIndexQueryKey &queryKey, bool filtered,
                        std::uint32_t wantedStatus)
        : need(need)
        , queryKey(queryKey)
        , filtered(filtered && !known)
        , wantedStatus(wantedStatus)
    {
        const ProductSearchIndex::Signature none;
        const ProductSearchIndex::Signature &held = known ? *known : none;
        for (std::size_t w = 0; w < need.triples.size(); ++w) {
            if (const std::uint64_t left = need.triples[w] & ~held.triples[w]; left != 0) {
                words[wordCount] = std::uint8_t(need.pairs.size() + w);
                bits[wordCount++] = left;
            }
        }
        for (std::size_t w = 0; w < need.pairs.size(); ++w) {
            if (const std::uint64_t left = need.pairs[w] & ~held.pairs[w]; left != 0) {
                words[wordCount] = std::uint8_t(w);
                bits[wordCount++] = left;
            }
        }
        for (std::uint64_t left = need.chars & ~held.chars; left != 0; left &= left - 1)
            charBits[charCount++] = std::uint8_t(std::countr_zero(left));
    }

    // Of the 64 slots of word `w` among `candidates`, those whose signature holds the query's
    // characters, status and grams: the characters a word of bits at a time, the rest a slot at
    // a time without a branch (which slots pass follows no pattern, and a wrong guess would hold
    // back the reads of the slots after it).
    Q_ALWAYS_INLINE std::uint64_t passing(const ProductSearchIndex::Chunk &chunk, std::size_t w,
                                          std::uint64_t candidates) const
    {
        std::uint64_t passed = candidates & chunk.held[w];
        for (std::size_t n = 0; n < charCount; ++n)
            passed &= chunk.charSlots[charBits[n]][w];
        const std::size_t base = w * 64;
        if (filtered && passed != 0) {
            if (wantedStatus < 0xFF) {
                passed &= searchIndexBytesEqual(&chunk.statuses[base], std::uint8_t(wantedStatus));
            } else {
                for (std::uint64_t left = passed; left != 0; left &= left - 1) {
                    const int j = std::countr_zero(left);
                    const bool other = chunk.heads[base + std::size_t(j)].status != wantedStatus;
                    passed &= ~(std::uint64_t(other) << j);
                }
            }
        }
        for (std::size_t n = 0; n < wordCount && passed != 0; ++n) {
            const std::array<std::uint64_t, ProductSearchIndex::kChunkSize> &gram =
                chunk.grams[words[n]];
            for (std::uint64_t left = passed; left != 0; left &= left - 1) {
                const int j = std::countr_zero(left);
                const bool misses = (gram[base + std::size_t(j)] & bits[n]) != bits[n];
                passed &= ~(std::uint64_t(misses) << j);
            }
        }
        return passed;
    }

    // The best key the signature of a slot that passed allows.
    Q_ALWAYS_INLINE int lowestKey(const ProductSearchIndex::Chunk &chunk, std::size_t i) const
    {
        return queryKey.lowestKey(chunk.heads[i], chunk.ranks[i]);
    }

    // What passing reads of a chunk for every word of slots.
    Q_ALWAYS_INLINE void prefetchRows(const ProductSearchIndex::Chunk &chunk) const
    {
        searchIndexPrefetch(chunk.held.data());
        for (std::size_t n = 0; n < charCount; ++n)
            searchIndexPrefetch(chunk.charSlots[charBits[n]].data());
        if (filtered) {
            for (std::size_t at = 0; at < chunk.statuses.size(); at += 64)
                searchIndexPrefetch(&chunk.statuses[at]);
        }
    }

    // What passing and lowestKey will read of that slot.
    Q_ALWAYS_INLINE void prefetch(const ProductSearchIndex::Chunk &chunk, std::size_t i) const
    {
        searchIndexPrefetch(&chunk.heads[i]);
        for (std::size_t n = 0; n < wordCount; ++n)
            searchIndexPrefetch(&chunk.grams[words[n]][i]);
    }
};

// The build's sort works in memory of its own, given back when the sort ends: kept by the
// allocator, tens of megabytes would stay resident beside the index.
template<class T> using SearchIndexScratchVector = std::vector<T, ScratchAllocator<T>>;

// A title as an entry holds it: Latin-1 bytes or UTF-16 code units.
struct SearchIndexTitleView {
    const char *latin1 = nullptr;
    const QChar *utf16 = nullptr;
    qsizetype size = 0;

    // Code units `from` to `from + 3`, the first in the top bits, zero past the end: keys
    // compare as the texts do, and equal keys are told apart by what follows.
    std::uint64_t block(qsizetype from) const
    {
        std::uint64_t key = 0;
        for (qsizetype i = from; i < from + 4; ++i) {
            const std::uint64_t unit = i >= size ? 0
                                       : latin1  ? static_cast<unsigned char>(latin1[i])
                                                 : utf16[i].unicode();
            key = (key << 16) | unit;
        }
        return key;
    }

    int compare(const SearchIndexTitleView &other) const
    {
        const auto view = [](const SearchIndexTitleView &title) {
            return title.latin1 ? QAnyStringView(QLatin1StringView(title.latin1, title.size))
                                : QAnyStringView(QStringView(title.utf16, title.size));
        };
        return QAnyStringView::compare(view(*this), view(other));
    }
};

constexpr qsizetype kSearchIndexTitleKeyDepth = 256;

struct SearchIndexTitleKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t slot = 0;
};

// Sorts [begin, end) of keys whose titles agree on their first `from` code units by the next
// eight, then each run that still agrees by the eight after: every title's units are read once
// or a few times, in long runs, and the order is the titles' code unit order. Each title's
// last key lands in `ends` one past its run of equal titles.
void sortSearchIndexTitleRun(const SearchIndexScratchVector<SearchIndexTitleView> &titles,
                             SearchIndexTitleKey *begin, SearchIndexTitleKey *end, qsizetype from,
                             SearchIndexScratchVector<std::uint32_t> &order,
                             SearchIndexScratchVector<std::uint32_t> &ends)
{
    // Titles alike that far are compared whole, so that no title's length sets the depth.
    if (from >= kSearchIndexTitleKeyDepth) {
        const auto less = [&titles](const SearchIndexTitleKey &a, const SearchIndexTitleKey &b) {
            return titles[a.slot].compare(titles[b.slot]) < 0;
        };
        std::sort(begin, end, less);
        for (SearchIndexTitleKey *key = begin; key != end; ++key) {
            order.push_back(key->slot);
            if (key + 1 == end || less(*key, key[1]))
                ends.push_back(std::uint32_t(order.size()));
        }
        return;
    }
    bool longer = false;
    for (SearchIndexTitleKey *key = begin; key != end; ++key) {
        const SearchIndexTitleView &title = titles[key->slot];
        key->high = title.block(from);
        key->low = title.block(from + 4);
        longer = longer || title.size > from + 8;
    }
    if (!longer) {
        // Equal keys now mean one title is the other followed by zero units: the shorter first.
        std::sort(begin, end,
                  [&titles](const SearchIndexTitleKey &a, const SearchIndexTitleKey &b) {
                      if (a.high != b.high)
                          return a.high < b.high;
                      if (a.low != b.low)
                          return a.low < b.low;
                      return titles[a.slot].size < titles[b.slot].size;
                  });
        for (SearchIndexTitleKey *key = begin; key != end; ++key) {
            order.push_back(key->slot);
            const SearchIndexTitleKey *next = key + 1;
            if (next == end || next->high != key->high || next->low != key->low ||
                titles[next->slot].size != titles[key->slot].size)
                ends.push_back(std::uint32_t(order.size()));
        }
        return;
    }
    std::sort(begin, end, [](const SearchIndexTitleKey &a, const SearchIndexTitleKey &b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    for (SearchIndexTitleKey *run = begin; run != end;) {
        SearchIndexTitleKey *runEnd = run + 1;
        while (runEnd != end && runEnd->high == run->high && runEnd->low == run->low)
            ++runEnd;
        if (runEnd - run == 1) {
            order.push_back(run->slot);
            ends.push_back(std::uint32_t(order.size()));
        } else {
            sortSearchIndexTitleRun(titles, run, runEnd, from + 8, order, ends);
        }
        run = runEnd;
    }
}

// The slots in the order of their titles, and where each title's run of slots ends.
void sortSearchIndexTitles(const SearchIndexScratchVector<SearchIndexTitleView> &titles,
                           SearchIndexScratchVector<std::uint32_t> &order,
                           SearchIndexScratchVector<std::uint32_t> &ends)
{
    SearchIndexScratchVector<SearchIndexTitleKey> keys(titles.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i].slot = std::uint32_t(i);
    order.clear();
    order.reserve(titles.size());
    ends.clear();
    ends.reserve(titles.size());
    sortSearchIndexTitleRun(titles, keys.data(), keys.data() + keys.size(), 0, order, ends);
}

// Texts of entries made one after the other on a thread, in memory mapped apart from the heap
// and given back whole once the last of them is gone. The index copies what it holds, so a
// load's million entries are let go once it is built: as blocks of their own they would leave
// a hole beside each product the catalogue keeps, resident for good.
struct SearchIndexTextPage {
    static constexpr std::size_t kSize = std::size_t(256) * 1024;
    char *bytes = static_cast<char *>(mapScratchMemory(kSize));
    std::size_t used = 0;

    SearchIndexTextPage() = default;
    SearchIndexTextPage(const SearchIndexTextPage &) = delete;
    SearchIndexTextPage &operator=(const SearchIndexTextPage &) = delete;
    ~SearchIndexTextPage() { unmapScratchMemory(bytes, kSize); }
};

void holdSearchIndexEntryText(ProductSearchIndex::Entry &entry)
{
    const auto size = std::size_t(entry.text.size());
    // A text a page would hold few of keeps its own block.
    if (size == 0 || size > SearchIndexTextPage::kSize / 16) {
        entry.text.squeeze();
        return;
    }
    thread_local std::shared_ptr<SearchIndexTextPage> page;
    // None of the page's entries is left: it is written again from its start. The last of them
    // may have gone on another thread: its reads there come before our writes.
    if (page && page.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        page->used = 0;
    }
    if (!page || page->used + size > SearchIndexTextPage::kSize)
        page = std::make_shared<SearchIndexTextPage>();
    char *at = page->bytes + page->used;
    std::memcpy(at, entry.text.constData(), size);
    page->used += size;
    entry.text = QByteArray::fromRawData(at, qsizetype(size));
    entry.textPage = page;
}

} // namespace

ProductSearchIndex::Entry ProductSearchIndex::makeEntry(const ProductModel &product)
{
    // A line break separates the texts, and no query word holds one, so a word found in the
    // joined text was found in one of them.
    Entry entry;
    entry.id = product.id();
    QByteArray &text = entry.text;
    text.reserve(256);
    if (searchIndexIsAscii(product.title())) {
        // Plain ASCII normalises to its lower case, the first line of the text.
        appendSearchIndexText(text, product.title());
    } else {
        entry.titleNorm = normalizeProductSearchText(product.title());
        entry.titleLower = product.title().toLower();
        text = entry.titleNorm.toUtf8();
    }
    entry.titleSize = std::uint32_t(text.size());
    if (product.vendor())
        appendSearchIndexText(text, *product.vendor());
    if (product.productType())
        appendSearchIndexText(text, *product.productType());
    for (const QString &tag : product.tags())
        appendSearchIndexText(text, tag);
    for (const VariantModel &variant : product.variants()) {
        if (variant.sku())
            appendSearchIndexText(text, *variant.sku());
        if (variant.barcode())
            appendSearchIndexText(text, *variant.barcode());
        appendSearchIndexText(text, variant.title());
    }
    entry.searchTextSize = std::uint32_t(text.size());
    for (const VariantModel &variant : product.variants()) {
        if (variant.sku())
            addCode(entry, *variant.sku());
        if (variant.barcode())
            addCode(entry, *variant.barcode());
    }
    entry.statusLower = CatalogueDao::lowerStatusOf(product.status());
    holdSearchIndexEntryText(entry);
    return entry;
}

ProductSearchIndex::EntryPtr ProductSearchIndex::entryOf(const ProductModel &product)
{
    return std::make_shared<const Entry>(makeEntry(product));
}

const QString &ProductSearchIndex::titleNormOf(const Entry &entry, QString &buffer)
{
    if (!entry.titleNorm.isNull())
        return entry.titleNorm;
    return searchIndexTitleText(buffer, entry.searchText().first(entry.titleSize));
}

const QString &ProductSearchIndex::titleLowerOf(const Entry &entry, QString &buffer)
{
    if (!entry.titleLower.isNull())
        return entry.titleLower;
    return titleNormOf(entry, buffer);
}

void ProductSearchIndex::addCode(Entry &entry, const QString &code)
{
    const QByteArray bytes = code.toLower().toUtf8();
    const qsizetype line = searchIndexLineAt(entry.searchText(), bytes);
    if (line >= 0) {
        appendSearchIndexNumber(entry.text, std::uint64_t(line) << 1);
        appendSearchIndexNumber(entry.text, std::uint64_t(bytes.size()));
        return;
    }
    appendSearchIndexNumber(entry.text, (std::uint64_t(bytes.size()) << 1) | 1U);
    entry.text.append(bytes);
}

bool ProductSearchIndex::holdsCode(const Entry &entry, QByteArrayView code)
{
    return holdsCode(QByteArrayView(entry.text), entry.searchTextSize, code);
}

bool ProductSearchIndex::holdsCode(QByteArrayView block, std::uint32_t searchTextSize,
                                   QByteArrayView code)
{
    bool held = false;
    forEachCode(block, searchTextSize,
                [&held, code](QByteArrayView each) { held = held || each == code; });
    return held;
}

std::uint32_t ProductSearchIndex::statusNumber(const QString &statusLower)
{
    const auto known = std::find(m_statuses->cbegin(), m_statuses->cend(), statusLower);
    if (known != m_statuses->cend())
        return std::uint32_t(known - m_statuses->cbegin());
    if (m_statuses.use_count() > 1)
        m_statuses = std::make_shared<std::vector<QString>>(*m_statuses);
    m_statuses->push_back(statusLower);
    return std::uint32_t(m_statuses->size() - 1);
}

void ProductSearchIndex::Chunk::set(std::uint32_t at, const Signature &signature)
{
    heads[at] = {signature.titleHead,
                 heads[at].tieRank,
                 signature.status,
                 signature.codeSizes,
                 searchIndexTitleSize(signature.titleSize),
                 std::uint8_t(signature.titleHead & 0xFFU)};
    for (std::size_t w = 0; w < signature.pairs.size(); ++w)
        grams[w][at] = signature.pairs[w];
    for (std::size_t w = 0; w < signature.triples.size(); ++w)
        grams[signature.pairs.size() + w][at] = signature.triples[w];
    ranks[at] = {signature.codeBits};
    for (std::size_t bit = 0; bit < charSlots.size(); ++bit) {
        std::uint64_t &slots = charSlots[bit][at / 64];
        slots = (slots & ~(std::uint64_t(1) << (at % 64))) |
                (((signature.chars >> bit) & 1U) << (at % 64));
    }
    const auto first = char16_t(signature.titleHead & 0xFFFFU);
    titleStarts[at] =
        std::uint8_t((first < 0x80 ? first : 0) | (signature.titleSize == 1 ? 0x80 : 0));
    codeSizesSeen |= signature.codeSizes;
    setStatus(at, signature.status);
}

void ProductSearchIndex::Chunk::setStatus(std::uint32_t at, std::uint32_t status)
{
    heads[at].status = status;
    statuses[at] = std::uint8_t(std::min<std::uint32_t>(status, 0xFF));
}

void ProductSearchIndex::Chunk::store(std::uint32_t at, const Entry &entry)
{
    ids[at] = entry.id;
    const QByteArrayView text(entry.text);
    if (holds(at))
        liveBytes -= sizes[at].block;
    const qsizetype spare = bytes.size() - qsizetype(liveBytes);
    // Bytes a snapshot still reads are never written; a rewrite leaves its old block behind.
    if (!bytes.isDetached() || bytes.capacity() - bytes.size() < text.size() ||
        spare > qsizetype(liveBytes))
        repack(at, text.size());
    sizes[at] = {entry.searchTextSize, entry.titleSize, std::uint32_t(bytes.size()),
                 std::uint32_t(text.size())};
    bytes.append(text);
    liveBytes += std::uint32_t(text.size());
    held[at / 64] |= std::uint64_t(1) << (at % 64);
}

void ProductSearchIndex::Chunk::clear(std::uint32_t at)
{
    if (holds(at))
        liveBytes -= sizes[at].block;
    held[at / 64] &= ~(std::uint64_t(1) << (at % 64));
    ids[at] = QString();
    sizes[at] = {};
    if (bytes.size() - qsizetype(liveBytes) > qsizetype(liveBytes))
        repack(at, 0);
}

void ProductSearchIndex::Chunk::repack(std::uint32_t skip, qsizetype room)
{
    QByteArray packed;
    // An eighth more than asked: products arriving one by one then fill a chunk with a few
    // dozen repacks, and its bytes stay within an eighth of what they hold.
    if (const qsizetype need = qsizetype(liveBytes) + room; need > 0)
        packed.reserve(need + need / 8);
    for (std::uint32_t i = 0; i < kChunkSize; ++i) {
        if (i == skip || !holds(i))
            continue;
        const QByteArrayView block = textAt(i);
        sizes[i].at = std::uint32_t(packed.size());
        packed.append(block);
    }
    bytes = std::move(packed);
}

ProductSearchIndex::Signature ProductSearchIndex::signatureOf(const Entry &entry)
{
    Signature signature;
    addSearchIndexBits(signature, entry.searchText());
    QString buffer;
    const QString &titleNorm = titleNormOf(entry, buffer);
    signature.titleHead = searchIndexHead(titleNorm);
    signature.titleSize = std::uint32_t(titleNorm.size());
    forEachCode(entry, [&signature](QByteArrayView code) {
        signature.codeBits |= searchIndexCodeBits(code);
        signature.codeSizes |= searchIndexCodeSizeBit(code);
    });
    return signature;
}

ProductSearchIndex::ProductSearchIndex(const std::vector<Entry> &entries)
{
    build(entries.size(), [&entries](std::size_t i) -> const Entry & { return entries[i]; });
}

ProductSearchIndex::ProductSearchIndex(const std::vector<EntryPtr> &entries)
{
    build(entries.size(), [&entries](std::size_t i) -> const Entry & { return *entries[i]; });
}

template<class Get> void ProductSearchIndex::build(std::size_t size, Get entryAt)
{
    const auto count = std::uint32_t(size);
    const std::uint32_t chunks = (count + kChunkSize - 1) / kChunkSize;
    m_chunks.reserve(chunks);
    for (std::uint32_t c = 0; c < chunks; ++c)
        m_chunks.push_back(std::make_shared<Chunk>());
    // Whole chunks a thread: the slots of one share the words of its held bits.
    forEachChunk(qsizetype(chunks), 4, [&](qsizetype begin, qsizetype end) {
        for (auto c = std::size_t(begin); c < std::size_t(end); ++c) {
            const std::size_t first = c * kChunkSize;
            const std::size_t last = std::min<std::size_t>(first + kChunkSize, count);
            // Each chunk's blocks in one allocation of their exact size.
            qsizetype total = 0;
            for (std::size_t i = first; i < last; ++i)
                total += entryAt(i).text.size();
            Chunk &chunk = *m_chunks[c];
            chunk.bytes.reserve(total);
            for (std::size_t i = first; i < last; ++i) {
                const Entry &entry = entryAt(i);
                chunk.store(std::uint32_t(i - first), entry);
                chunk.set(std::uint32_t(i - first), signatureOf(entry));
            }
        }
    });
    m_slotOfId.reserve(count);
    m_ownLowerTitle.resize(std::size_t(chunks) * kChunkSize / 64);
    // The lower-cased titles as they stand in the entries (plain ASCII at the head of the
    // text), sorted once: a tree built title by title waits on a dozen scattered nodes a title.
    SearchIndexScratchVector<SearchIndexTitleView> titles(count);
    std::vector<QString> madeTitles;
    const QString *lastStatus = nullptr;
    std::uint32_t lastStatusNumber = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Entry &entry = entryAt(i);
        m_slotOfId.insert(HashedPlaceTable::hashOf(entry.id), i);
        if (!lastStatus || *lastStatus != entry.statusLower) {
            lastStatus = &entry.statusLower;
            lastStatusNumber = statusNumber(entry.statusLower);
        }
        m_chunks[i / kChunkSize]->setStatus(i % kChunkSize, lastStatusNumber);
        const QString *wide = !entry.titleLower.isNull()  ? &entry.titleLower
                              : !entry.titleNorm.isNull() ? &entry.titleNorm
                                                          : nullptr;
        const QByteArrayView head = entry.searchText().first(entry.titleSize);
        if (!wide && !searchIndexIsAsciiBytes(head))
            wide = &madeTitles.emplace_back(QString::fromUtf8(head));
        titles[i] = wide ? SearchIndexTitleView{nullptr, wide->constData(), wide->size()}
                         : SearchIndexTitleView{head.data(), nullptr, head.size()};
        if (wide && (!searchIndexIsAsciiBytes(head) ||
                     QLatin1StringView(head.data(), head.size()) != *wide)) {
            m_lowerTitles.insert(i, *wide);
            m_ownLowerTitle[i / 64] |= std::uint64_t(1) << (i % 64);
        }
    }
    SearchIndexScratchVector<std::uint32_t> order;
    SearchIndexScratchVector<std::uint32_t> ends;
    sortSearchIndexTitles(titles, order, ends);
    const std::uint64_t spacing =
        std::numeric_limits<std::uint64_t>::max() / (std::uint64_t(ends.size()) + 1);
    std::uint64_t rank = 0;
    std::uint32_t from = 0;
    for (const std::uint32_t end : ends) {
        // Equal titles by slot, as the title order keeps them.
        std::sort(order.begin() + from, order.begin() + end);
        rank += spacing;
        for (; from < end; ++from) {
            const std::uint32_t i = order[from];
            m_chunks[i / kChunkSize]->heads[i % kChunkSize].tieRank = rank;
        }
    }
    // Blocks three quarters full: titles arriving later find room in most.
    constexpr std::size_t kFilled = kTitleBlock * 3 / 4;
    m_titleOrder.reserve((order.size() + kFilled - 1) / kFilled);
    for (std::size_t at = 0; at < order.size(); at += kFilled) {
        std::vector<std::uint32_t> &block = m_titleOrder.emplace_back();
        block.reserve(kTitleBlock);
        block.assign(order.begin() + std::ptrdiff_t(at),
                     order.begin() + std::ptrdiff_t(std::min(order.size(), at + kFilled)));
    }
    for (std::uint32_t i = chunks * kChunkSize; i > count; --i)
        m_freeSlots.push_back(i - 1);
}

ProductSearchIndex::Chunk &ProductSearchIndex::writableChunk(std::uint32_t chunk)
{
    std::shared_ptr<Chunk> &held = m_chunks[chunk];
    if (held.use_count() > 1) {
        held = std::make_shared<Chunk>(*held);
    } else {
        // A snapshot released on another thread: its reads there come before our writes.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *held;
}

void ProductSearchIndex::place(std::uint32_t slot, const Entry *entry, const Signature &signature,
                               std::uint64_t tieRank)
{
    Chunk &chunk = writableChunk(slot / kChunkSize);
    if (entry)
        chunk.store(slot % kChunkSize, *entry);
    else
        chunk.clear(slot % kChunkSize);
    chunk.set(slot % kChunkSize, signature);
    chunk.heads[slot % kChunkSize].tieRank = tieRank;
}

QAnyStringView ProductSearchIndex::lowerTitleAt(std::uint32_t slot) const
{
    if ((m_ownLowerTitle[slot / 64] >> (slot % 64)) & 1U)
        return QAnyStringView(*m_lowerTitles.constFind(slot));
    const QByteArrayView head = m_chunks[slot / kChunkSize]->titleAt(slot % kChunkSize);
    return QAnyStringView(QLatin1StringView(head.data(), head.size()));
}

void ProductSearchIndex::keepLowerTitle(std::uint32_t slot, const Entry &entry)
{
    const QString &titleLower = titleLowerOf(entry, m_titleBuffer);
    const QByteArrayView head = entry.searchText().first(entry.titleSize);
    std::uint64_t &word = m_ownLowerTitle[slot / 64];
    const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
    if (searchIndexIsAsciiBytes(head) &&
        QLatin1StringView(head.data(), head.size()) == titleLower) {
        if (word & bit)
            m_lowerTitles.remove(slot);
        word &= ~bit;
        return;
    }
    m_lowerTitles.insert(slot, titleLower);
    word |= bit;
}

ProductSearchIndex::TitlePlace ProductSearchIndex::titlePlaceOf(QAnyStringView titleLower,
                                                                std::uint32_t slot) const
{
    const auto before = [&](std::uint32_t held) {
        const int order = QAnyStringView::compare(lowerTitleAt(held), titleLower);
        return order != 0 ? order < 0 : held < slot;
    };
    // The first block whose last slot is not before it; the end of the last when none.
    const auto block = std::partition_point(
        m_titleOrder.cbegin(), m_titleOrder.cend(),
        [&](const std::vector<std::uint32_t> &each) { return before(each.back()); });
    if (block == m_titleOrder.cend())
        return {m_titleOrder.empty() ? 0 : m_titleOrder.size() - 1,
                m_titleOrder.empty() ? 0 : m_titleOrder.back().size()};
    return {std::size_t(block - m_titleOrder.cbegin()),
            std::size_t(std::partition_point(block->cbegin(), block->cend(), before) -
                        block->cbegin())};
}

void ProductSearchIndex::holdTitle(std::uint32_t slot)
{
    const QAnyStringView titleLower = lowerTitleAt(slot);
    const TitlePlace place = titlePlaceOf(titleLower, slot);
    if (m_titleOrder.empty()) {
        m_titleOrder.emplace_back().reserve(kTitleBlock);
    }
    std::vector<std::uint32_t> &block = m_titleOrder[place.block];
    block.insert(block.begin() + std::ptrdiff_t(place.at), slot);
    // The neighbours in the order, and the block split in two once full.
    const auto rankOf = [this](std::uint32_t held) {
        return m_chunks[held / kChunkSize]->heads[held % kChunkSize].tieRank;
    };
    std::optional<std::uint32_t> previous;
    std::optional<std::uint32_t> next;
    if (place.at > 0)
        previous = block[place.at - 1];
    else if (place.block > 0)
        previous = m_titleOrder[place.block - 1].back();
    if (place.at + 1 < block.size())
        next = block[place.at + 1];
    else if (place.block + 1 < m_titleOrder.size())
        next = m_titleOrder[place.block + 1].front();
    if (block.size() > kTitleBlock) {
        std::vector<std::uint32_t> upper;
        upper.reserve(kTitleBlock);
        upper.assign(block.begin() + std::ptrdiff_t(block.size() / 2), block.end());
        block.resize(block.size() / 2);
        m_titleOrder.insert(m_titleOrder.begin() + std::ptrdiff_t(place.block) + 1,
                            std::move(upper));
    }
    std::uint64_t &rank = m_chunks[slot / kChunkSize]->heads[slot % kChunkSize].tieRank;
    // An equal title stands beside it.
    if (previous && QAnyStringView::compare(lowerTitleAt(*previous), titleLower) == 0) {
        rank = rankOf(*previous);
        return;
    }
    if (next && QAnyStringView::compare(lowerTitleAt(*next), titleLower) == 0) {
        rank = rankOf(*next);
        return;
    }
    const std::uint64_t low = previous ? rankOf(*previous) : 0;
    const std::uint64_t high = next ? rankOf(*next) : std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t step = std::min((high - low) / 2, kSearchIndexTieRankStep);
    if (step == 0) {
        renumberTitles();
        return;
    }
    rank = !previous && next ? high - step : low + step;
}

void ProductSearchIndex::releaseTitle(std::uint32_t slot)
{
    const TitlePlace place = titlePlaceOf(lowerTitleAt(slot), slot);
    std::vector<std::uint32_t> &block = m_titleOrder[place.block];
    Q_ASSERT(place.at < block.size() && block[place.at] == slot);
    block.erase(block.begin() + std::ptrdiff_t(place.at));
    if (block.empty()) {
        m_titleOrder.erase(m_titleOrder.begin() + std::ptrdiff_t(place.block));
        return;
    }
    // A block left small joins its neighbour where both fit in three quarters of one.
    if (block.size() < kTitleBlock / 8 && m_titleOrder.size() > 1) {
        const std::size_t into = place.block > 0 ? place.block - 1 : place.block;
        std::vector<std::uint32_t> &first = m_titleOrder[into];
        const std::vector<std::uint32_t> &second = m_titleOrder[into + 1];
        if (first.size() + second.size() <= kTitleBlock * 3 / 4) {
            first.insert(first.end(), second.cbegin(), second.cend());
            m_titleOrder.erase(m_titleOrder.begin() + std::ptrdiff_t(into) + 1);
        }
    }
}

void ProductSearchIndex::renumberTitles()
{
    std::uint64_t titles = 0;
    std::optional<std::uint32_t> previous;
    const auto newTitle = [&](std::uint32_t slot) {
        const bool fresh =
            !previous || QAnyStringView::compare(lowerTitleAt(*previous), lowerTitleAt(slot)) != 0;
        previous = slot;
        return fresh;
    };
    for (const std::vector<std::uint32_t> &block : m_titleOrder) {
        for (const std::uint32_t slot : block)
            titles += newTitle(slot) ? 1 : 0;
    }
    const std::uint64_t spacing = std::numeric_limits<std::uint64_t>::max() / (titles + 1);
    for (std::uint32_t c = 0; c < std::uint32_t(m_chunks.size()); ++c)
        writableChunk(c);
    std::uint64_t rank = 0;
    previous.reset();
    for (const std::vector<std::uint32_t> &block : m_titleOrder) {
        for (const std::uint32_t slot : block) {
            if (newTitle(slot))
                rank += spacing;
            m_chunks[slot / kChunkSize]->heads[slot % kChunkSize].tieRank = rank;
        }
    }
}

void ProductSearchIndex::reserve(qsizetype count)
{
    if (count <= size())
        return;
    m_slotOfId.reserve(std::size_t(count));
    m_chunks.reserve((std::size_t(count) + kChunkSize - 1) / kChunkSize);
    m_ownLowerTitle.reserve(m_chunks.capacity() * kChunkSize / 64);
}

void ProductSearchIndex::put(const Entry &entry)
{
    m_version = nextVersion();
    Signature signature = signatureOf(entry);
    signature.status = statusNumber(entry.statusLower);
    const std::uint32_t hash = HashedPlaceTable::hashOf(entry.id);
    if (const std::int64_t found = slotOf(entry.id, hash); found >= 0) {
        const auto slot = std::uint32_t(found);
        // The same title keeps its rank and place; another leaves its place while the slot
        // still holds the text it was ordered by.
        const std::uint64_t tieRank = m_chunks[slot / kChunkSize]->heads[slot % kChunkSize].tieRank;
        const bool sameTitle =
            QAnyStringView::compare(lowerTitleAt(slot), titleLowerOf(entry, m_titleBuffer)) == 0;
        if (!sameTitle)
            releaseTitle(slot);
        place(slot, &entry, signature, tieRank);
        keepLowerTitle(slot, entry);
        if (!sameTitle)
            holdTitle(slot);
        return;
    }
    if (m_freeSlots.empty()) {
        const auto first = std::uint32_t(m_chunks.size()) * kChunkSize;
        m_chunks.push_back(std::make_shared<Chunk>());
        m_ownLowerTitle.resize((std::size_t(first) + kChunkSize) / 64);
        for (std::uint32_t i = first + kChunkSize; i > first; --i)
            m_freeSlots.push_back(i - 1);
    }
    const std::uint32_t slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_slotOfId.insert(hash, slot);
    place(slot, &entry, signature, 0);
    keepLowerTitle(slot, entry);
    holdTitle(slot);
}

bool ProductSearchIndex::remove(const QString &id)
{
    const std::uint32_t hash = HashedPlaceTable::hashOf(id);
    const std::int64_t found = slotOf(id, hash);
    if (found < 0)
        return false;
    m_version = nextVersion();
    const auto slot = std::uint32_t(found);
    m_slotOfId.erase(hash, [slot](std::uint32_t held) { return held == slot; });
    releaseTitle(slot);
    if ((m_ownLowerTitle[slot / 64] >> (slot % 64)) & 1U)
        m_lowerTitles.remove(slot);
    m_ownLowerTitle[slot / 64] &= ~(std::uint64_t(1) << (slot % 64));
    place(slot, nullptr, Signature{}, 0);
    m_freeSlots.push_back(slot);
    return true;
}

std::optional<ProductSearchIndex::Entry> ProductSearchIndex::entryFor(const QString &id) const
{
    const std::int64_t found = slotOf(id, HashedPlaceTable::hashOf(id));
    if (found < 0)
        return std::nullopt;
    const auto slot = std::uint32_t(found);
    const Chunk &chunk = *m_chunks[slot / kChunkSize];
    const std::size_t at = slot % kChunkSize;
    Entry entry;
    entry.id = chunk.ids[at];
    entry.text = chunk.textAt(at).toByteArray();
    entry.searchTextSize = chunk.sizes[at].searchText;
    entry.titleSize = chunk.sizes[at].title;
    if ((m_ownLowerTitle[slot / 64] >> (slot % 64)) & 1U) {
        // A title beyond plain ASCII, or whose accents the normalising dropped.
        entry.titleNorm = searchIndexIsAsciiBytes(chunk.titleAt(at))
                              ? QString::fromLatin1(chunk.titleAt(at))
                              : QString::fromUtf8(chunk.titleAt(at));
        entry.titleLower = *m_lowerTitles.constFind(slot);
    }
    entry.statusLower = (*m_statuses)[chunk.heads[at].status];
    return entry;
}

std::uint64_t ProductSearchIndex::nextVersion()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ProductSearchIndex::Snapshot ProductSearchIndex::snapshot() const
{
    Snapshot snapshot;
    snapshot.m_version = m_version;
    snapshot.m_chunks.assign(m_chunks.cbegin(), m_chunks.cend());
    snapshot.m_statuses = m_statuses;
    return snapshot;
}

QStringList ProductSearchIndex::Snapshot::search(const QString &query, const QString &status,
                                                 qsizetype limit) const
{
    return search(query, status, limit, nullptr, nullptr);
}

QStringList ProductSearchIndex::Snapshot::search(const QString &query, const QString &status,
                                                 qsizetype limit, const TrailPtr &previous,
                                                 TrailPtr *trail) const
{
    if (trail)
        trail->reset();
    const QStringList words = productSearchWords(query);
    if (words.isEmpty())
        return {};
    const QString titleQuery = productTitleSearchQuery(query);
    const QString exactCode = query.trimmed().toLower();
    const QByteArray exactCodeBytes = exactCode.toUtf8();
    // A status no product has keeps nothing.
    const QString filter = status == kSearchIndexAllStatuses ? QString() : status.toLower();
    const auto statusKnown = std::find(m_statuses->cbegin(), m_statuses->cend(), filter);
    if (!filter.isEmpty() && statusKnown == m_statuses->cend())
        return {};
    const auto wantedStatus = std::uint32_t(statusKnown - m_statuses->cbegin());

    Signature need;
    bool bitsAreExact = true;
    std::vector<QByteArray> wordBytes;
    wordBytes.reserve(std::size_t(words.size()));
    for (const QString &word : words) {
        wordBytes.push_back(word.toUtf8());
        addSearchIndexBits(need, wordBytes.back());
        bitsAreExact =
            bitsAreExact && word.size() == 1 && searchIndexCharIsOwnBit(word[0].unicode());
    }
    const SearchIndexQueryKey queryKey(titleQuery, exactCodeBytes);

    // Every product this query matches matched the previous one when each earlier word lies
    // within one of the words now (typing on, or adding a word): only those are tested.
    const std::size_t chunks = m_chunks.size();
    const Trail *narrowing =
        previous && previous->version == m_version && previous->filter == filter &&
                previous->passed.size() == chunks * kSearchIndexTrailWordsPerChunk &&
                std::all_of(previous->words.cbegin(), previous->words.cend(),
                            [&words](const QString &earlier) {
                                return std::any_of(words.cbegin(), words.cend(),
                                                   [&earlier](const QString &word) {
                                                       return word.contains(earlier);
                                                   });
                            })
            ? previous.get()
            : nullptr;
    std::vector<std::uint64_t> passed(trail ? chunks * kSearchIndexTrailWordsPerChunk : 0);

    // Pass one reads signatures only: the best key each product could have, one byte a slot
    // (a candidate list of every product a one-letter query keeps would be sixteen times as
    // much to write), and which keys occur.
    constexpr std::uint8_t kNoKey = 0xFF;
    // What the previous query let through holds its bits and status already.
    Signature known;
    if (narrowing) {
        for (const QString &word : narrowing->words)
            addSearchIndexBits(known, word.toUtf8());
    }
    const SearchIndexSlotPass slotPass(need, narrowing ? &known : nullptr, queryKey,
                                       !filter.isEmpty(), wantedStatus);
    std::vector<std::uint8_t> keys(chunks * kChunkSize, kNoKey);
    // Where the signature settles a product's key (no exact code, a title beginning with the
    // whole short query), a product behind `limit` others of that key by tie rank cannot reach
    // the page: it keeps its trail bit but no key, and pass two never visits it. A catalogue of
    // many alike titles would otherwise be ranked one by one.
    const std::size_t pageSize = limit > 0 ? std::size_t(limit) : 0;
    std::array<bool, 2> settled{};
    for (std::size_t k = 0; k < settled.size(); ++k)
        settled[k] = pageSize > 0 && queryKey.titleRankKnown(int(k));
    // A bit per key that some slot holds: pass two scans only for those.
    std::atomic<std::uint32_t> present{0};
    // A query of one letter or digit, the first keystroke, is matched by its character's bit
    // alone and ranked by how the title begins; where no code of its size can be exact, those
    // are read from a few bytes of the slot, not its head: the most products, the fewest bytes.
    const bool oneLetter = words.size() == 1 && words.front().size() == 1 &&
                           searchIndexCharIsOwnBit(words.front().front().unicode()) &&
                           titleQuery == words.front() && (filter.isEmpty() || wantedStatus < 0xFF);
    const auto letterBit =
        std::size_t(oneLetter ? searchIndexCharBit(words.front().front().unicode()) : 0);
    const auto letter = std::uint8_t(oneLetter ? words.front().front().unicode() : 0);
    // Where the query's first character is plain ASCII, the title starts tell which titles
    // cannot begin with the query: without an exact code, their key is the last but one.
    const auto firstUnit = std::uint8_t(!titleQuery.isEmpty() && titleQuery.front().unicode() < 0x80
                                            ? titleQuery.front().unicode()
                                            : 0);
    constexpr int kOtherTitleKey = kSearchIndexTitleKeys + 2;
    const auto letterChunk = [&](const Chunk &chunk) {
        const auto lines = [](const void *from, std::size_t size) {
            for (std::size_t at = 0; at < size; at += 64)
                searchIndexPrefetch(static_cast<const char *>(from) + at);
        };
        lines(chunk.charSlots[letterBit].data(), sizeof(chunk.charSlots[letterBit]));
        lines(chunk.held.data(), sizeof(chunk.held));
        if (slotPass.filtered)
            lines(chunk.statuses.data(), sizeof(chunk.statuses));
        lines(chunk.titleStarts.data(), sizeof(chunk.titleStarts));
    };
    const auto keyChunks = [&](qsizetype from, qsizetype to) {
        std::uint32_t seen = 0;
        // The tie ranks of the first places of each settled key so far, worst on top.
        std::array<std::vector<std::uint64_t>, 2> firstPlaces;
        for (auto c = std::size_t(from); c < std::size_t(to); ++c) {
            const Chunk &chunk = *m_chunks[c];
            std::uint8_t *out = keys.data() + c * kChunkSize;
            const auto record = [&](std::size_t i, int lowest) {
                const std::uint64_t bit = std::uint64_t(1) << (i % 64);
                const int settledKey = lowest - kSearchIndexTitleKeys;
                if (settledKey >= 0 && settledKey < 2 && settled[std::size_t(settledKey)]) {
                    std::vector<std::uint64_t> &places = firstPlaces[std::size_t(settledKey)];
                    const std::uint64_t tieRank = chunk.heads[i].tieRank;
                    if (places.size() < pageSize) {
                        places.push_back(tieRank);
                        std::push_heap(places.begin(), places.end());
                    } else if (tieRank > places.front()) {
                        return bit;
                    } else if (tieRank < places.front()) {
                        std::pop_heap(places.begin(), places.end());
                        places.back() = tieRank;
                        std::push_heap(places.begin(), places.end());
                    }
                }
                out[i] = std::uint8_t(lowest);
                seen |= std::uint32_t(1) << lowest;
                return bit;
            };
            if (oneLetter && (chunk.codeSizesSeen & queryKey.codeSize) == 0) {
                // The same without the heads at all: the title's start tells all of the key.
                if (c + kSearchIndexChunksAhead < std::size_t(to))
                    letterChunk(*m_chunks[c + kSearchIndexChunksAhead]);
                for (std::size_t w = 0; w < kSearchIndexTrailWordsPerChunk; ++w) {
                    const std::size_t bits = c * kSearchIndexTrailWordsPerChunk + w;
                    const std::size_t base = w * 64;
                    std::uint64_t kept = chunk.charSlots[letterBit][w] & chunk.held[w];
                    if (narrowing)
                        kept &= narrowing->passed[bits];
                    if (slotPass.filtered && kept != 0)
                        kept &= searchIndexBytesEqual(&chunk.statuses[base],
                                                      std::uint8_t(wantedStatus));
                    if (trail)
                        passed[bits] = kept;
                    if (kept == 0)
                        continue;
                    // No exact code: a title of the letter alone, one beginning with it, the rest.
                    const std::uint64_t begins =
                        kept & searchIndexBytesEqual(&chunk.titleStarts[base], letter, 0x7F);
                    const std::uint64_t whole =
                        begins & searchIndexBytesEqual(&chunk.titleStarts[base], letter | 0x80);
                    searchIndexWriteKeys(out + base, kept & ~begins, kOtherTitleKey);
                    seen |= (kept & ~begins) != 0 ? std::uint32_t(1) << kOtherTitleKey : 0;
                    for (std::uint64_t left = begins; left != 0; left &= left - 1) {
                        const int j = std::countr_zero(left);
                        record(base + std::size_t(j),
                               kSearchIndexTitleKeys + int(((whole >> j) & 1U) ^ 1U));
                    }
                }
                continue;
            }
            // What the signatures let through, a word of slots at a time; then the heads of
            // those asked for together, and their keys.
            if (c + kSearchIndexChunksAhead < std::size_t(to)) {
                const Chunk &ahead = *m_chunks[c + kSearchIndexChunksAhead];
                slotPass.prefetchRows(ahead);
                if (firstUnit != 0) {
                    for (std::size_t at = 0; at < ahead.titleStarts.size(); at += 64)
                        searchIndexPrefetch(&ahead.titleStarts[at]);
                }
            }
            // No code of the query's size can be exact here: each key follows from the title.
            const bool byStart = firstUnit != 0 && (chunk.codeSizesSeen & queryKey.codeSize) == 0;
            std::array<std::uint64_t, kSearchIndexTrailWordsPerChunk> kept{};
            for (std::size_t w = 0; w < kSearchIndexTrailWordsPerChunk; ++w) {
                const std::size_t bits = c * kSearchIndexTrailWordsPerChunk + w;
                const std::uint64_t candidates =
                    narrowing ? narrowing->passed[bits] : ~std::uint64_t(0);
                // Where the products left stand close, the gram words some slots ahead, in this
                // chunk or the next, are asked for whole; where they stand far apart, the next
                // word's slots are, one by one.
                constexpr int kSparse = 8;
                const std::size_t aheadWord = w + kSearchIndexWordsAhead;
                const std::size_t aheadChunk = c + aheadWord / kSearchIndexTrailWordsPerChunk;
                if (slotPass.wordCount != 0 && aheadChunk < std::size_t(to) &&
                    (!narrowing ||
                     std::popcount(narrowing->passed[bits + kSearchIndexWordsAhead]) > kSparse)) {
                    const Chunk &ahead = *m_chunks[aheadChunk];
                    const std::size_t from = (aheadWord % kSearchIndexTrailWordsPerChunk) * 64;
                    for (std::size_t n = 0; n < slotPass.wordCount; ++n) {
                        for (std::size_t i = from; i < from + 64; i += 8)
                            searchIndexPrefetch(&ahead.grams[slotPass.words[n]][i]);
                    }
                }
                if (narrowing) {
                    const bool last = w + 1 == kSearchIndexTrailWordsPerChunk;
                    const std::uint64_t ahead =
                        !last || c + 1 < std::size_t(to) ? narrowing->passed[bits + 1] : 0;
                    if (ahead != 0 && std::popcount(ahead) <= kSparse) {
                        const Chunk &next = last ? *m_chunks[c + 1] : chunk;
                        const std::size_t base = last ? 0 : (w + 1) * 64;
                        for (std::uint64_t left = ahead; left != 0; left &= left - 1)
                            slotPass.prefetch(next, base + std::size_t(std::countr_zero(left)));
                    }
                }
                kept[w] = candidates != 0 ? slotPass.passing(chunk, w, candidates) : 0;
                if (trail)
                    passed[bits] = kept[w];
                if (byStart && kept[w] != 0) {
                    // A title that does not begin with the query's first character is ranked
                    // after those that do, by the whole rest of the key.
                    const std::uint64_t rest =
                        kept[w] &
                        ~searchIndexBytesEqual(&chunk.titleStarts[w * 64], firstUnit, 0x7F);
                    searchIndexWriteKeys(out + w * 64, rest, kOtherTitleKey);
                    seen |= rest != 0 ? std::uint32_t(1) << kOtherTitleKey : 0;
                    kept[w] &= ~rest;
                }
                for (std::uint64_t left = kept[w]; left != 0; left &= left - 1)
                    searchIndexPrefetch(&chunk.heads[w * 64 + std::size_t(std::countr_zero(left))]);
            }
            for (std::size_t w = 0; w < kSearchIndexTrailWordsPerChunk; ++w) {
                for (std::uint64_t left = kept[w]; left != 0; left &= left - 1) {
                    const std::size_t i = w * 64 + std::size_t(std::countr_zero(left));
                    record(i, slotPass.lowestKey(chunk, i));
                }
            }
        }
        present.fetch_or(seen, std::memory_order_relaxed);
    };
    // Each slice of chunks writes its own keys: a large catalogue's pass is split in two, where
    // it streams far more than a thread start costs (more threads cost more to start than they
    // save); a small one, a narrowed one with few products left, or any where this process has
    // one processor to run on, runs here.
    qsizetype perThread = std::max(kSearchIndexChunksPerThread, qsizetype(chunks) / 2);
    if (usableProcessorCount() < 2)
        perThread = qsizetype(chunks) + 1;
    if (narrowing) {
        qsizetype left = 0;
        for (std::uint64_t bits : narrowing->passed)
            left += std::popcount(bits);
        if (left < kSearchIndexChunksPerThread * qsizetype(kChunkSize))
            perThread = qsizetype(chunks) + 1;
    }
    forEachChunk(qsizetype(chunks), perThread, keyChunks);
    if (trail) {
        auto made = std::make_shared<Trail>();
        made->version = m_version;
        made->words = words;
        made->filter = filter;
        made->passed = std::move(passed);
        *trail = std::move(made);
    }

    // Pass two reads entries, best possible key first, and stops once the first places are
    // certain: whatever is left can only rank after them. Where the signature already tells
    // the match and the key, the entry waits for the tie order. With a limit, the best so far
    // are kept in a heap, worst on top, and a product whose best possible key and tie rank come
    // after that worst one is passed over unread: the cost follows the page, not how many
    // products the signatures rank alike.
    std::vector<SearchIndexMatch> matches;
    const bool bounded = limit >= 0;
    const auto kept = std::size_t(std::max<qsizetype>(limit, 0));
    const auto full = [&] { return bounded && matches.size() >= kept; };
    if (bounded)
        matches.reserve(std::min(kept, keys.size()));
    const std::uint32_t keysPresent = present.load(std::memory_order_relaxed);
    std::array<qsizetype, kSearchIndexKeys> found{};
    qsizetype certain = 0;
    QString titleBuffer;
    for (int lowest = 0; lowest < kSearchIndexKeys && !(bounded && kept == 0); ++lowest) {
        if (((keysPresent >> lowest) & 1U) == 0)
            continue;
        // Every product left can rank no better than this key: the page is settled.
        if (full() && matches.front().key < lowest)
            break;
        const bool rankKnown = queryKey.titleRankKnown(lowest);
        const auto wanted = std::uint8_t(lowest);
        // The key bytes are scanned for the wanted one a vector at a time: most slots of a
        // pass hold another key. The slots are taken a batch at a time, in order, so that the
        // tie ranks and entries of those ahead are asked for while one is read.
        const std::uint8_t *const first = keys.data();
        const std::uint8_t *const end = first + keys.size();
        constexpr std::size_t kBatch = 64;
        // An id is two reads apart (its place in the chunk, then its characters): far enough
        // ahead that the first has come back when the second is asked for.
        constexpr std::size_t kEntriesAhead = 16;
        std::array<std::size_t, kBatch> batch{};
        // The key is at least `lowest`: behind the worst kept, it cannot enter the page.
        const auto behind = [&](std::uint64_t tieRank) {
            return full() && (matches.front().key < lowest ||
                              (matches.front().key == lowest && matches.front().tieRank < tieRank));
        };
        const auto tieRankAt = [this](std::size_t slot) -> const std::uint64_t & {
            return m_chunks[slot / kChunkSize]->heads[slot % kChunkSize].tieRank;
        };
        for (const std::uint8_t *next = first; next < end;) {
            std::size_t taken = 0;
            for (; taken < kBatch && next < end; ++next) {
                next = static_cast<const std::uint8_t *>(
                    std::memchr(next, wanted, std::size_t(end - next)));
                if (!next) {
                    next = end;
                    break;
                }
                batch[taken++] = std::size_t(next - first);
            }
            for (std::size_t b = 0; b < taken; ++b)
                searchIndexPrefetch(&tieRankAt(batch[b]));
            for (std::size_t b = 0; b < taken; ++b) {
                const auto slot = batch[b];
                if (b + kEntriesAhead < taken && !behind(tieRankAt(batch[b + kEntriesAhead]))) {
                    const std::size_t ahead = batch[b + kEntriesAhead];
                    const Chunk &next = *m_chunks[ahead / kChunkSize];
                    searchIndexPrefetch(&next.ids[ahead % kChunkSize]);
                    searchIndexPrefetch(&next.sizes[ahead % kChunkSize]);
                }
                if (b + kEntriesAhead / 2 < taken &&
                    !behind(tieRankAt(batch[b + kEntriesAhead / 2]))) {
                    const std::size_t ahead = batch[b + kEntriesAhead / 2];
                    const Chunk &next = *m_chunks[ahead / kChunkSize];
                    searchIndexPrefetch(next.ids[ahead % kChunkSize].constData());
                    searchIndexPrefetch(next.textAt(ahead % kChunkSize).data());
                }
                const Chunk &chunk = *m_chunks[slot / kChunkSize];
                const std::size_t at = slot % kChunkSize;
                const std::uint64_t tieRank = chunk.heads[at].tieRank;
                if (behind(tieRank))
                    continue;
                if (!chunk.holds(at))
                    continue;
                // The signature only rules texts out; the words themselves decide.
                if (!bitsAreExact && !rankKnown &&
                    !std::all_of(wordBytes.cbegin(), wordBytes.cend(),
                                 [text = chunk.searchTextAt(at)](const QByteArray &word) {
                                     return text.contains(word);
                                 }))
                    continue;
                const int codeFlag =
                    lowest < kSearchIndexTitleKeys &&
                            holdsCode(chunk.textAt(at), chunk.sizes[at].searchText, exactCodeBytes)
                        ? 0
                        : 1;
                const int titleKey =
                    rankKnown
                        ? lowest % kSearchIndexTitleKeys
                        : searchIndexTitleKey(titleQuery, words,
                                              searchIndexTitleText(titleBuffer, chunk.titleAt(at)));
                const int key = codeFlag * kSearchIndexTitleKeys + titleKey;
                ++found[std::size_t(key)];
                const SearchIndexMatch match{key, tieRank, &chunk.ids[at]};
                if (!bounded) {
                    matches.push_back(match);
                } else if (!full()) {
                    matches.push_back(match);
                    std::push_heap(matches.begin(), matches.end(), searchIndexBefore);
                } else if (searchIndexBefore(match, matches.front())) {
                    std::pop_heap(matches.begin(), matches.end(), searchIndexBefore);
                    matches.back() = match;
                    std::push_heap(matches.begin(), matches.end(), searchIndexBefore);
                }
            }
        }
        certain += found[std::size_t(lowest)];
        if (bounded && certain >= limit)
            break;
    }
    // Ids are unique, so the order is total; the heap holds the first places, in any order.
    std::sort(matches.begin(), matches.end(), searchIndexBefore);
    QStringList ids;
    ids.reserve(qsizetype(matches.size()));
    for (const SearchIndexMatch &match : matches)
        ids.append(*match.id);
    return ids;
}

} // namespace kelvra
