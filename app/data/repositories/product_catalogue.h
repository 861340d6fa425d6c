#pragma once
// The catalogue held in memory: products in order of first arrival (a product merged again
// keeps its place), with what searching and scanning need worked out once per product when
// it arrives — its search entry (ProductSearchIndex) — and the code indexes that answer a
// scan without walking the list, all kept up to date one product at a time. Plain data, no
// I/O: it can be built on any thread and handed over whole.
//
// A product is kept in its stored form (its JSON text, as its row holds it, deflated against a
// dictionary: see Packing) with its codes and collections, not as a record: a record
// of every member of 100,000 products is several times their text. Records are made for what is
// asked (a page, a search's answers, a scan) and the last ones made are kept, so the grid and
// repeated scans do not decode them again.

#include "data/local/daos/catalogue_dao.h"
#include "data/models/product_model.h"
#include "data/repositories/product_search_index.h"
#include "foundation/utils/hashed_place_table.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kelvra {

class DictionaryPacker;

class ProductCatalogue {
public:
    // What a catalogue's blocks pack their stored forms against: null, a dictionary of a
    // product's member names; otherwise one learnt from a sample of the catalogue's own
    // products, which share far more than their member names (vendors, types, tags, the
    // addresses of their photos): a third of the memory at a big shop's size. Every block of a
    // catalogue is packed with its one packing.
    using Packing = std::shared_ptr<const DictionaryPacker>;
    // Learnt from those stored forms (a few hundred are enough); null when they are too few, or
    // when what was learnt packs them no smaller than the member names do. Pure, any thread.
    static Packing packingLearntFrom(const std::vector<QByteArray> &storedForms);
    static Packing packingLearntFrom(const QList<ProductModel> &products);
    const Packing &packing() const { return m_packing; }

    // A product read back from its stored form, with what indexing needs of it, and the block
    // memory holds of it (its codes, collections and packed form: the stored form's data is
    // there, not in `stored`), made on the thread that read it.
    struct Loaded {
        CatalogueDao::StoredProduct stored;
        QStringList collectionIds;
        ProductSearchIndex::Entry entry;
        QByteArray block;
        // The id and block as a catalogue holds them (see Held), when already made so
        // (shareBuffers, without): then it stands for stored.id and block.
        QString held;
        std::uint32_t heldIdSize = 0;
    };
    // Reads only the members that searching, scanning and grouping use; null when those
    // cannot be read. `answerDigest`: the stored row's (see CatalogueDao::StoredProduct). The
    // block is packed with `packing`. Pure, any thread.
    static std::optional<Loaded> loadedOf(QByteArray data, std::uint64_t answerDigest = 0,
                                          const Packing &packing = {});
    // The same with only what a catalogue keeps: the codes and collections are left in the
    // block alone. A load holds every slice until the catalogue is built, and their own lists
    // of codes, freed between the products kept, left most of those pages unreturnable.
    static std::optional<Loaded> heldOf(QByteArray data, std::uint64_t answerDigest = 0,
                                        const Packing &packing = {});
    // Moves the slice's ids and blocks into one buffer shared by all of them (the search
    // entries share the ids; the index copies their texts), on the thread that read the slice:
    // each product's own, made between that product's short-lived data, left a hole beside
    // every product kept that the allocator could never give back. A part let go keeps its
    // buffer until the rest of the slice goes too.
    static void shareBuffers(std::vector<Loaded> &slice);

    ProductCatalogue() = default;
    explicit ProductCatalogue(const QList<ProductModel> &products);
    // Products with distinct ids or not, in catalogue order, slice after slice (a repeated id
    // replaces the earlier one in its place), their blocks packed with `packing`. Each slice is
    // let go once taken.
    explicit ProductCatalogue(std::vector<std::vector<Loaded>> slices, Packing packing = {});
    ProductCatalogue(const ProductCatalogue &) = delete;
    ProductCatalogue &operator=(const ProductCatalogue &) = delete;

    // Every product as a record, in order: made one by one, so costly at scale.
    QList<ProductModel> products() const;
    // The same made on the thread pool from the products as they are now; the catalogue may
    // change meanwhile.
    static QCoro::Task<QList<ProductModel>>
    productsOffThread(std::shared_ptr<const ProductCatalogue> catalogue);
    qsizetype size() const { return m_held.size(); }
    bool isEmpty() const { return m_held.isEmpty(); }

    // What a save writes of the product, as memory holds it (nothing is encoded again).
    std::optional<CatalogueDao::StoredProduct> storedFormOf(const QString &productId) const;
    // The product's collections; null when no product has that id.
    std::optional<QStringList> collectionIdsOf(const QString &productId) const;
    // True when the product is held exactly as `ready` would hold it: the same stored form
    // and the same collections (prepare makes `ready`).
    bool holdsAsIs(const Loaded &ready) const;
    // True when the product is held as made from an answer of that digest (never for 0): the
    // answer sent again is the product as held, found without making its stored form.
    bool holdsAnswer(const QString &productId, std::uint64_t answerDigest) const;
    // Where that product lies when it is held as made from an answer of that digest; -1
    // otherwise. Positions move only when a product is removed (see layout).
    qsizetype positionOfAnswer(const QString &productId, std::uint64_t answerDigest) const;
    // While two of these are equal, every position of the first still holds the product it
    // held: the same catalogue, nothing removed from it since (a merge replaces a product in
    // its place or appends it).
    struct Layout {
        std::uint64_t catalogue = 0;
        std::uint64_t removals = 0;
        bool operator==(const Layout &) const = default;
    };
    Layout layout() const { return {m_serial, m_removals}; }
    // The products with those ids, in catalogue order; unknown ids are skipped.
    QList<ProductModel> inCatalogueOrder(const QSet<QString> &ids) const;

    // Room for `count` products, made while few are held: a table grown past 65,536 ids
    // during a download rehashes them all on the GUI thread.
    void reserve(qsizetype count);
    // Each product under its id: an existing one is replaced in its place, a new one is
    // appended. The indexes follow.
    void merge(const QList<ProductModel> &incoming);
    // The same with the products' stored forms and entries made beforehand, on any thread
    // (prepare); one per product, in the same order. `answerDigests`, when given, one per
    // product: the digests of the answers they were read from (0: none), held with them.
    // Prepared with this catalogue's packing, or brought to it first (takePacking).
    static std::vector<Loaded> prepare(const QList<ProductModel> &products,
                                       const std::vector<std::uint64_t> &answerDigests = {},
                                       const Packing &packing = {});
    void merge(const QList<ProductModel> &incoming, std::vector<Loaded> prepared);
    // Makes products prepared with `packedWith` fit this catalogue: an empty one takes that
    // packing, one holding products packs their forms again with its own (the catalogue was
    // replaced while they were prepared).
    void takePacking(std::vector<Loaded> &prepared, const Packing &packedWith);
    // False when no product has that id.
    bool remove(const QString &productId);
    // A catalogue of the products kept, in their order, without those ids: built whole, so any
    // number of them costs one pass, made on any thread while nothing changes this one.
    std::shared_ptr<ProductCatalogue> without(const QSet<QString> &productIds) const;
    // The ids of the products whose status is `status` (letter case ignored; empty or "all"
    // keeps all) and their positions, in catalogue order, gathered on the thread pool from the
    // products as they are now: a pass over every product is more than a frame at a large
    // shop's size.
    struct Placed {
        QStringList ids;
        std::vector<qsizetype> positions;
    };
    static QCoro::Task<Placed>
    placedWithStatusOffThread(std::shared_ptr<const ProductCatalogue> catalogue, QString status);

    std::optional<ProductModel> find(const QString &productId) const;

    // The first variant, walking products and then their variants in order, whose barcode or
    // SKU equals the code exactly (letter case counts).
    std::optional<BarcodeLookupResult> lookupBarcodeOrSku(const QString &code) const;
    // The same, matching the PLU code, the barcode or the SKU.
    std::optional<BarcodeLookupResult> lookupPluBarcodeOrSku(const QString &code) const;

    // Products whose status is `status` (letter case ignored; empty or "all" keeps all).
    QList<ProductModel> withStatus(const QString &status) const;
    // Positions [from, from + count) of the products with that status.
    QList<ProductModel> pageWithStatus(const QString &status, qsizetype from,
                                       qsizetype count) const;

    // Products with that status matching every word of the query in their search texts,
    // best first: an exact SKU or barcode (letter case ignored), then a title whose words the
    // query's words all begin ("cola 16": "Cola classic 16" before "Chocolate classic 16031"),
    // then the title rank, then the lower-cased title, then the id. At most `limit` products
    // when limit >= 0.
    QList<ProductModel> search(const QString &query, const QString &status,
                               qsizetype limit = -1) const;

    // The same search on the thread pool, over a snapshot of the search index; the ids found
    // become products on the calling thread, from the catalogue `current` gives then. A
    // catalogue changed meanwhile is searched again, so the answer is that of one state.
    // Both kinds narrow a query typed on from the last search's trail.
    static QCoro::Task<QList<ProductModel>>
    searchOffThread(std::function<std::shared_ptr<ProductCatalogue>()> current, QString query,
                    QString status, qsizetype limit = -1);

    // Bumped by every change of the products.
    std::uint64_t revision() const { return m_revision; }

    // Collection id -> ids of its products, in catalogue order.
    const QHash<QString, QStringList> &collectionIndex() const { return m_collections; }

private:
    // The first holder of a code in walking order, and how many variants' codes equal it in
    // the whole catalogue: a change moves the hit without walking the list, but where a code
    // two products share loses its first holder.
    struct CodeHit {
        std::int32_t product = 0; // -1 while the next holder is looked for
        std::int32_t variant = 0;
        std::int32_t holders = 1;
    };

    // One product as memory holds it: its id and status, and one block with its codes (each
    // with its variant and kind), its collection ids (UTF-8) and its packed form, rather than
    // a list of texts each: at 100,000 products those were most of the heap. The id, a null,
    // then the block's bytes two to a code unit, in one text: one handle of 24 bytes for both,
    // not one each (24 MB at a million products).
    struct Held {
        QString parts;
        // Of the answer the block was made from; 0 when not known.
        std::uint64_t answerDigest = 0;
        // Its lower-cased status's place in the catalogue's list of them: a shop has a few.
        std::uint32_t status = 0;
        // The id's size in code units; the top bit set when the block's last unit holds one
        // byte.
        std::uint32_t idSize = 0;
    };
    static constexpr std::uint32_t kHeldOddBlock = 0x80000000U;
    // The id and block in one text, laid out as Held keeps them, written at `into`.
    static qsizetype heldUnits(QStringView id, QByteArrayView block);
    static std::uint32_t writeHeld(char16_t *into, QStringView id, QByteArrayView block);
    static QStringView idOf(const Held &held)
    {
        return QStringView(held.parts.constData(), qsizetype(held.idSize & ~kHeldOddBlock));
    }
    // The id as a text of its own that shares the held one's memory.
    static QString idTextOf(const Held &held);
    static QByteArrayView bytesOf(const Held &held);
    // The codes and collections of the block, and its packed form (valid while it lives).
    static QByteArrayView keysOf(const Held &held);
    static QByteArray packedOf(const Held &held);
    static QByteArray blockOf(const std::vector<CatalogueDao::StoredCode> &codes,
                              const QStringList &collectionIds, const QByteArray &packed);
    static Loaded readyOf(const ProductModel &product, std::uint64_t answerDigest,
                          const DictionaryPacker &packer);
    // Moves the product's id, status and block out of `ready`.
    Held takeHeld(Loaded &ready);
    // The place of that lower-cased status in the list, added when new.
    std::uint32_t statusPlaceOf(const QString &statusLower);
    // The stored form again (its data still packed), and the collections.
    CatalogueDao::StoredProduct storedOf(const Held &held) const;
    static QStringList collectionsOf(const Held &held);
    // What the code table holds of a code: a hash of its UTF-8 bytes. Two codes of one hash
    // share an entry; an answer is checked against the product's own codes (hitIn).
    static std::uint64_t codeKey(QByteArrayView code);
    // The first holder of that exact code in walking order, by walking the products.
    std::optional<CodeHit> walkForCode(bool withPlu, QByteArrayView code) const;
    void takeSlice(std::vector<Loaded> &products, std::vector<ProductSearchIndex::Entry> &entries);
    // The record of the product at that place, made from its stored form unless made lately;
    // null when the form cannot be read.
    std::optional<ProductModel> recordAt(qsizetype position) const;
    void keepRecord(const QString &id, const ProductModel &product) const;
    void forgetRecord(const QString &id) const;

    QList<ProductModel> productsOf(const QStringList &ids) const;
    static bool sameCodes(const Held &a, const Held &b);
    // Which products to keep by their status's place in `statuses`: all of them (empty or
    // "all"), or those of the status named, letter case ignored (none when no product has it).
    struct StatusFilter {
        bool all = true;
        std::optional<std::uint32_t> place;
        bool keeps(std::uint32_t status) const { return all || place == status; }
    };
    static StatusFilter statusFilterOf(const QStringList &statuses, const QString &status);
    // Barcodes and SKUs (and PLU codes when asked) with their variant, in walking order.
    template<class Visit> static void forEachCode(const Held &product, bool withPlu, Visit visit);
    void addCodes(bool withPlu, qsizetype position);
    // The codes whose first holder was that product but which others hold too.
    std::vector<std::uint64_t> dropCodes(bool withPlu, const Held &product, qsizetype position);
    void findHolders(bool withPlu, const std::vector<std::uint64_t> &orphaned, qsizetype from);
    void replaceCodes(qsizetype position, const Held &before);
    // Takes the product out of those collections; one left empty goes.
    void leaveCollections(const QStringList &collectionIds, const QString &id);
    void moveCollections(qsizetype position, const QStringList &before);
    void rebuildIndexes();
    void rebuildCollections();
    std::optional<BarcodeLookupResult> resultAt(const std::optional<CodeHit> &hit) const;
    std::optional<CodeHit> hitIn(bool withPlu, const QString &code) const;

    QList<Held> m_held;
    Packing m_packing;
    // Every lower-cased status a product held has had, each once; never shrinks.
    QStringList m_statuses;
    QHash<QString, std::uint32_t> m_statusPlaces;
    ProductSearchIndex m_searchIndex;
    // The last search's trail; one of another state of the index is passed over.
    ProductSearchIndex::TrailPtr searchTrail() const;
    void keepSearchTrail(ProductSearchIndex::TrailPtr trail) const;
    mutable std::mutex m_searchTrailLock;
    mutable ProductSearchIndex::TrailPtr m_searchTrail;
    std::uint64_t m_revision = 0;
    std::uint64_t m_removals = 0;
    // Each catalogue's own, never reused.
    static std::uint64_t nextSerial();
    const std::uint64_t m_serial = nextSerial();
    // Id -> place, the id itself read from the list.
    HashedPlaceTable m_positionById;
    qsizetype positionOf(QStringView productId) const
    {
        return qsizetype(
            m_positionById.find(HashedPlaceTable::hashOf(productId), [&](std::uint32_t place) {
                return qsizetype(place) < m_held.size() && idOf(m_held[place]) == productId;
            }));
    }
    // Each code once: its first holder as barcode or SKU, and as PLU code, barcode or SKU.
    struct CodeHits {
        CodeHit plain{0, 0, 0};   // holders 0: no variant holds it as barcode or SKU
        CodeHit withPlu{0, 0, 0}; // holders 0: no variant holds it at all
    };
    // Code key -> its hits, four or more codes a product. Open addressing in one array of
    // 12-byte cells: a code one variant holds as barcode or SKU (nearly all) is held in its
    // cell, any other (shared, PLU code only, its holder being looked for, a variant past the
    // 254th) in a side list. A cell keeps the key's top 56 bits and its kind in the low byte:
    // codes that agree there share an entry. A hash table of nodes cost twice as much at a
    // million products, cells of 16 bytes a third more.
    class CodeTable {
    public:
        void clear();
        void reserve(qsizetype count);
        qsizetype size() const { return qsizetype(m_size); }
        // Both holder counts 0 when no code has that key.
        CodeHits get(std::uint64_t key) const;
        // Both counts 0 removes the key.
        void put(std::uint64_t key, const CodeHits &hits);
        // Lets `change` change every key's hits (their counts stay above 0).
        template<class Change> void changeEach(Change change);
        // True when the two keys share an entry.
        static bool sameEntry(std::uint64_t a, std::uint64_t b) { return ((a ^ b) >> 8) == 0; }

    private:
        // The key's top 56 bits, then in the low byte the variant, kSide or kEmpty; then the
        // product, or the side list's place for a side entry. 4-byte parts, so no padding.
        struct Cell {
            std::uint32_t low = kEmpty;
            std::uint32_t high = 0;
            std::uint32_t product = 0;
            std::uint64_t key() const { return (std::uint64_t(high) << 32) | (low & ~0xFFU); }
            std::uint32_t kind() const { return low & 0xFFU; }
        };
        static constexpr std::uint32_t kEmpty = 0xFFU;
        static constexpr std::uint32_t kSide = 0xFEU;
        std::size_t homeOf(std::uint64_t key) const;
        std::ptrdiff_t cellOf(std::uint64_t key) const;
        void encode(Cell &cell, const CodeHits &hits);
        CodeHits decode(const Cell &cell) const;
        void erase(std::size_t at);
        void rehash(std::size_t cells);

        std::vector<Cell> m_cells;
        std::size_t m_size = 0;
        std::vector<CodeHits> m_side;
        std::vector<std::uint32_t> m_freeSide;
    };
    CodeTable m_codes;
    QHash<QString, QStringList> m_collections;

    // The records made last, by id, oldest first in the order list. Filled on the thread that
    // holds the catalogue; the lock keeps a stray reader from another thread safe.
    static constexpr qsizetype kKeptRecords = 2048;
    mutable std::mutex m_recordsLock;
    mutable QHash<QString, ProductModel> m_records;
    mutable QStringList m_recordOrder;
};

} // namespace kelvra
