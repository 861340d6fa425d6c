#include "data/repositories/product_repository.h"

#include "foundation/constants/api_constants.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/text_utils.h"
#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/product_cache_codec.h"
#include "data/repositories/product_lookup_unavailable_exception.h"

#include <stdexcept>

namespace kelvra {

namespace {

const QString kProductRepoActive = QStringLiteral("active");

// A list member as the answers carry it: null is an empty list, anything else but a list is
// a malformed answer.
QList<ProductModel> productRepoListOfData(const Json &data)
{
    if (data.is_null())
        return {};
    if (!data.is_array())
        throw FormatException(QStringLiteral("Products answer without a list"));
    QList<ProductModel> out;
    out.reserve(qsizetype(data.size()));
    for (const Json &element : data)
        out.append(ProductModel::fromJson(element));
    return out;
}

const Json &productRepoObjectData(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("Answer without a record"));
    return data;
}

QList<ProductModel> productRepoSlice(const QList<ProductModel> &list, qsizetype from,
                                     qsizetype count)
{
    if (from >= list.size())
        return {};
    return list.mid(from, count);
}

} // namespace

ProductRepository::ProductRepository(std::shared_ptr<ProductApi> api,
                                     std::shared_ptr<AppDatabase> database, OnlineCheck isOnline,
                                     Clock &clock, CodeLookup codeLookup)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
    , m_codeLookup(std::move(codeLookup))
{
    if (!m_codeLookup) {
        m_codeLookup = [api = m_api](QString code, CancelToken) {
            return api->lookupProduct(code);
        };
    }
}

ProductRepository::CodeLookup
ProductRepository::cancellableCodeLookup(std::shared_ptr<ApiClient> client)
{
    return [client](QString code, CancelToken cancel) -> QCoro::Task<Json> {
        auto request = client->get(ApiConstants::productLookup(code), {}, RequestOptions(), cancel);
        const HttpResponse response = co_await std::move(request);
        if (!response.body.is_object())
            throw FormatException(QStringLiteral("Lookup answer is not a JSON object"));
        co_return response.body;
    };
}

ProductRepository::~ProductRepository() = default;

bool ProductRepository::isOnline() const
{
    return m_isOnline && m_isOnline();
}

bool ProductRepository::productsFresh() const
{
    return m_productsFetchedAt && m_productsFetchedAt->msecsTo(m_clock.now()) <
                                      std::chrono::milliseconds(kProductsFreshFor).count();
}

void ProductRepository::scopeToLocation(const std::optional<QString> &locationId)
{
    if (locationId == m_locationId)
        return;
    clearProductsCache();
    m_locationId = locationId;
}

// ---- the local copy

QCoro::Task<> ProductRepository::ensureProductsLoaded()
{
    if (m_products)
        co_return;
    auto self = shared_from_this();
    const std::uint64_t epoch = m_clearEpoch;
    auto load = m_load.run([self]() { return self->loadProductsFromLocalCache(); });
    std::shared_ptr<ProductCatalogue> loaded = co_await std::move(load);
    // A merge may have filled memory meanwhile (it keeps what it merged), and a clear makes
    // what was read before it stale.
    if (!m_products && epoch == m_clearEpoch)
        m_products = std::move(loaded);
}

QCoro::Task<std::shared_ptr<ProductCatalogue>> ProductRepository::loadProductsFromLocalCache()
{
    auto database = m_database;
    const QDateTime now = m_clock.now();
    std::optional<QByteArray> stored;
    try {
        auto read = database->run([now](SqliteConnection &connection) {
            return CacheDao::getUtf8(connection, cache_keys::productsAll, now);
        });
        stored = co_await std::move(read);
    } catch (...) {
        stored.reset();
    }
    if (!stored)
        co_return std::make_shared<ProductCatalogue>();
    auto decode = runInThreadPool([bytes = std::move(*stored)] {
        // Unreadable text or records: nothing usable is held.
        try {
            return std::make_shared<ProductCatalogue>(decodeCachedProducts(bytes));
        } catch (...) {
            return std::make_shared<ProductCatalogue>();
        }
    });
    co_return co_await std::move(decode);
}

QCoro::Task<> ProductRepository::mergeIntoProductsCache(QList<ProductModel> products, bool save)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    if (!m_products)
        m_products = std::make_shared<ProductCatalogue>();
    // Built and assigned without a wait in between: two merges never lose each other's work.
    m_products->merge(products);
    m_productsFetchedAt = m_clock.now();
    m_cachedCollectionIndex.clear();
    ++m_productsVersion;
    if (save)
        co_await saveProductsToLocalCache();
}

QCoro::Task<> ProductRepository::saveProductsToLocalCache()
{
    auto self = shared_from_this();
    // Saves queue behind each other and behind clears; one that finds its state already
    // written skips, so a burst of merges costs one write of the last state.
    auto write = m_cacheWrites.run([self]() -> QCoro::Task<> {
        if (!self->m_products || self->m_savedVersion >= self->m_productsVersion)
            co_return;
        const std::uint64_t version = self->m_productsVersion;
        const QList<ProductModel> snapshot = self->m_products->products();
        const QHash<QString, QStringList> collections = self->m_products->collectionIndex();
        const QDateTime now = self->m_clock.now();
        try {
            auto encode = runInThreadPool([snapshot] { return encodeCachedProducts(snapshot); });
            const QByteArray bytes = co_await std::move(encode);
            auto store = self->m_database->transaction(
                [bytes, collections, now](SqliteConnection &connection) {
                    CacheDao::setUtf8(connection, cache_keys::productsAll, bytes, now);
                    for (auto it = collections.cbegin(); it != collections.cend(); ++it) {
                        Json ids = Json::array();
                        for (const QString &id : it.value())
                            ids.push_back(id.toStdString());
                        CacheDao::set(connection, cache_keys::collectionProducts(it.key()),
                                      QString::fromUtf8(json::dump(ids)), std::nullopt, now);
                    }
                });
            co_await std::move(store);
            self->m_savedVersion = std::max(self->m_savedVersion, version);
        } catch (...) {
            // The copy stays as it was; the next merge writes again.
        }
    });
    co_await std::move(write);
}

// ---- lists

QCoro::Task<QList<ProductModel>> ProductRepository::getProducts(std::optional<QString> locationId,
                                                                bool forceRefresh, bool inStock,
                                                                int page, int perPage,
                                                                std::optional<QString> search)
{
    auto self = shared_from_this();
    scopeToLocation(locationId);
    if (!isOnline()) {
        auto local = getProductsFromCache(page, perPage, search);
        co_return co_await std::move(local);
    }
    if (!forceRefresh && !inStock && !hasText(search) && page == 1 && m_products && productsFresh())
        co_return m_products->pageWithStatus(kProductRepoActive, 0, perPage);

    bool failed = false;
    QList<ProductModel> fetched;
    try {
        auto api = m_api;
        auto request = api->getProducts(locationId, perPage, kProductRepoActive, inStock, page,
                                        hasText(search) ? search : std::nullopt);
        const Json answer = co_await std::move(request);
        fetched = productRepoListOfData(json::member(answer, "data"));
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto local = getProductsFromCache(page, perPage, search);
        co_return co_await std::move(local);
    }
    if (!fetched.isEmpty())
        co_await mergeIntoProductsCache(fetched);
    co_return fetched;
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getProductsFromCache(int page, int perPage, std::optional<QString> search)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    if (!m_products || m_products->isEmpty())
        co_return {};
    const qsizetype from = qsizetype(page - 1) * perPage;
    if (hasText(search)) {
        const QList<ProductModel> ranked =
            m_products->search(*search, kProductRepoActive, from + perPage);
        co_return productRepoSlice(ranked, from, perPage);
    }
    co_return m_products->pageWithStatus(kProductRepoActive, from, perPage);
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getActiveProductsPage(std::optional<QString> locationId, int page,
                                         QString status)
{
    auto self = shared_from_this();
    scopeToLocation(locationId);
    co_await ensureProductsLoaded();

    const auto ask = [self, locationId, page, status]() -> QCoro::Task<QList<ProductModel>> {
        auto api = self->m_api;
        auto request =
            api->getProducts(locationId, kStatusPageSize, status, false, page, std::nullopt);
        const Json answer = co_await std::move(request);
        co_return productRepoListOfData(json::member(answer, "data"));
    };

    if (status != kProductRepoActive && isOnline()) {
        bool failed = false;
        QList<ProductModel> fetched;
        try {
            fetched = co_await ask();
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            if (!fetched.isEmpty())
                co_await mergeIntoProductsCache(fetched);
            co_return fetched;
        }
    }
    if ((!m_products || m_products->isEmpty()) && isOnline()) {
        QList<ProductModel> fetched;
        try {
            fetched = co_await ask();
        } catch (...) {
            fetched.clear();
        }
        if (!fetched.isEmpty()) {
            co_await mergeIntoProductsCache(fetched);
            co_return fetched;
        }
    }
    if (!m_products)
        co_return {};
    co_return m_products->pageWithStatus(status, qsizetype(page - 1) * kStatusPageSize,
                                         kStatusPageSize);
}

QCoro::Task<QList<ProductModel>>
ProductRepository::refreshProducts(std::optional<QString> locationId)
{
    // Staged: nothing is dropped beforehand. The fresh page is merged once it is in hand; a
    // failure answers from what is held.
    auto self = shared_from_this();
    auto list = getProducts(std::move(locationId), isOnline());
    co_return co_await std::move(list);
}

QCoro::Task<> ProductRepository::preloadProducts()
{
    auto self = shared_from_this();
    if (!isOnline())
        co_return;
    if (m_locationId) {
        clearProductsCache();
        m_locationId.reset();
    }
    bool merged = false;
    for (int page = 1;; ++page) {
        QList<ProductModel> fetched;
        std::int64_t lastPage = 1;
        try {
            auto api = m_api;
            auto request = api->getProducts(std::nullopt, kPreloadPageSize, kProductRepoActive,
                                            false, page, std::nullopt);
            const Json answer = co_await std::move(request);
            fetched = productRepoListOfData(json::member(answer, "data"));
            const Json &last = json::member(json::member(answer, "meta"), "last_page");
            if (!last.is_null()) {
                if (!last.is_number_integer())
                    throw FormatException(QStringLiteral("last_page is not an integer"));
                lastPage = last.get<std::int64_t>();
            }
        } catch (...) {
            break;
        }
        if (fetched.isEmpty())
            break;
        // Pages are held in memory as they come; the copy is written once, below.
        co_await mergeIntoProductsCache(fetched, false);
        merged = true;
        if (page >= lastPage)
            break;
    }
    if (merged)
        co_await saveProductsToLocalCache();
}

QCoro::Task<qsizetype> ProductRepository::getCachedProductCount()
{
    auto self = shared_from_this();
    if (m_products)
        co_return m_products->size();
    auto load = m_load.run([self]() { return self->loadProductsFromLocalCache(); });
    const std::shared_ptr<ProductCatalogue> loaded = co_await std::move(load);
    co_return m_products ? m_products->size() : loaded->size();
}

QCoro::Task<std::optional<ProductModel>> ProductRepository::getProduct(QString productId)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    if (m_products) {
        if (auto held = m_products->find(productId))
            co_return held;
    }
    if (!isOnline())
        co_return std::nullopt;
    auto fetch = fetchProduct(productId);
    co_return co_await std::move(fetch);
}

QCoro::Task<std::optional<ProductModel>> ProductRepository::fetchProductFresh(QString productId)
{
    auto self = shared_from_this();
    if (!isOnline())
        co_return std::nullopt;
    auto fetch = fetchProduct(productId);
    co_return co_await std::move(fetch);
}

QCoro::Task<std::optional<ProductModel>> ProductRepository::fetchProduct(QString productId)
{
    auto self = shared_from_this();
    std::optional<ProductModel> product;
    try {
        auto api = m_api;
        auto request = api->getProduct(productId);
        const Json answer = co_await std::move(request);
        const Json &data = json::member(answer, "data");
        if (data.is_null())
            co_return std::nullopt;
        if (!data.is_object())
            co_return std::nullopt;
        product = ProductModel::fromJson(data);
    } catch (...) {
        co_return std::nullopt;
    }
    // Named first: GCC 12 mishandles a braced temporary inside co_await.
    const QList<ProductModel> one{*product};
    co_await mergeIntoProductsCache(one);
    co_return product;
}

// ---- collections

QCoro::Task<QList<CollectionModel>> ProductRepository::getCollections(bool forceRefresh)
{
    auto self = shared_from_this();
    if (!isOnline()) {
        auto local = getCollectionsFromCache();
        co_return co_await std::move(local);
    }
    if (!forceRefresh && m_collections && m_collectionsFetchedAt &&
        m_collectionsFetchedAt->msecsTo(m_clock.now()) <
            std::chrono::milliseconds(kCollectionsFreshFor).count())
        co_return QList<CollectionModel>(*m_collections);

    bool failed = false;
    bool none = false;
    QList<CollectionModel> fetched;
    try {
        auto api = m_api;
        auto request = api->getCollections();
        const Json answer = co_await std::move(request);
        const Json &data = json::member(answer, "data");
        if (data.is_null()) {
            none = true;
        } else if (!data.is_array()) {
            failed = true;
        } else {
            for (const Json &element : data)
                fetched.append(CollectionModel::fromJson(element));
        }
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto local = getCollectionsFromCache();
        co_return co_await std::move(local);
    }
    if (none)
        co_return {};
    m_collections = fetched;
    m_collectionsFetchedAt = m_clock.now();
    Json stored = Json::array();
    for (const CollectionModel &collection : fetched)
        stored.push_back(collection.toJson());
    try {
        auto database = m_database;
        auto write = database->cacheDao().set(cache_keys::collections,
                                              QString::fromUtf8(json::dump(stored)));
        co_await std::move(write);
    } catch (...) {
        // Memory holds them; the copy is refreshed by the next fetch.
    }
    co_return fetched;
}

QCoro::Task<QList<CollectionModel>> ProductRepository::loadCollectionsFromLocalCache()
{
    auto database = m_database;
    try {
        auto read = database->cacheDao().get(cache_keys::collections);
        const std::optional<QString> text = co_await std::move(read);
        if (!text)
            co_return {};
        const Json parsed = json::parse(*text);
        if (!parsed.is_array())
            co_return {};
        QList<CollectionModel> out;
        for (const Json &element : parsed)
            out.append(CollectionModel::fromJson(element));
        co_return out;
    } catch (...) {
        co_return {};
    }
}

QCoro::Task<QList<CollectionModel>> ProductRepository::getCollectionsFromCache()
{
    auto self = shared_from_this();
    if (m_collections)
        co_return QList<CollectionModel>(*m_collections);
    auto load = loadCollectionsFromLocalCache();
    const QList<CollectionModel> loaded = co_await std::move(load);
    if (!loaded.isEmpty() && !m_collections)
        m_collections = loaded;
    co_return loaded;
}

QCoro::Task<QList<CollectionModel>> ProductRepository::refreshCollections()
{
    auto self = shared_from_this();
    if (isOnline()) {
        m_collections.reset();
        m_collectionsFetchedAt.reset();
        auto fetch = getCollections(true);
        co_return co_await std::move(fetch);
    }
    auto local = getCollections();
    co_return co_await std::move(local);
}

QList<ProductModel>
ProductRepository::collectionProductsFromIndex(const QString &collectionId) const
{
    QList<ProductModel> out;
    if (!m_products)
        return out;
    for (const QString &id : m_products->collectionIndex().value(collectionId)) {
        if (auto product = m_products->find(id))
            out.append(*product);
    }
    return out;
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getCollectionProducts(QString collectionId, std::optional<QString> locationId)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    const QList<ProductModel> local = collectionProductsFromIndex(collectionId);
    if (!local.isEmpty())
        co_return local;

    if (isOnline()) {
        bool failed = false;
        QList<ProductModel> fetched;
        try {
            auto api = m_api;
            auto request = api->getCollectionProducts(collectionId, locationId);
            const Json answer = co_await std::move(request);
            fetched = productRepoListOfData(json::member(answer, "data"));
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            if (!fetched.isEmpty())
                co_await mergeIntoProductsCache(fetched);
            co_return fetched;
        }
    }
    auto cached = getCollectionProductsFromCache(collectionId);
    co_return co_await std::move(cached);
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getCollectionProductsFromCache(QString collectionId)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    if (!m_products || m_products->isEmpty())
        co_return {};
    QStringList ids = m_products->collectionIndex().value(collectionId);
    if (ids.isEmpty())
        ids = m_cachedCollectionIndex.value(collectionId);
    if (ids.isEmpty()) {
        try {
            auto database = m_database;
            auto read = database->cacheDao().get(cache_keys::collectionProducts(collectionId));
            const std::optional<QString> text = co_await std::move(read);
            if (text) {
                const Json parsed = json::parse(*text);
                if (parsed.is_array()) {
                    QStringList read_ids;
                    for (const Json &id : parsed) {
                        if (!id.is_string())
                            throw FormatException(QStringLiteral("Collection ids not texts"));
                        read_ids << json::toQString(id);
                    }
                    ids = read_ids;
                    m_cachedCollectionIndex.insert(collectionId, ids);
                }
            }
        } catch (...) {
            ids.clear();
        }
    }
    // A collection nobody knows has no products here: never the whole catalogue instead.
    if (ids.isEmpty() || !m_products)
        co_return {};
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<ProductModel> out;
    for (const ProductModel &product : m_products->products()) {
        if (wanted.contains(product.id()))
            out.append(product);
    }
    co_return out;
}

QCoro::Task<QStringList> ProductRepository::getProductTypes()
{
    auto api = m_api;
    auto request = api->getProductTypes();
    co_return co_await std::move(request);
}

QCoro::Task<QStringList> ProductRepository::getTags()
{
    auto api = m_api;
    auto request = api->getTags();
    co_return co_await std::move(request);
}

// ---- search and scan

QCoro::Task<QList<ProductModel>>
ProductRepository::searchProducts(QString query, std::optional<QString> locationId, QString status)
{
    auto self = shared_from_this();
    if (query.isEmpty())
        co_return m_products ? m_products->products() : QList<ProductModel>();
    if (!isOnline()) {
        auto local = searchProductsLocal(query, status);
        co_return co_await std::move(local);
    }
    bool failed = false;
    QList<ProductModel> found;
    try {
        auto api = m_api;
        Json answer;
        if (status == kProductRepoActive) {
            auto request = api->searchProducts(locationId, query);
            answer = co_await std::move(request);
        } else {
            auto request =
                api->getProducts(locationId, kStatusSearchPageSize, status, false, 1, query);
            answer = co_await std::move(request);
        }
        const Json &data = json::member(answer, "data");
        if (data.is_array())
            found = productRepoListOfData(data);
        else if (data.is_object())
            found = productRepoListOfData(json::member(data, "products"));
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto local = searchProductsLocal(query, status);
        co_return co_await std::move(local);
    }
    if (!found.isEmpty())
        co_await mergeIntoProductsCache(found);
    co_return found;
}

QCoro::Task<QList<ProductModel>> ProductRepository::searchProductsLocal(QString query,
                                                                        QString status)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    if (!m_products || m_products->isEmpty())
        co_return {};
    co_return m_products->search(query, status, kLocalSearchLimit);
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getProductsForLocation(QString locationId, std::optional<QString> search)
{
    if (!isOnline())
        throw ProductLookupUnavailableException();
    auto api = m_api;
    auto request = api->getProducts(locationId, kLocationSearchPageSize, kProductRepoActive, false,
                                    1, hasText(search) ? search : std::nullopt);
    const Json answer = co_await std::move(request);
    const Json &data = json::member(answer, "data");
    if (!data.is_array())
        throw FormatException(QStringLiteral("Products answer without a list"));
    co_return productRepoListOfData(data);
}

std::optional<BarcodeLookupResult> ProductRepository::lookupLocally(const QString &code) const
{
    if (!m_products || m_products->isEmpty())
        return std::nullopt;
    if (auto byCode = m_products->lookupBarcodeOrSku(code))
        return byCode;
    return m_products->lookupPluBarcodeOrSku(code);
}

QCoro::Task<ProductRepository::ServerLookupAnswer>
ProductRepository::askServerForCode(QString code, CancelToken cancel)
{
    // Runs on by itself once the scan has gone on without it, so it holds what it uses.
    const CodeLookup lookup = m_codeLookup;
    ServerLookupAnswer answer;
    try {
        auto request = lookup(code, cancel);
        const Json body = co_await std::move(request);
        const Json &data = json::member(body, "data");
        if (data.is_object()) {
            answer.result = BarcodeLookupResult::fromJson(data);
            answer.outcome = ServerLookup::Found;
        } else if (data.is_null()) {
            answer.outcome = ServerLookup::NotKnown;
        }
    } catch (const RequestFailure &failure) {
        if (failure.response() && failure.response()->statusCode == 404)
            answer.outcome = ServerLookup::NotKnown;
    } catch (...) {
        answer.outcome = ServerLookup::Failed;
    }
    co_return answer;
}

QCoro::Task<std::optional<BarcodeLookupResult>>
ProductRepository::lookupProductForScan(QString code)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    const std::optional<BarcodeLookupResult> local = lookupLocally(code);

    bool askServer = isOnline();
    if (askServer) {
        // A code that cannot be one path segment ("", ".", "..") is the device's to answer.
        try {
            (void)ApiConstants::productLookup(code);
        } catch (const InvalidPathArgument &) {
            askServer = false;
        }
    }
    if (!askServer)
        co_return local;

    CancelToken cancel;
    const std::chrono::milliseconds limit =
        local ? kScanWaitWithLocalMatch : kScanWaitWithoutLocalMatch;
    auto waited = firstWithin(m_clock, limit, askServerForCode(code, cancel),
                              QStringLiteral("[ProductRepository] scan lookup"));
    const std::optional<ServerLookupAnswer> answer = co_await std::move(waited);
    if (!answer) {
        // Out of time: the request is abandoned, and counts as a failed server.
        cancel.cancel();
        if (local)
            co_return local;
        throw ProductLookupUnavailableException();
    }
    if (answer->outcome == ServerLookup::Found)
        co_return answer->result;
    // Memory may have moved on while the server was asked.
    const std::optional<BarcodeLookupResult> now = lookupLocally(code);
    if (now)
        co_return now;
    if (answer->outcome == ServerLookup::Failed)
        throw ProductLookupUnavailableException();
    co_return std::nullopt;
}

// ---- writes

Json ProductRepository::stripNulls(const Json &map)
{
    Json out = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().is_null() || (it.value().is_array() && it.value().empty()))
            continue;
        out[it.key()] = it.value();
    }
    return out;
}

QCoro::Task<> ProductRepository::afterProductWrite(ProductModel product)
{
    auto self = shared_from_this();
    const QList<ProductModel> one{product};
    co_await mergeIntoProductsCache(one);
    expireProductsWindow();
}

QCoro::Task<> ProductRepository::afterVariantWrite(QString productId, VariantModel variant)
{
    auto self = shared_from_this();
    co_await ensureProductsLoaded();
    const std::optional<ProductModel> held =
        m_products ? m_products->find(productId) : std::nullopt;
    if (held) {
        QList<VariantModel> variants = held->variants();
        bool replaced = false;
        for (VariantModel &existing : variants) {
            if (existing.id() == variant.id()) {
                existing = variant;
                replaced = true;
            }
        }
        if (!replaced)
            variants.append(variant);
        const QList<ProductModel> one{held->copyWith({.variants = variants})};
        co_await mergeIntoProductsCache(one);
    }
    expireProductsWindow();
}

QCoro::Task<ProductModel> ProductRepository::readBackProduct(QString productId, Json answer,
                                                             QString operation)
{
    // An answer that holds the product is used; one without it (no body, or only a message)
    // means reading the product again.
    const Json &data = json::member(answer, "data");
    if (data.is_object() && (data.contains("id") || data.contains("title")))
        co_return ProductModel::fromJson(data);
    auto api = m_api;
    auto request = api->getProduct(productId);
    const Json again = co_await std::move(request);
    const Json &fresh = json::member(again, "data");
    if (!fresh.is_object())
        throw std::logic_error((QStringLiteral("Product ") + productId +
                                QStringLiteral(" not found after ") + operation)
                                   .toStdString());
    co_return ProductModel::fromJson(fresh);
}

QCoro::Task<ProductModel> ProductRepository::createProduct(CreateProductRequest request,
                                                           QList<ProductUploadFile> images,
                                                           ProductApi::VariantImages variantImages)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = stripNulls(request.toJson());
    Json answer;
    if (!images.isEmpty() || !variantImages.isEmpty()) {
        auto send = api->createProductMultipart(body, images, variantImages);
        answer = co_await std::move(send);
    } else {
        auto send = api->createProduct(body);
        answer = co_await std::move(send);
    }
    const ProductModel product = ProductModel::fromJson(productRepoObjectData(answer));
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<ProductModel> ProductRepository::updateProduct(QString productId,
                                                           UpdateProductRequest request)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->updateProduct(productId, stripNulls(request.toJson()));
    const Json answer = co_await std::move(send);
    const ProductModel product = ProductModel::fromJson(productRepoObjectData(answer));
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<> ProductRepository::deleteProduct(QString productId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteProduct(productId);
    co_await std::move(send);
    co_await ensureProductsLoaded();
    if (m_products && m_products->remove(productId)) {
        ++m_productsVersion;
        co_await saveProductsToLocalCache();
    }
    expireProductsWindow();
}

QCoro::Task<ProductModel> ProductRepository::publishProduct(QString productId,
                                                            std::optional<QDateTime> publishAt)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->publishProduct(productId, publishAt);
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("publishProduct"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<ProductModel> ProductRepository::unpublishProduct(QString productId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->unpublishProduct(productId);
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("unpublishProduct"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

QCoro::Task<VariantModel> ProductRepository::addVariant(QString productId,
                                                        AddVariantRequest request,
                                                        std::optional<ProductUploadFile> image)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = stripNulls(request.toJson());
    Json answer;
    if (image) {
        auto send = api->addVariantMultipart(productId, body, *image);
        answer = co_await std::move(send);
    } else {
        auto send = api->addVariant(productId, body);
        answer = co_await std::move(send);
    }
    const VariantModel variant = VariantModel::fromJson(productRepoObjectData(answer));
    co_await afterVariantWrite(productId, variant);
    co_return variant;
}

QCoro::Task<VariantModel> ProductRepository::updateVariant(QString productId, QString variantId,
                                                           UpdateVariantRequest request,
                                                           std::optional<ProductUploadFile> image)
{
    auto self = shared_from_this();
    auto api = m_api;
    const Json body = stripNulls(request.toJson());
    Json answer;
    if (image) {
        auto send = api->updateVariantMultipart(productId, variantId, body, *image);
        answer = co_await std::move(send);
    } else {
        auto send = api->updateVariant(productId, variantId, body);
        answer = co_await std::move(send);
    }
    const VariantModel variant = VariantModel::fromJson(productRepoObjectData(answer));
    co_await afterVariantWrite(productId, variant);
    co_return variant;
}

QCoro::Task<> ProductRepository::deleteVariant(QString productId, QString variantId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteVariant(productId, variantId);
    co_await std::move(send);
    co_await ensureProductsLoaded();
    const std::optional<ProductModel> held =
        m_products ? m_products->find(productId) : std::nullopt;
    if (held) {
        QList<VariantModel> variants = held->variants();
        variants.removeIf([&](const VariantModel &v) { return v.id() == variantId; });
        const QList<ProductModel> one{held->copyWith({.variants = variants})};
        co_await mergeIntoProductsCache(one);
    }
    expireProductsWindow();
}

QCoro::Task<> ProductRepository::uploadImages(QString productId, QList<ProductUploadFile> files)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->uploadImages(productId, files);
    co_await std::move(send);
    expireProductsWindow();
}

QCoro::Task<> ProductRepository::reorderImages(QString productId, QStringList imageIds)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->reorderImages(productId, imageIds);
    co_await std::move(send);
    expireProductsWindow();
}

QCoro::Task<> ProductRepository::deleteImage(QString productId, QString imageId)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->deleteImage(productId, imageId);
    co_await std::move(send);
    expireProductsWindow();
}

QCoro::Task<ProductModel> ProductRepository::setOptions(QString productId,
                                                        SetProductOptionsRequest request)
{
    auto self = shared_from_this();
    auto api = m_api;
    auto send = api->setOptions(productId, request.toJson());
    const Json answer = co_await std::move(send);
    auto read = readBackProduct(productId, answer, QStringLiteral("setOptions"));
    const ProductModel product = co_await std::move(read);
    co_await afterProductWrite(product);
    co_return product;
}

// ---- clearing

QCoro::Task<> ProductRepository::clearCache()
{
    auto self = shared_from_this();
    m_products.reset();
    m_collections.reset();
    m_productsFetchedAt.reset();
    m_collectionsFetchedAt.reset();
    m_cachedCollectionIndex.clear();
    ++m_clearEpoch;
    // Behind any save already queued, so nothing written before the clear outlives it.
    auto database = m_database;
    auto removal = m_cacheWrites.run([database]() { return removeLocalCopies(database); });
    co_await std::move(removal);
}

QCoro::Task<> ProductRepository::removeLocalCopies(std::shared_ptr<AppDatabase> database)
{
    try {
        auto remove = database->run([](SqliteConnection &connection) {
            CacheDao::remove(connection, cache_keys::productsAll);
            CacheDao::remove(connection, cache_keys::collections);
            CacheDao::removeByPrefix(connection, cache_keys::collectionProductsPrefix);
            CacheDao::remove(connection, cache_keys::productsLastSyncedAt);
            CacheDao::remove(connection, cache_keys::collectionsLastSyncedAt);
        });
        co_await std::move(remove);
    } catch (...) {
        // A failure ends the removals; the next clear tries again.
    }
}

void ProductRepository::clearProductsCache()
{
    m_products.reset();
    m_productsFetchedAt.reset();
}

} // namespace kelvra
