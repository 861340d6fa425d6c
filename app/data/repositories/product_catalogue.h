#pragma once
// The catalogue held in memory: products in order of first arrival (a product merged again
// keeps its place), with what searching and scanning need worked out once per product when
// it arrives — its search entry (ProductSearchIndex) — and the code indexes that answer a
// scan without walking the list, all kept up to date one product at a time. Plain data, no
// I/O: it can be built on any thread and handed over whole.

#include "data/models/product_model.h"
#include "data/repositories/product_search_index.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class ProductCatalogue {
public:
    ProductCatalogue() = default;
    explicit ProductCatalogue(const QList<ProductModel> &products);

    const QList<ProductModel> &products() const { return m_products; }
    qsizetype size() const { return m_products.size(); }
    bool isEmpty() const { return m_products.isEmpty(); }

    // Each product under its id: an existing one is replaced in its place, a new one is
    // appended. The indexes follow.
    void merge(const QList<ProductModel> &incoming);
    // False when no product has that id.
    bool remove(const QString &productId);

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
    // best first: an exact SKU or barcode (letter case ignored), then the title rank, then
    // the lower-cased title, then the id. At most `limit` products when limit >= 0.
    QList<ProductModel> search(const QString &query, const QString &status,
                               qsizetype limit = -1) const;

    // The same search on the thread pool, over a snapshot of the search index; the ids found
    // become products on the calling thread, from the catalogue `current` gives then. A
    // catalogue changed meanwhile is searched again, so the answer is that of one state.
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
        qsizetype product = 0; // -1 while the next holder is looked for
        int variant = 0;
        int holders = 1;
    };

    QList<ProductModel> productsOf(const QStringList &ids) const;
    static bool sameCodes(const ProductModel &a, const ProductModel &b);
    // The lower-cased status to keep; empty keeps every status.
    static QString statusFilterOf(const QString &status);
    static bool statusKeeps(const QString &statusLower, const QString &filter);
    // Barcodes and SKUs (and PLU codes when asked) with their variant, in walking order.
    template<class Visit>
    static void forEachCode(const ProductModel &product, bool withPlu, Visit visit);
    void addCodes(QHash<QString, CodeHit> &index, bool withPlu, qsizetype position);
    // The codes whose first holder was that product but which others hold too.
    static QStringList dropCodes(QHash<QString, CodeHit> &index, bool withPlu,
                                 const ProductModel &product, qsizetype position);
    void findHolders(QHash<QString, CodeHit> &index, bool withPlu, const QStringList &orphaned,
                     qsizetype from);
    void replaceCodes(qsizetype position, const ProductModel &before);
    void moveCollections(qsizetype position, const QStringList &before);
    void rebuildIndexes();
    void rebuildCollections();
    std::optional<BarcodeLookupResult> resultAt(const std::optional<CodeHit> &hit) const;
    static std::optional<CodeHit> hitIn(const QHash<QString, CodeHit> &index, const QString &code);

    QList<ProductModel> m_products;
    std::vector<ProductSearchIndex::EntryPtr> m_search; // parallel to m_products
    ProductSearchIndex m_searchIndex;
    std::uint64_t m_revision = 0;
    QHash<QString, qsizetype> m_positionById;
    QHash<QString, CodeHit> m_barcodeOrSku;
    QHash<QString, CodeHit> m_pluBarcodeOrSku;
    QHash<QString, QStringList> m_collections;
};

} // namespace kelvra
