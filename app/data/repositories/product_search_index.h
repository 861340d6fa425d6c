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

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kelvra {

class ProductSearchIndex {
public:
    // What a search reads of one product, worked out once when it arrives.
    struct Entry {
        QString id;
        // The normalised search texts, one per line, in UTF-8 (searchText), then the
        // lower-cased SKUs and barcodes (codesLower), each code's UTF-8 bytes after their
        // length (addCode, forEachCode): one block a product, held for as long as it is.
        QByteArray text;
        std::uint32_t searchTextSize = 0;
        QString titleNorm;  // normalised title
        QString titleLower; // lower-cased title, for the tie order
        QString statusLower;

        QByteArrayView searchText() const { return QByteArrayView(text).first(searchTextSize); }
        QByteArrayView codesLower() const { return QByteArrayView(text).sliced(searchTextSize); }
    };
    using EntryPtr = std::shared_ptr<const Entry>;
    // Appends the code to the entry's codes, which follow its search texts.
    static void addCode(Entry &entry, const QString &code);
    template<class Visit> static void forEachCode(const Entry &entry, Visit visit)
    {
        const QByteArrayView bytes = entry.codesLower();
        qsizetype at = 0;
        while (at < bytes.size()) {
            qsizetype size = 0;
            int shift = 0;
            unsigned char part = 0;
            do {
                part = static_cast<unsigned char>(bytes[at++]);
                size |= qsizetype(part & 0x7F) << shift;
                shift += 7;
            } while ((part & 0x80) != 0 && at < bytes.size());
            visit(QByteArrayView(bytes.constData() + at, std::min(size, bytes.size() - at)));
            at += size;
        }
    }
    static bool holdsCode(const Entry &entry, QByteArrayView code);

    // The texts a search looks in: title, vendor, type, tags, then per variant its SKU,
    // barcode and title.
    static EntryPtr entryOf(const ProductModel &product);

    ProductSearchIndex() = default;
    // Entries with distinct ids, in any order; their signatures are worked out side by side.
    explicit ProductSearchIndex(const std::vector<EntryPtr> &entries);

    // Room for `count` entries, so the id table is not rehashed as a download fills it.
    void reserve(qsizetype count);
    // The entry replaces the one with its id, or joins the index.
    void put(EntryPtr entry);
    // False when no entry has that id.
    bool remove(const QString &id);
    qsizetype size() const { return m_slotById.size(); }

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
    // the few bytes of each product it needs: the characters and status of all, the pairs and
    // triples of those still in the running, the rank parts of those that pass, and the tie
    // rank of those that are ranked: a number that orders as the lower-cased titles do, equal
    // only for equal titles, so ties are sorted without reading a title.
    struct Chunk {
        // The rank parts are read only where these bytes leave them in question.
        struct Head {
            std::uint64_t chars = 0;
            std::uint32_t status = 0;
            std::uint16_t codeSizes = 0;
            std::uint8_t titleSize = 0;  // at most 0xFF
            std::uint8_t titleFirst = 0; // the low byte of the title's first code unit
        };
        struct Rank {
            std::uint64_t titleHead = 0;
            std::uint64_t codeBits = 0;
        };
        std::array<EntryPtr, kChunkSize> entries{}; // null where the slot is free
        std::array<Head, kChunkSize> heads{};
        std::array<std::array<std::uint64_t, 4>, kChunkSize> pairs{};
        std::array<std::array<std::uint64_t, 8>, kChunkSize> triples{};
        std::array<Rank, kChunkSize> ranks{};
        std::array<std::uint64_t, kChunkSize> tieRanks{};

        void set(std::uint32_t at, const Signature &signature);
    };

private:
    // All but the status's number.
    static Signature signatureOf(const Entry &entry);
    std::uint32_t statusNumber(const QString &statusLower);
    Chunk &writableChunk(std::uint32_t chunk);
    void place(std::uint32_t slot, EntryPtr entry, const Signature &signature,
               std::uint64_t tieRank);
    // The tie rank of a lower-cased title now held once more, numbered between its neighbours
    // when it is new; and its release when one product less holds it.
    std::uint64_t holdTitle(const QString &titleLower);
    void releaseTitle(const QString &titleLower);
    // Spreads the titles' ranks evenly again, once two neighbours left no number between them,
    // and writes them to every slot.
    void renumberTitles();

    // Changed with every change of the entries, and unique across indexes: a trail is only
    // followed in the state it was made in.
    static std::uint64_t nextVersion();
    std::uint64_t m_version = nextVersion();
    std::vector<std::shared_ptr<Chunk>> m_chunks;
    QHash<QString, std::uint32_t> m_slotById;
    std::vector<std::uint32_t> m_freeSlots;
    struct TitleOrder {
        std::uint64_t rank = 0;
        std::uint32_t holders = 0;
    };
    // Every lower-cased title held, in the order of the tie, with its rank.
    std::map<QString, TitleOrder> m_titleOrder;
    // Every status seen, by number; shared with snapshots, so a new one copies the list.
    std::shared_ptr<std::vector<QString>> m_statuses = std::make_shared<std::vector<QString>>();
};

} // namespace kelvra
