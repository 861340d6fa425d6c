#include "features/register/state/product_provider.h"

#include "data/repositories/product_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/first_frame.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/product_repository_provider.h"
#include "session/selected_location_notifier.h"

#include <QtCore/QSet>

#include <exception>

namespace kelvra {

namespace {

const QString kProductListActiveStatus = QStringLiteral("active");
const QString kProductListAllStatus = QStringLiteral("all");

bool productListHasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

bool productListPageIsFull(qsizetype pageLength)
{
    return pageLength >= ProductNotifier::kPageSize;
}

} // namespace

bool ProductListState::isFiltered() const
{
    return productListHasText(searchQuery) || productListHasText(selectedCollectionId);
}

ProductListState ProductListState::copyWith(const Changes &changes) const
{
    ProductListState next = *this;
    if (changes.products)
        next.products = *changes.products;
    if (changes.collections)
        next.collections = *changes.collections;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.currentPage)
        next.currentPage = *changes.currentPage;
    if (changes.hasMore)
        next.hasMore = *changes.hasMore;
    if (changes.isLoadingMore)
        next.isLoadingMore = *changes.isLoadingMore;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.clearCollection)
        next.selectedCollectionId.reset();
    else if (changes.selectedCollectionId)
        next.selectedCollectionId = changes.selectedCollectionId;
    if (changes.clearSearch)
        next.searchQuery.reset();
    else if (changes.searchQuery)
        next.searchQuery = changes.searchQuery;
    return next;
}

ProductNotifier::ProductNotifier(std::shared_ptr<ProductRepository> repository,
                                 std::optional<QString> locationId, QString statusFilter)
    : Notifier<ProductListState>(ProductListState{})
    , m_repository(std::move(repository))
    , m_locationId(std::move(locationId))
    , m_statusFilter(std::move(statusFilter))
{
    m_tasks.start(loadInitialData(), QStringLiteral("[ProductNotifier] first load"));
}

ProductNotifier::~ProductNotifier()
{
    m_tasks.end();
}

void ProductNotifier::fail(const LatestLoad::Ticket &ticket, std::exception_ptr failure,
                           bool pageLoad)
{
    if (!m_loads.isLatest(ticket))
        return;
    if (pageLoad)
        setState(state().copyWith({.error = describe(failure), .isLoadingMore = false}));
    else
        setState(state().copyWith({.isLoading = false, .error = describe(failure)}));
}

QCoro::Task<> ProductNotifier::loadInitialData()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    const std::uint64_t editsBefore = m_edits.mark();
    setState(state().copyWith({.isLoading = true, .clearError = true}));
    // A large catalogue's first read shares no cores with the window's first frame.
    co_await afterFirstFrame();
    if (!life)
        co_return;

    auto repository = m_repository;
    // Both asked at once; each awaited, so neither is left behind.
    auto pageTask = repository->getActiveProductsPage(m_locationId, 1, m_statusFilter);
    auto collectionsTask = repository->getCollections(false);
    QList<ProductModel> page;
    QList<CollectionModel> collections;
    std::exception_ptr pageFailure;
    std::exception_ptr collectionsFailure;
    try {
        page = co_await std::move(pageTask);
    } catch (...) {
        pageFailure = std::current_exception();
    }
    try {
        collections = co_await std::move(collectionsTask);
    } catch (...) {
        collectionsFailure = std::current_exception();
    }
    if (!life)
        co_return;
    if (!m_loads.isLatest(ticket)) {
        // Overtaken: only chips that were never filled take what came.
        if (!collectionsFailure && state().collections.isEmpty())
            setState(state().copyWith({.collections = collections}));
        co_return;
    }
    if (pageFailure || collectionsFailure) {
        fail(ticket, pageFailure ? pageFailure : collectionsFailure);
        co_return;
    }
    const bool pageFull = productListPageIsFull(page.size());
    m_edits.layOver(editsBefore, page, true);
    m_edits.clear();
    setState(state().copyWith({.products = page,
                               .collections = collections,
                               .isLoading = false,
                               .currentPage = 1,
                               .hasMore = pageFull,
                               .isLoadingMore = false}));
}

QCoro::Task<> ProductNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    const std::uint64_t editsBefore = m_edits.mark();
    // The products shown stay until the fresh ones are in hand.
    setState(state().copyWith({.isLoading = true,
                               .currentPage = 1,
                               .hasMore = false,
                               .isLoadingMore = false,
                               .clearError = true}));

    auto repository = m_repository;
    const std::optional<QString> locationId = m_locationId;
    const QString status = m_statusFilter;
    QList<ProductModel> page;
    QList<CollectionModel> collections;
    try {
        // The repository's refresh is staged: memory and the device's copy are replaced only
        // by what arrives, never emptied first.
        auto productsTask = repository->refreshProducts(locationId);
        auto collectionsTask = repository->refreshCollections();
        std::exception_ptr first;
        try {
            co_await std::move(productsTask);
        } catch (...) {
            first = std::current_exception();
        }
        try {
            co_await std::move(collectionsTask);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
        if (first)
            std::rethrow_exception(first);
        auto pageTask = repository->getActiveProductsPage(locationId, 1, status);
        page = co_await std::move(pageTask);
        auto chipsTask = repository->getCollections(false);
        collections = co_await std::move(chipsTask);
    } catch (...) {
        if (life)
            fail(ticket, std::current_exception());
        co_return;
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    const bool pageFull = productListPageIsFull(page.size());
    m_edits.layOver(editsBefore, page, true);
    m_edits.clear();
    setState(state().copyWith({.products = page,
                               .collections = collections,
                               .isLoading = false,
                               .currentPage = 1,
                               .hasMore = pageFull,
                               .isLoadingMore = false,
                               .clearCollection = true,
                               .clearSearch = true}));
}

void ProductNotifier::setLocation(std::optional<QString> locationId)
{
    if (locationId == m_locationId)
        return;
    m_locationId = std::move(locationId);
    m_tasks.start(refresh(), QStringLiteral("[ProductNotifier] location refresh"));
}

void ProductNotifier::prepareSearch(const QString &text)
{
    m_loads.begin();
    setState(state().copyWith({.products = QList<ProductModel>(),
                               .isLoading = true,
                               .searchQuery = text,
                               .hasMore = false,
                               .isLoadingMore = false,
                               .clearError = true,
                               .clearCollection = true}));
}

QCoro::Task<> ProductNotifier::search(QString text)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    if (text.isEmpty()) {
        setState(state().copyWith({.clearSearch = true}));
        auto reload = loadInitialData();
        co_await std::move(reload);
        co_return;
    }
    setState(state().copyWith({.products = QList<ProductModel>(),
                               .isLoading = true,
                               .searchQuery = text,
                               .clearError = true,
                               .clearCollection = true}));
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    QList<ProductModel> found;
    try {
        auto task = repository->searchProducts(text, m_locationId, m_statusFilter);
        found = co_await std::move(task);
    } catch (...) {
        if (life)
            fail(ticket, std::current_exception());
        co_return;
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    m_edits.layOver(editsBefore, found, false);
    m_edits.clear();
    setState(state().copyWith(
        {.products = found, .isLoading = false, .hasMore = false, .isLoadingMore = false}));
}

QCoro::Task<> ProductNotifier::loadMore()
{
    const ProductListState &current = state();
    if (current.isLoadingMore || !current.hasMore || current.isFiltered())
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const int pageNumber = current.currentPage + 1;
    const std::uint64_t editsBefore = m_edits.mark();
    setState(state().copyWith({.isLoadingMore = true}));

    auto repository = m_repository;
    QList<ProductModel> page;
    try {
        auto task = repository->getActiveProductsPage(m_locationId, pageNumber, m_statusFilter);
        page = co_await std::move(task);
    } catch (...) {
        if (life)
            fail(ticket, std::current_exception(), true);
        co_return;
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    // hasMore follows the page as it came, before repeats were skipped.
    const bool pageFull = productListPageIsFull(page.size());
    // Products saved meanwhile are listed already; one removed meanwhile stays out.
    m_edits.layOver(editsBefore, page, false);
    PagedRows<ProductModel> products = m_pages.join(state().products, page);
    setState(state().copyWith({.products = std::move(products),
                               .currentPage = pageNumber,
                               .hasMore = pageFull,
                               .isLoadingMore = false}));
}

QCoro::Task<> ProductNotifier::filterByCollection(std::optional<QString> collectionId)
{
    if (!productListHasText(collectionId)) {
        setState(state().copyWith({.clearCollection = true, .clearSearch = true}));
        auto reload = loadInitialData();
        co_await std::move(reload);
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    // The products shown stay until the collection's arrive.
    setState(state().copyWith({.isLoading = true,
                               .selectedCollectionId = collectionId,
                               .clearError = true,
                               .clearSearch = true}));
    const std::uint64_t editsBefore = m_edits.mark();
    auto repository = m_repository;
    QList<ProductModel> products;
    try {
        auto task = repository->getCollectionProducts(*collectionId, m_locationId);
        products = co_await std::move(task);
    } catch (...) {
        if (life)
            fail(ticket, std::current_exception());
        co_return;
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    m_edits.layOver(editsBefore, products, false);
    m_edits.clear();
    setState(state().copyWith(
        {.products = products, .isLoading = false, .hasMore = false, .isLoadingMore = false}));
}

PagedRows<ProductModel> ProductPageJoiner::join(const PagedRows<ProductModel> &listed,
                                                const QList<ProductModel> &page)
{
    if (!listed.extends(m_indexed)) {
        m_indexed = PagedRows<ProductModel>();
        m_ids.clear();
    }
    if (m_indexed.size() < listed.size()) {
        m_ids.reserve(listed.size() + page.size());
        // Only the rows past the ones indexed.
        for (qsizetype row = m_indexed.size(); row < listed.size(); ++row)
            m_ids.insert(listed.at(row).id());
    }
    QList<ProductModel> unlisted;
    unlisted.reserve(page.size());
    for (const ProductModel &product : page) {
        if (m_ids.contains(product.id()))
            continue;
        m_ids.insert(product.id());
        unlisted.append(product);
    }
    PagedRows<ProductModel> joined = listed;
    joined.append(std::move(unlisted));
    m_indexed = joined;
    return joined;
}

void ProductPageJoiner::clear()
{
    m_indexed = PagedRows<ProductModel>();
    m_ids.clear();
}

void ProductNotifier::upsertProduct(const ProductModel &product)
{
    m_edits.saved(product);
    QList<ProductModel> products = state().products.toList();
    EditsSinceRead<ProductModel>::place(products, product, true);
    setState(state().copyWith({.products = products}));
}

void ProductNotifier::removeProduct(const QString &productId)
{
    m_edits.removed(productId);
    QList<ProductModel> products = state().products.toList();
    if (products.removeIf([&](const ProductModel &listed) { return listed.id() == productId; }) ==
        0)
        return;
    setState(state().copyWith({.products = products}));
}

namespace {

// Both holders: a new repository makes a new holder; the location is read once, then
// followed.
std::shared_ptr<ProductNotifier> makeProductNotifier(Ref &ref, const QString &status)
{
    auto notifier = std::make_shared<ProductNotifier>(ref.watch(productRepositoryProvider),
                                                      ref.read(selectedLocationIdProvider), status);
    std::weak_ptr<ProductNotifier> weak = notifier;
    ref.listen(selectedLocationIdProvider,
               [weak](const std::optional<QString> *previous, const std::optional<QString> &next) {
                   if (previous && *previous == next)
                       return;
                   if (auto holder = weak.lock())
                       holder->setLocation(next);
               });
    return notifier;
}

} // namespace

const NotifierProvider<ProductNotifier>
    productProvider([](Ref &ref) { return makeProductNotifier(ref, kProductListActiveStatus); },
                    ProviderOptions{QStringLiteral("productProvider"), false,
                                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

const NotifierProvider<ProductNotifier>
    adminProductProvider([](Ref &ref) { return makeProductNotifier(ref, kProductListAllStatus); },
                         ProviderOptions{QStringLiteral("adminProductProvider"), true,
                                         QStringList{QString::fromLatin1(kStoreScopedTag)}});

const Provider<PagedRows<ProductModel>> productsProvider(
    [](Ref &ref) {
        return ref.watchSelect(productProvider,
                               [](const ProductListState &state) { return state.products; });
    },
    ProviderOptions{QStringLiteral("productsProvider")});

const Provider<QList<CollectionModel>> collectionsProvider(
    [](Ref &ref) {
        return ref.watchSelect(productProvider,
                               [](const ProductListState &state) { return state.collections; });
    },
    ProviderOptions{QStringLiteral("collectionsProvider")});

const Provider<std::optional<QString>> selectedCollectionProvider(
    [](Ref &ref) {
        return ref.watchSelect(productProvider, [](const ProductListState &state) {
            return state.selectedCollectionId;
        });
    },
    ProviderOptions{QStringLiteral("selectedCollectionProvider")});

} // namespace kelvra
