#include "data/repositories/product_repository.h"

#include "data/api/http_connection.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/product_codec.h"
#include "data/models/product_listing_page.h"
#include "data/repositories/local_product_index.h"
#include "data/repositories/product_lookup_unavailable_exception.h"
#include "data/repositories/product_writes.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/freed_memory.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcProductRepository, "kelvra.ProductRepository")

namespace kelvra {

namespace {

const QString kProductRepoActive = QStringLiteral("active");

// At most this many of the ids left out of a download are named in its log line.
constexpr qsizetype kProductPreloadLoggedLeftOut = 20;

struct ProductPreloadPage {
    ReadableProducts read;
    // The page's text, when it was read without decoding its products: `read` then holds
    // none of them until the ones not held as sent are decoded (productPreloadDecodeChanged).
    std::shared_ptr<const ProductListingPage> text;
    // The ids of the page's products the device holds as sent, left undecoded, their
    // positions in memory, and memory's layout when those were read.
    QStringList held;
    std::vector<qsizetype> heldAt;
    ProductCatalogue::Layout heldLayout;
    std::int64_t lastPage = 1;
    bool lastPageKnown = false;
    bool isList = false;
};

// The page's "meta" as the listing reads it: a last page that is not an integer is refused.
void productPreloadReadMeta(const Json &meta, ProductPreloadPage &out)
{
    const Json &last = json::member(meta, "last_page");
    if (last.is_null())
        return;
    if (!last.is_number_integer())
        throw FormatException(QStringLiteral("last_page is not an integer"));
    out.lastPage = last.get<std::int64_t>();
    out.lastPageKnown = true;
}

ProductPreloadPage productPreloadRead(const HttpResponse &response)
{
    // What the decoding of a JSON answer refuses is refused here too: another content type,
    // a body past an answer's size.
    const QByteArray type = response.headers.value("content-type").toLower();
    if (!type.contains("application/json") && !type.contains("+json"))
        throw FormatException(QStringLiteral("The server sent no product answer body."));
    if (response.bytes.size() > HttpConnection::kAnswerBodyLimit)
        throw FormatException(QStringLiteral("The product answer is too large."));
    ProductPreloadPage out;
    if (std::optional<ProductListingPage> page = productListingPageOf(response.bytes)) {
        out.isList = true;
        out.read.listed = qsizetype(page->elements.size());
        productPreloadReadMeta(page->meta, out);
        out.text = std::make_shared<const ProductListingPage>(std::move(*page));
        return out;
    }
    // A page of another shape is read whole, as any answer is.
    const Json answer = json::parse(response.bytes);
    if (!answer.is_object())
        throw FormatException(QStringLiteral("The server sent no product answer body."));
    const Json &data = json::member(answer, "data");
    out.read = readableProductsOfAnswerList(data);
    out.isList = data.is_array();
    productPreloadReadMeta(json::member(answer, "meta"), out);
    return out;
}

QCoro::Task<ProductPreloadPage> productPreloadPageOnce(std::shared_ptr<ProductApi> api, int page)
{
    auto request = api->getProductsPageBytes(std::nullopt, ProductRepository::kPreloadPageSize,
                                             kProductRepoActive, page);
    HttpResponse response = co_await std::move(request);
    // The page's text is read, and a tree made of it destroyed, there too.
    auto read =
        runInThreadPool([response = std::move(response)] { return productPreloadRead(response); });
    co_return co_await std::move(read);
}

// A page of the full listing. One that fails (no answer, a server error, an answer of the
// wrong shape) is asked again a few times before the failure is raised: one bad moment of a
// long download would otherwise leave every page after it unread.
QCoro::Task<ProductPreloadPage> productPreloadPageTried(std::shared_ptr<ProductApi> api, int page)
{
    for (int attempt = 1;; ++attempt) {
        std::exception_ptr failure;
        try {
            co_return co_await productPreloadPageOnce(api, page);
        } catch (...) {
            failure = std::current_exception();
        }
        if (attempt >= ProductRepository::kPreloadPageTries)
            std::rethrow_exception(failure);
        qCInfo(lcProductRepository).noquote()
            << QStringLiteral("Catalogue page %1 failed; asking again").arg(page);
    }
}

// The page with the products the device does not hold as this very answer decoded, and the ids
// of those it does. Part of the page's own task, so a page is decoded while the one before it
// merges.
QCoro::Task<ProductPreloadPage> productPreloadPage(std::shared_ptr<ProductApi> api,
                                                   std::shared_ptr<LocalProductIndex> index,
                                                   int page)
{
    ProductPreloadPage fetched = co_await productPreloadPageTried(std::move(api), page);
    if (!fetched.text)
        co_return fetched;
    co_await index->ensureLoaded();
    std::vector<std::size_t> changed;
    const std::vector<ProductListingPage::Element> &elements = fetched.text->elements;
    fetched.heldAt.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const qsizetype at = elements[i].id.isEmpty()
                                 ? -1
                                 : index->positionOfAnswer(elements[i].id, elements[i].digest);
        if (at >= 0) {
            fetched.held.append(elements[i].id);
            fetched.heldAt.push_back(at);
        } else {
            changed.push_back(i);
        }
    }
    fetched.heldLayout = index->layout();
    if (!changed.empty()) {
        auto decode = runInThreadPool(
            [text = fetched.text, changed] { return readableProductsOfPage(*text, changed); });
        fetched.read = co_await std::move(decode);
    }
    fetched.text.reset();
    co_return fetched;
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
                                     Clock &clock, CodeLookup codeLookup,
                                     std::optional<QString> catalogueOwner)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
    , m_index(std::make_shared<LocalProductIndex>(m_database, clock, std::move(catalogueOwner)))
    , m_scan(std::make_shared<ProductScanLookup>(m_api, m_index, m_isOnline, clock,
                                                 std::move(codeLookup)))
    , m_writes(std::make_shared<ProductWrites>(m_api, m_index))
{}

ProductRepository::CodeLookup
ProductRepository::cancellableCodeLookup(std::shared_ptr<ApiClient> client)
{
    return ProductScanLookup::cancellableCodeLookup(std::move(client));
}

ProductRepository::~ProductRepository() = default;

bool ProductRepository::isOnline() const
{
    return m_isOnline && m_isOnline();
}

void ProductRepository::scopeToLocation(const std::optional<QString> &locationId)
{
    if (locationId == m_locationId)
        return;
    // The copy is not kept per location and holds what memory holds, so a reload would bring
    // back the same catalogue: memory stays, only its freshness goes.
    m_index->expire();
    m_locationId = locationId;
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
    if (!forceRefresh && !inStock && !hasText(search) && page == 1 && m_index->isLoaded() &&
        m_index->mergedWithin(kProductsFreshFor))
        co_return m_index->pageWithStatus(kProductRepoActive, 0, perPage);

    bool failed = false;
    QList<ProductModel> fetched;
    try {
        auto api = m_api;
        auto request = api->getProducts(locationId, perPage, kProductRepoActive, inStock, page,
                                        hasText(search) ? search : std::nullopt);
        const Json answer = co_await std::move(request);
        fetched = productsOfAnswerList(json::member(answer, "data"));
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto local = getProductsFromCache(page, perPage, search);
        co_return co_await std::move(local);
    }
    if (!fetched.isEmpty())
        co_await m_index->merge(fetched);
    co_return fetched;
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getProductsFromCache(int page, int perPage, std::optional<QString> search)
{
    auto self = shared_from_this();
    const qsizetype from = qsizetype(page - 1) * perPage;
    if (!hasText(search)) {
        // The copy answers while memory is still being filled.
        auto local = m_index->pageWithStatusAnyForm(kProductRepoActive, from, perPage);
        co_return co_await std::move(local);
    }
    co_await m_index->ensureLoaded();
    if (m_index->isEmpty())
        co_return {};
    auto searching = m_index->searchOffThread(*search, kProductRepoActive, from + perPage);
    const QList<ProductModel> ranked = co_await std::move(searching);
    co_return productRepoSlice(ranked, from, perPage);
}

QCoro::Task<QList<ProductModel>>
ProductRepository::getActiveProductsPage(std::optional<QString> locationId, int page,
                                         QString status)
{
    auto self = shared_from_this();
    scopeToLocation(locationId);
    m_index->startLoading();

    const auto ask = [self, locationId, page, status]() -> QCoro::Task<QList<ProductModel>> {
        auto api = self->m_api;
        auto request =
            api->getProducts(locationId, kStatusPageSize, status, false, page, std::nullopt);
        const Json answer = co_await std::move(request);
        co_return productsOfAnswerList(json::member(answer, "data"));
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
                co_await m_index->merge(fetched);
            co_return fetched;
        }
    }
    bool none = false;
    if (isOnline()) {
        auto held = m_index->holdsNothing();
        none = co_await std::move(held);
    }
    if (none && isOnline()) {
        QList<ProductModel> fetched;
        try {
            fetched = co_await ask();
        } catch (...) {
            fetched.clear();
        }
        if (!fetched.isEmpty()) {
            co_await m_index->merge(fetched);
            co_return fetched;
        }
    }
    auto local = m_index->pageWithStatusAnyForm(status, qsizetype(page - 1) * kStatusPageSize,
                                                kStatusPageSize);
    co_return co_await std::move(local);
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

QCoro::Task<CatalogueListingOutcome> ProductRepository::preloadProducts()
{
    auto self = shared_from_this();
    CatalogueListingOutcome outcome;
    if (!isOnline())
        co_return outcome;
    if (m_locationId) {
        m_index->expire();
        m_locationId.reset();
    }
    // One page in flight while the one before it merges: the next request leaves as soon as
    // the page before it says there is one, and its answer is read on the thread pool.
    std::optional<QCoro::Task<ProductPreloadPage>> next = productPreloadPage(m_api, m_index, 1);
    // What the device held as active before the listing's first page came in (read while that
    // page is on its way): those the server no longer lists go once the whole listing is in.
    co_await m_index->ensureLoaded();
    const ProductCatalogue::Layout layout = m_index->layout();
    auto gathering = m_index->placedWithStatusOffThread(kProductRepoActive);
    const ProductCatalogue::Placed heldActive = co_await std::move(gathering);
    std::optional<QCoro::Task<>> saving;
    // The products listed: those held as their answer by their places in memory (no set of a
    // million ids to fill and ask again), the rest by id. A page read while memory had the
    // layout the active ones were gathered in (taken as the gathering began) is marked by
    // places; one read after a removal moved them goes into the set by id.
    std::vector<bool> listedAt(
        heldActive.positions.empty() ? 0 : std::size_t(heldActive.positions.back()) + 1);
    QSet<QString> listed;
    // Known whole only when the listing ended as the server said it would: an empty page, or
    // the last page its pages named. A failure or a listing without pages proves nothing, nor
    // does one holding a product left out that has no id: that product may be one held.
    bool wholeListing = false;
    bool unnamedLeftOut = false;
    QStringList leftOut;
    for (int page = 1; next; ++page) {
        ProductPreloadPage fetched;
        bool failed = false;
        try {
            QCoro::Task<ProductPreloadPage> current = std::move(*next);
            next.reset();
            fetched = co_await std::move(current);
        } catch (...) {
            failed = true;
        }
        if (failed) {
            outcome.cutShort = true;
            qCWarning(lcProductRepository).noquote()
                << QStringLiteral("Catalogue download given up at page %1; the products held "
                                  "are kept")
                       .arg(page);
            break;
        }
        if (fetched.read.listed == 0) {
            wholeListing = fetched.isList;
            break;
        }
        // The next page is on its way while this one is read.
        if (page < fetched.lastPage)
            next = productPreloadPage(m_api, m_index, page + 1);
        else
            wholeListing = fetched.lastPageKnown;
        // A product held as this very answer is listed and costs nothing more.
        if (fetched.heldLayout == layout) {
            for (const qsizetype at : fetched.heldAt) {
                if (std::size_t(at) < listedAt.size())
                    listedAt[std::size_t(at)] = true;
            }
        } else {
            for (const QString &id : std::as_const(fetched.held))
                listed.insert(id);
        }
        // A product left out is still listed: its copy on the device, if any, stays as it was.
        outcome.unreadable += fetched.read.unreadable;
        unnamedLeftOut = unnamedLeftOut || fetched.read.unreadableWithoutId > 0;
        for (const QString &id : fetched.read.unreadableIds) {
            listed.insert(id);
            if (leftOut.size() < kProductPreloadLoggedLeftOut)
                leftOut.append(id);
        }
        for (const ProductModel &product : fetched.read.products)
            listed.insert(product.id());
        // The pages are stored as they come, while the next is on its way: a save writes the
        // products merged since the one before. Every few pages, not every page: each commit
        // appends every index page it touched to the write-ahead log again, so a first download
        // saved page by page wrote its catalogue nearly three times over.
        if (page == 1 && fetched.lastPageKnown) {
            // The server's page count is only a hint, and never room for more than a shop holds.
            const std::int64_t pages = std::clamp<std::int64_t>(fetched.lastPage, 1, 100'000);
            m_index->expectProducts(
                qsizetype(std::min<std::int64_t>(pages * fetched.read.listed, 2'000'000)));
        }
        if (!fetched.read.products.isEmpty())
            co_await m_index->merge(fetched.read.products, false,
                                    std::move(fetched.read.answerDigests));
        if (page % kPreloadPagesPerSave == 0 || !next) {
            if (saving)
                co_await std::move(*saving);
            saving = m_index->save(false);
        }
    }
    if (outcome.unreadable > 0)
        qCWarning(lcProductRepository).noquote()
            << QStringLiteral("%1 listed products could not be read and were left out: %2")
                   .arg(outcome.unreadable)
                   .arg(leftOut.join(QStringLiteral(", ")));
    if (saving)
        co_await std::move(*saving);
    // The collections the listing touched, each written once, however it ended.
    co_await m_index->save();
    // The pages were read and let go on the pool: what the allocator kept of them goes back.
    co_await runInThreadPool([] { giveBackFreedMemory(); });
    if (!outcome.cutShort)
        m_fullListingAt = m_clock.now();
    if (!wholeListing || unnamedLeftOut)
        co_return outcome;
    // Archived, drafted or deleted on the server: no longer sold from the device.
    auto compare =
        runInThreadPool([heldActive, listedAt = std::move(listedAt), listed = std::move(listed)] {
            QStringList out;
            for (qsizetype i = 0; i < heldActive.ids.size(); ++i) {
                const QString &id = heldActive.ids[i];
                if (!listedAt[std::size_t(heldActive.positions[std::size_t(i)])] &&
                    !listed.contains(id))
                    out.append(id);
            }
            return out;
        });
    const QStringList unlisted = co_await std::move(compare);
    if (!unlisted.isEmpty())
        co_await m_index->removeAll(unlisted);
    co_return outcome;
}

QCoro::Task<qsizetype> ProductRepository::getCachedProductCount()
{
    auto self = shared_from_this();
    auto count = m_index->count();
    co_return co_await std::move(count);
}

QCoro::Task<std::optional<ProductModel>> ProductRepository::getProduct(QString productId)
{
    auto self = shared_from_this();
    auto local = m_index->findAnyForm(productId);
    if (std::optional<ProductModel> held = co_await std::move(local))
        co_return held;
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
    co_await m_index->merge(one);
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
    try {
        auto database = m_database;
        auto write =
            database->cacheDao().set(cache_keys::collections, encodeCachedCollections(fetched));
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
        co_return decodeCachedCollections(*text);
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

QCoro::Task<QList<ProductModel>>
ProductRepository::getCollectionProducts(QString collectionId, std::optional<QString> locationId)
{
    auto self = shared_from_this();
    co_await m_index->ensureLoaded();
    const QList<ProductModel> local = m_index->collectionProducts(collectionId);
    if (!local.isEmpty())
        co_return local;

    if (isOnline()) {
        bool failed = false;
        QList<ProductModel> fetched;
        try {
            auto api = m_api;
            auto request = api->getCollectionProducts(collectionId, locationId);
            const Json answer = co_await std::move(request);
            fetched = productsOfAnswerList(json::member(answer, "data"));
        } catch (...) {
            failed = true;
        }
        if (!failed) {
            if (!fetched.isEmpty())
                co_await m_index->merge(fetched);
            co_return fetched;
        }
    }
    auto cached = m_index->cachedCollectionProducts(collectionId);
    co_return co_await std::move(cached);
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
    if (query.isEmpty()) {
        // Every product as a record: far too much work for the GUI thread at scale.
        auto all = m_index->allOffThread();
        co_return co_await std::move(all);
    }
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
            found = productsOfAnswerList(data);
        else if (data.is_object())
            found = productsOfAnswerList(json::member(data, "products"));
    } catch (...) {
        failed = true;
    }
    if (failed) {
        auto local = searchProductsLocal(query, status);
        co_return co_await std::move(local);
    }
    if (!found.isEmpty())
        co_await m_index->merge(found);
    co_return found;
}

QCoro::Task<QList<ProductModel>> ProductRepository::searchProductsLocal(QString query,
                                                                        QString status)
{
    auto self = shared_from_this();
    co_await m_index->ensureLoaded();
    auto search = m_index->searchOffThread(query, status, kLocalSearchLimit);
    co_return co_await std::move(search);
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
    co_return productsOfAnswerList(data);
}

// ---- scan and writes

QCoro::Task<std::optional<BarcodeLookupResult>>
ProductRepository::lookupProductForScan(QString code)
{
    return m_scan->lookup(std::move(code));
}

Json ProductRepository::stripNulls(const Json &map)
{
    return withoutNullMembers(map);
}

QCoro::Task<ProductModel> ProductRepository::createProduct(CreateProductRequest request,
                                                           QList<ProductUploadFile> images,
                                                           ProductApi::VariantImages variantImages,
                                                           QString idempotencyKey)
{
    return m_writes->createProduct(std::move(request), std::move(images), std::move(variantImages),
                                   std::move(idempotencyKey));
}

QCoro::Task<ProductModel> ProductRepository::updateProduct(QString productId,
                                                           UpdateProductRequest request)
{
    return m_writes->updateProduct(std::move(productId), std::move(request));
}

QCoro::Task<> ProductRepository::deleteProduct(QString productId)
{
    return m_writes->deleteProduct(std::move(productId));
}

QCoro::Task<ProductModel> ProductRepository::publishProduct(QString productId,
                                                            std::optional<QDateTime> publishAt)
{
    return m_writes->publishProduct(std::move(productId), std::move(publishAt));
}

QCoro::Task<ProductModel> ProductRepository::unpublishProduct(QString productId)
{
    return m_writes->unpublishProduct(std::move(productId));
}

QCoro::Task<VariantModel> ProductRepository::addVariant(QString productId,
                                                        AddVariantRequest request,
                                                        std::optional<ProductUploadFile> image)
{
    return m_writes->addVariant(std::move(productId), std::move(request), std::move(image));
}

QCoro::Task<VariantModel> ProductRepository::updateVariant(QString productId, QString variantId,
                                                           UpdateVariantRequest request,
                                                           std::optional<ProductUploadFile> image)
{
    return m_writes->updateVariant(std::move(productId), std::move(variantId), std::move(request),
                                   std::move(image));
}

QCoro::Task<> ProductRepository::deleteVariant(QString productId, QString variantId)
{
    return m_writes->deleteVariant(std::move(productId), std::move(variantId));
}

QCoro::Task<> ProductRepository::uploadImages(QString productId, QList<ProductUploadFile> files)
{
    return m_writes->uploadImages(std::move(productId), std::move(files));
}

QCoro::Task<> ProductRepository::reorderImages(QString productId, QStringList imageIds)
{
    return m_writes->reorderImages(std::move(productId), std::move(imageIds));
}

QCoro::Task<> ProductRepository::deleteImage(QString productId, QString imageId)
{
    return m_writes->deleteImage(std::move(productId), std::move(imageId));
}

QCoro::Task<ProductModel> ProductRepository::setOptions(QString productId,
                                                        SetProductOptionsRequest request)
{
    return m_writes->setOptions(std::move(productId), std::move(request));
}

// ---- clearing

QCoro::Task<> ProductRepository::clearCache()
{
    auto self = shared_from_this();
    m_collections.reset();
    m_collectionsFetchedAt.reset();
    m_fullListingAt.reset();
    co_await m_index->clear();
}

QCoro::Task<> ProductRepository::release()
{
    auto self = shared_from_this();
    m_collections.reset();
    m_collectionsFetchedAt.reset();
    m_fullListingAt.reset();
    co_await m_index->release();
}

QCoro::Task<> ProductRepository::removeLocalCopies(std::shared_ptr<AppDatabase> database)
{
    return LocalProductIndex::removeLocalCopies(std::move(database));
}

QCoro::Task<> ProductRepository::removeSessionCopies(std::shared_ptr<AppDatabase> database)
{
    return LocalProductIndex::removeSessionCopies(std::move(database));
}

void ProductRepository::clearProductsCache()
{
    m_index->dropMemory();
}

} // namespace kelvra
