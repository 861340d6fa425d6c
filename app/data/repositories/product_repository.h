#pragma once
// The retail catalogue as the register and the editor see it: lists, collections and searches
// that ask the server when online and fall back to the device's catalogue, scans and writes.
// Reads never report a server failure: they answer from memory or the local copy. Everything
// the server sends is merged into the device's catalogue (LocalProductIndex), so neither a
// write nor a refresh empties the offline catalogue — a sign-out leaves it to the store's next
// session (release), another store finds it dropped, clearCache removes it, and a full listing
// (preloadProducts) removes what the server no longer lists. Scans are ProductScanLookup's,
// writes ProductWrites'; this class composes them. Always held by a shared_ptr: a running
// operation keeps the repository alive to its end.

#include "data/api/endpoints/product_api.h"
#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "data/repositories/product_scan_lookup.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class AppDatabase;
class Clock;
class LocalProductIndex;
class ProductWrites;

// How a download of the whole catalogue ended.
struct CatalogueListingOutcome {
    // Products the server listed that could not be read: left out, each one's copy on the
    // device kept as it was.
    std::int64_t unreadable = 0;
    // A page failed on every try: the listing was given up there and dropped nothing.
    bool cutShort = false;
};

class ProductRepository : public std::enable_shared_from_this<ProductRepository> {
public:
    static constexpr std::chrono::seconds kProductsFreshFor{300};
    static constexpr std::chrono::seconds kCollectionsFreshFor{300};
    static constexpr int kPreloadPageSize = 100;
    // How many of those pages one save of the full listing takes at most.
    static constexpr int kPreloadPagesPerSave = 10;
    // Tries of one page of it before the listing is given up.
    static constexpr int kPreloadPageTries = 3;
    static constexpr int kStatusPageSize = 50;
    static constexpr int kLocalSearchLimit = 50;
    static constexpr int kStatusSearchPageSize = 50;
    static constexpr int kLocationSearchPageSize = 200;

    // Asked at each decision (the connectivity service's combined test).
    using OnlineCheck = std::function<bool()>;
    // The server's code lookup, abandoned through the token when a scan stops waiting.
    using CodeLookup = ProductScanLookup::CodeLookup;

    // Without a code lookup, ProductApi::lookupProduct is asked and runs to its end.
    // `catalogueOwner`: the store whose device catalogue this is (see LocalProductIndex).
    ProductRepository(std::shared_ptr<ProductApi> api, std::shared_ptr<AppDatabase> database,
                      OnlineCheck isOnline, Clock &clock, CodeLookup codeLookup = {},
                      std::optional<QString> catalogueOwner = QString());

    // The code lookup over a retail client, cancellable.
    static CodeLookup cancellableCodeLookup(std::shared_ptr<ApiClient> client);
    ~ProductRepository();
    ProductRepository(const ProductRepository &) = delete;
    ProductRepository &operator=(const ProductRepository &) = delete;

    // ---- lists
    QCoro::Task<QList<ProductModel>> getProducts(std::optional<QString> locationId,
                                                 bool forceRefresh = false, bool inStock = false,
                                                 int page = 1, int perPage = 50,
                                                 std::optional<QString> search = std::nullopt);
    QCoro::Task<QList<ProductModel>> getActiveProductsPage(std::optional<QString> locationId,
                                                           int page, QString status);
    // Page 1 fetched afresh and merged in; until it is in hand memory and the local copy stay
    // as they are, and a failed fetch leaves them whole.
    QCoro::Task<QList<ProductModel>> refreshProducts(std::optional<QString> locationId);
    // Every active product, in pages of 100, each page stored as it comes. Once the server's
    // whole listing is in, the products the device held as active that it no longer lists
    // (archived, drafted, deleted) leave memory, the search index and the local copy; a
    // listing cut short by a failure drops nothing. A product that cannot be read is left out
    // and counted, the rest of its page kept; a page that fails is asked again before the
    // listing is given up. A page refresh only ever merges.
    QCoro::Task<CatalogueListingOutcome> preloadProducts();
    // When the last of those downloads ended without a failure; none before one did, nor
    // after clearCache.
    const std::optional<QDateTime> &lastFullListingAt() const { return m_fullListingAt; }
    QCoro::Task<qsizetype> getCachedProductCount();
    QCoro::Task<std::optional<ProductModel>> getProduct(QString productId);
    QCoro::Task<std::optional<ProductModel>> fetchProductFresh(QString productId);

    // ---- collections
    QCoro::Task<QList<CollectionModel>> getCollections(bool forceRefresh = false);
    QCoro::Task<QList<CollectionModel>> refreshCollections();
    QCoro::Task<QList<ProductModel>> getCollectionProducts(QString collectionId,
                                                           std::optional<QString> locationId);

    QCoro::Task<QStringList> getProductTypes();
    QCoro::Task<QStringList> getTags();

    // ---- search and scan
    QCoro::Task<QList<ProductModel>>
    searchProducts(QString query, std::optional<QString> locationId = std::nullopt,
                   QString status = QStringLiteral("active"));
    // Asks the server only; offline raises ProductLookupUnavailableException.
    QCoro::Task<QList<ProductModel>> getProductsForLocation(QString locationId,
                                                            std::optional<QString> search);
    // The server's answer when it comes in time, else the device's; null when nobody knows
    // the code; ProductLookupUnavailableException when the server failed and the device has
    // no match. The code is used as given.
    QCoro::Task<std::optional<BarcodeLookupResult>> lookupProductForScan(QString code);

    // ---- writes: failures reach the caller and leave the catalogue as it was
    // `idempotencyKey`: made once per editor and sent on every try of its create.
    QCoro::Task<ProductModel> createProduct(CreateProductRequest request,
                                            QList<ProductUploadFile> images = {},
                                            ProductApi::VariantImages variantImages = {},
                                            QString idempotencyKey = {});
    QCoro::Task<ProductModel> updateProduct(QString productId, UpdateProductRequest request);
    QCoro::Task<> deleteProduct(QString productId);
    QCoro::Task<ProductModel> publishProduct(QString productId,
                                             std::optional<QDateTime> publishAt = std::nullopt);
    QCoro::Task<ProductModel> unpublishProduct(QString productId);
    QCoro::Task<VariantModel> addVariant(QString productId, AddVariantRequest request,
                                         std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<VariantModel> updateVariant(QString productId, QString variantId,
                                            UpdateVariantRequest request,
                                            std::optional<ProductUploadFile> image = std::nullopt);
    QCoro::Task<> deleteVariant(QString productId, QString variantId);
    QCoro::Task<> uploadImages(QString productId, QList<ProductUploadFile> files);
    QCoro::Task<> reorderImages(QString productId, QStringList imageIds);
    QCoro::Task<> deleteImage(QString productId, QString imageId);
    QCoro::Task<ProductModel> setOptions(QString productId, SetProductOptionsRequest request);

    // ---- clearing
    // Drops memory and removes the local copies; the location is kept.
    QCoro::Task<> clearCache();
    // Drops memory and leaves the device catalogue to the store's next session (a sign-out).
    QCoro::Task<> release();
    // The removals of clearCache alone, for a run that has not built the repository.
    static QCoro::Task<> removeLocalCopies(std::shared_ptr<AppDatabase> database);
    // The removals of release alone, the same way.
    static QCoro::Task<> removeSessionCopies(std::shared_ptr<AppDatabase> database);
    // Drops the memory product list only.
    void clearProductsCache();

    // The top level of a body without its null members and empty lists.
    static Json stripNulls(const Json &map);

private:
    bool isOnline() const;
    void scopeToLocation(const std::optional<QString> &locationId);

    QCoro::Task<QList<CollectionModel>> loadCollectionsFromLocalCache();
    QCoro::Task<QList<CollectionModel>> getCollectionsFromCache();
    QCoro::Task<QList<ProductModel>> getProductsFromCache(int page, int perPage,
                                                          std::optional<QString> search);
    QCoro::Task<QList<ProductModel>> searchProductsLocal(QString query, QString status);
    QCoro::Task<std::optional<ProductModel>> fetchProduct(QString productId);

    std::shared_ptr<ProductApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    std::shared_ptr<LocalProductIndex> m_index;
    std::shared_ptr<ProductScanLookup> m_scan;
    std::shared_ptr<ProductWrites> m_writes;

    std::optional<QList<CollectionModel>> m_collections;
    std::optional<QDateTime> m_collectionsFetchedAt;
    std::optional<QString> m_locationId;
    std::optional<QDateTime> m_fullListingAt;
};

} // namespace kelvra
