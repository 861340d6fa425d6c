#pragma once
// The catalogue's type-ahead search without reading every product's text. Each product keeps
// a small signature of the characters, pairs and triples of characters in its normalised
// search text; a query word can only occur in a text whose signature holds every one of the
// word's own, so a search tests signatures first and runs the exact substring check only on
// what passes. Ranking starts from what the signature tells of each product's rank and reads
// entries only as far as the first places need. The answers are those of a plain scan, in
// the same order.
//
// Products are kept in fixed-size chunks shared copy-on-write: a snapshot copies one pointer
// per chunk and stays as it was while the index changes, so a search can run on another
// thread; a change copies at most the chunk it touches, and only while a snapshot holds it.
// The index itself belongs to one thread.

#include "data/models/product_model.h"
#include "foundation/utils/hashed_place_table.h"

#include <QtCore/QAnyStringView>
#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class ProductSearchIndex {
public:
    // What a search reads of one product, worked out once when it arrives, on any thread.
    // The index shares the id, copies the text block into its chunk's bytes and reads the rest
    // once.
    struct Entry {
        QString id;
        // The normalised search texts, one per line, in UTF-8 (searchText; the first
        // titleSize bytes are the normalised title's), then the lower-cased SKUs and
        // barcodes (codesLower: addCode, forEachCode).
        QByteArray text;
        // What holds the text's bytes when they are not its own: makeEntry writes the texts of
        // the entries a thread makes one after the other into pages of their own.
        std::shared_ptr<const void> textPage;
        std::uint32_t searchTextSize = 0;
        std::uint32_t titleSize = 0;
        // Null for a plain ASCII title, the usual case: both are then the title's bytes at
        // the head of the text.
        QString titleNorm;  // normalised title
        QString titleLower; // lower-cased title, for the tie order
        QString statusLower;

        QByteArrayView searchText() const { return QByteArrayView(text).first(searchTextSize); }
        QByteArrayView codesLower() const { return QByteArrayView(text).sliced(searchTextSize); }
    };
    using EntryPtr = std::shared_ptr<const Entry>;
    // The normalised title, as `buffer` or the entry's own (plain ASCII is widened without an
    // allocation where the buffer has room).
    static const QString &titleNormOf(const Entry &entry, QString &buffer);
    static const QString &titleLowerOf(const Entry &entry, QString &buffer);
    // Appends the code to the entry's codes, which follow its search texts: a code that is
    // one of those texts as it stands (the usual plain ASCII code) is held as its place
    // there, any other by its bytes.
    static void addCode(Entry &entry, const QString &code);
    template<class Visit> static void forEachCode(const Entry &entry, Visit visit)
    {
        forEachCode(QByteArrayView(entry.text), entry.searchTextSize, visit);
    }
    // The same over a product's block: its search texts, then its codes.
    template<class Visit>
    static void forEachCode(QByteArrayView block, std::uint32_t searchTextSize, Visit visit)
    {
        qsizetype at = searchTextSize;
        const auto number = [&block, &at] {
            std::uint64_t value = 0;
            int shift = 0;
            unsigned char part = 0;
            do {
                part = static_cast<unsigned char>(block[at++]);
                value |= std::uint64_t(part & 0x7F) << shift;
                shift += 7;
            } while ((part & 0x80) != 0 && at < block.size() && shift < 64);
            return value;
        };
        while (at < block.size()) {
            const std::uint64_t head = number();
            if ((head & 1U) == 0) {
                const auto from = qsizetype(std::min<std::uint64_t>(head >> 1, searchTextSize));
                const auto size = at < block.size() ? qsizetype(number()) : 0;
                visit(QByteArrayView(block.constData() + from,
                                     std::min<qsizetype>(size, searchTextSize - from)));
                continue;
            }
            const auto size = qsizetype(std::min<std::uint64_t>(head >> 1, block.size() - at));
            visit(QByteArrayView(block.constData() + at, size));
            at += size;
        }
    }
    static bool holdsCode(const Entry &entry, QByteArrayView code);
    static bool holdsCode(QByteArrayView block, std::uint32_t searchTextSize, QByteArrayView code);

    // The texts a search looks in: title, vendor, type, tags, then per variant its SKU,
    // barcode and title.
    static Entry makeEntry(const ProductModel &product);
    static EntryPtr entryOf(const ProductModel &product);

    ProductSearchIndex() = default;
    // The title order refers to this index's own chunks.
    ProductSearchIndex(const ProductSearchIndex &) = delete;
    ProductSearchIndex &operator=(const ProductSearchIndex &) = delete;
    ProductSearchIndex(ProductSearchIndex &&) = default;
    ProductSearchIndex &operator=(ProductSearchIndex &&) = default;
    // Entries with distinct ids, in any order; their signatures are worked out side by side.
    explicit ProductSearchIndex(const std::vector<Entry> &entries);
    explicit ProductSearchIndex(const std::vector<EntryPtr> &entries);

    // Room for `count` entries, so the id table is not rehashed as a download fills it.
    void reserve(qsizetype count);
    // The entry replaces the one with its id, or joins the index.
    void put(const Entry &entry);
    void put(const EntryPtr &entry) { put(*entry); }
    // False when no entry has that id.
    bool remove(const QString &id);
    // The entry as the index holds it, its text a copy; none when no entry has that id.
    std::optional<Entry> entryFor(const QString &id) const;
    qsizetype size() const { return qsizetype(m_slotOfId.size()); }

    struct Chunk;
    // What a search's signatures let through, kept for the next keystroke: a query each of
    // whose words holds one of this query's words can only match products that matched this
    // one, so it tests only those. Tied to the state of the index it was made in.
    class Trail {
    private:
        friend class ProductSearchIndex;
        std::uint64_t version = 0;
        QStringList words;
        QString filter;
        std::vector<std::uint64_t> passed; // one bit per slot
    };
    using TrailPtr = std::shared_ptr<const Trail>;

    // An unchanging view of the index as it is now; safe to search on any thread.
    class Snapshot {
    public:
        // Ids of the entries with that status (letter case ignored; empty or "all" keeps all)
        // matching every word of the query, best first: an exact SKU or barcode (letter case
        // ignored), then a title each of whose words the query's words begin, then the title
        // rank, then the lower-cased title, then the id. At most `limit` when limit >= 0.
        QStringList search(const QString &query, const QString &status, qsizetype limit = -1) const;
        // The same, looking only among what `previous` let through where it can (a trail of
        // another state, status or unrelated query is passed over); `trail`, when given, receives
        // this search's own, or null when the query has no word.
        QStringList search(const QString &query, const QString &status, qsizetype limit,
                           const TrailPtr &previous, TrailPtr *trail) const;

    private:
        friend class ProductSearchIndex;
        std::vector<std::shared_ptr<const Chunk>> m_chunks;
        std::shared_ptr<const std::vector<QString>> m_statuses;
        std::uint64_t m_version = 0;
    };
    Snapshot snapshot() const;

    // Entries per chunk: what a change copies at most while a snapshot is out.
    static constexpr std::uint32_t kChunkSize = 512;

    // Bits of a text's signature: one per character class, per hashed pair, per hashed triple;
    // with what filtering and ranking need first, so that most products are ranked without
    // reading their entry: the status by its number, the first characters of the normalised
    // title and its length, two bits per hashed lower-cased code and one per code's size (a
    // typed query is rarely as long as any of a product's codes).
    struct Signature {
        std::uint64_t chars = 0;
        std::array<std::uint64_t, 4> pairs{};
        std::array<std::uint64_t, 8> triples{};
        std::uint64_t titleHead = 0;
        std::uint64_t codeBits = 0;
        std::uint16_t codeSizes = 0;
        std::uint32_t titleSize = 0;
        std::uint32_t status = 0;
    };
    // The signatures are kept split by what a search reads first, so that a search streams
    // the few bytes of each product it needs: the characters as a word of slots per character
    // bit (a query's are tested 64 slots at a time), then the pair and triple words of those
    // still in the running, then the heads of those left (status, what ranks the title, and the
    // tie rank: a number that orders as the lower-cased titles do, equal only for equal titles,
    // so ties are sorted without reading a title), the code bits of those whose code sizes allow
    // an exact code. A narrowed search visits products far apart: what it reads of each is a
    // head and a word per gram word the query needs.
    struct Chunk {
        struct Head {
            std::uint64_t titleHead = 0;
            std::uint64_t tieRank = 0;
            std::uint32_t status = 0;
            std::uint16_t codeSizes = 0;
            std::uint8_t titleSize = 0;  // at most 0xFF
            std::uint8_t titleFirst = 0; // the low byte of the title's first code unit
        };
        struct Rank {
            std::uint64_t codeBits = 0;
        };
        // Each slot's id, shared with the entry it came from, and where its text block lies
        // among the chunk's: the blocks of all slots are kept one after the other in one
        // allocation, so a product's text costs its bytes and no allocation of its own.
        struct Sizes {
            std::uint32_t searchText = 0;
            std::uint32_t title = 0;
            std::uint32_t at = 0;
            std::uint32_t block = 0;
        };
        std::array<QString, kChunkSize> ids{};
        std::array<Sizes, kChunkSize> sizes{};
        // Shared with the copies of the chunk that snapshots hold, so it is only written in
        // place while this chunk alone holds it. A rewritten slot's block is written anew at
        // the end; the bytes left behind are dropped once they are as many as the live ones.
        QByteArray bytes;
        std::uint32_t liveBytes = 0;
        std::array<std::uint64_t, kChunkSize / 64> held{};
        std::array<Head, kChunkSize> heads{};
        // The pair bits' four words, then the triple bits' eight, each word of all slots
        // together: a query reads only the words its own bits fall in.
        static constexpr std::size_t kGramWords = 12;
        std::array<std::array<std::uint64_t, kChunkSize>, kGramWords> grams{};
        std::array<Rank, kChunkSize> ranks{};
        // What a one-character query reads instead of the heads, a few bytes a slot: for each
        // character bit, the slots whose text holds it; each slot's status number (0xFF for that
        // or more); how its title begins (the first code unit where it is below 0x80, else 0,
        // with the top bit set for a title of that one unit); and every code size a slot of the
        // chunk has had.
        std::array<std::array<std::uint64_t, kChunkSize / 64>, 64> charSlots{};
        std::array<std::uint8_t, kChunkSize> statuses{};
        std::array<std::uint8_t, kChunkSize> titleStarts{};
        std::uint16_t codeSizesSeen = 0;

        bool holds(std::size_t at) const { return (held[at / 64] >> (at % 64)) & 1U; }
        // The slot's whole block: its search texts, then its codes.
        QByteArrayView textAt(std::size_t at) const
        {
            return QByteArrayView(bytes.constData() + sizes[at].at, sizes[at].block);
        }
        QByteArrayView searchTextAt(std::size_t at) const
        {
            return QByteArrayView(bytes.constData() + sizes[at].at, sizes[at].searchText);
        }
        QByteArrayView titleAt(std::size_t at) const
        {
            return QByteArrayView(bytes.constData() + sizes[at].at, sizes[at].title);
        }
        // The entry's id and block in that slot, or the slot freed.
        void store(std::uint32_t at, const Entry &entry);
        void clear(std::uint32_t at);
        // The live blocks packed anew with room for `room` bytes more, leaving out the slot
        // `skip`'s.
        void repack(std::uint32_t skip, qsizetype room);
        void set(std::uint32_t at, const Signature &signature);
        void setStatus(std::uint32_t at, std::uint32_t status);
    };

private:
    // All but the status's number.
    static Signature signatureOf(const Entry &entry);
    std::uint32_t statusNumber(const QString &statusLower);
    Chunk &writableChunk(std::uint32_t chunk);
    void place(std::uint32_t slot, const Entry *entry, const Signature &signature,
               std::uint64_t tieRank);
    template<class Get> void build(std::size_t count, Get entryAt);
    // The lower-cased title of the slot, as its text's head holds it (plain ASCII) or as kept
    // beside it; valid until the slot changes.
    QAnyStringView lowerTitleAt(std::uint32_t slot) const;
    void keepLowerTitle(std::uint32_t slot, const Entry &entry);
    // Where the slot with that title stands, or would stand, in the title order.
    struct TitlePlace {
        std::size_t block = 0;
        std::size_t at = 0;
    };
    TitlePlace titlePlaceOf(QAnyStringView titleLower, std::uint32_t slot) const;
    // The slot, its text stored, joins the title order with a rank: an equal title's, or one
    // numbered between its neighbours'; and leaves it while its text is still the one it was
    // ordered by.
    void holdTitle(std::uint32_t slot);
    void releaseTitle(std::uint32_t slot);
    // Spreads the titles' ranks evenly again, once two neighbours left no number between them,
    // and writes them to every slot.
    void renumberTitles();

    // Changed with every change of the entries, and unique across indexes: a trail is only
    // followed in the state it was made in.
    static std::uint64_t nextVersion();
    std::uint64_t m_version = nextVersion();
    std::vector<std::shared_ptr<Chunk>> m_chunks;
    // The slot of each id, the id itself read from its chunk.
    HashedPlaceTable m_slotOfId;
    std::int64_t slotOf(QStringView id, std::uint32_t hash) const
    {
        return m_slotOfId.find(hash, [&](std::uint32_t slot) {
            return m_chunks[slot / kChunkSize]->ids[slot % kChunkSize] == id;
        });
    }
    std::vector<std::uint32_t> m_freeSlots;
    // Every held slot in the order of its lower-cased title, then of its number, in blocks of
    // at most kTitleBlock: a new title finds its neighbours by a binary search over the titles
    // the slots' texts already hold, and moves at most a block's numbers to make its place.
    static constexpr std::size_t kTitleBlock = 1024;
    std::vector<std::vector<std::uint32_t>> m_titleOrder;
    // The lower-cased titles that are not their text's head as it stands (accents, letters
    // beyond ASCII), by slot, and a bit per slot telling which slots have one.
    QHash<std::uint32_t, QString> m_lowerTitles;
    std::vector<std::uint64_t> m_ownLowerTitle;
    QString m_titleBuffer;
    // Every status seen, by number; shared with snapshots, so a new one copies the list.
    std::shared_ptr<std::vector<QString>> m_statuses = std::make_shared<std::vector<QString>>();
};

} // namespace kelvra
