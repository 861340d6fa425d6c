#pragma once
// The catalogue held in memory: products in order of first arrival (a product merged again
// keeps its place), with what searching and scanning need worked out once per product when
// it arrives — its normalised search text, its lower-cased codes and title — and the code
// indexes that answer a scan without walking the list. Plain data, no I/O: it can be built on
// any thread and handed over whole.

#include "data/models/product_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>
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

    // Collection id -> ids of its products, in catalogue order.
    const QHash<QString, QStringList> &collectionIndex() const { return m_collections; }

private:
    struct SearchData {
        QString text;           // normalised search texts, one per line
        QString titleNorm;      // normalised title
        QString titleLower;     // lower-cased title, for the tie order
        QStringList codesLower; // lower-cased SKUs and barcodes
        QString statusLower;
    };
    struct CodeHit {
        qsizetype product = 0;
        qsizetype variant = 0;
    };

    static SearchData searchDataOf(const ProductModel &product);
    static bool sameCodes(const ProductModel &a, const ProductModel &b);
    // The lower-cased status to keep; empty keeps every status.
    static QString statusFilterOf(const QString &status);
    static bool statusKeeps(const QString &statusLower, const QString &filter);
    void indexCodes(qsizetype position);
    // The code hits of replaced products whose codes changed, each given with its old form.
    void reindexCodes(const std::vector<std::pair<qsizetype, ProductModel>> &recoded);
    void rebuildIndexes();
    void rebuildCollections();
    std::optional<BarcodeLookupResult> resultAt(const std::optional<CodeHit> &hit) const;
    static std::optional<CodeHit> hitIn(const QHash<QString, CodeHit> &index, const QString &code);

    QList<ProductModel> m_products;
    std::vector<SearchData> m_search; // parallel to m_products
    QHash<QString, qsizetype> m_positionById;
    QHash<QString, CodeHit> m_barcodeOrSku;
    QHash<QString, CodeHit> m_pluBarcodeOrSku;
    // Codes more than one variant held since the indexes were built: only these can pass to
    // another holder when their holder gives them up.
    QSet<QString> m_sharedCodes;
    QHash<QString, QStringList> m_collections;
};

} // namespace kelvra
