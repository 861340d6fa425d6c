#include "features/products/state/collections_admin_provider.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/collections_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/all_or_first_failure.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/collections_repository_provider.h"
#include "session/session_context.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace kelvra {

using namespace Qt::StringLiterals;

CollectionsAdminNotifier::CollectionsAdminNotifier(
    std::shared_ptr<CollectionsRepository> repository, Clock *clock)
    : Notifier<CollectionsAdminState>(CollectionsAdminState{})
    , m_repository(std::move(repository))
    , m_clock(clock)
{}

QCoro::Task<> CollectionsAdminNotifier::refresh()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    CollectionsAdminState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const QString search = state().search;
    const std::optional<CollectionType> type = state().typeFilter;
    const auto repository = m_repository;
    std::optional<CollectionAdminPage> page;
    std::exception_ptr failure;
    try {
        page = co_await repository->list(
            search.isEmpty() ? std::nullopt : std::optional<QString>(search), type);
    } catch (...) {
        failure = std::current_exception();
    }
    // A later search, filter or refresh owns the list now.
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CollectionsAdminState done = state();
    done.isLoading = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.collections = std::move(page->items);
        done.lastLoadedAt = m_clock->now().toLocalTime();
    }
    setState(std::move(done));
}

void CollectionsAdminNotifier::startRefresh()
{
    m_tasks.start(refresh(), u"[Collections] Load"_s);
}

void CollectionsAdminNotifier::setSearch(QString search)
{
    if (search == state().search)
        return;
    CollectionsAdminState next = state();
    next.search = std::move(search);
    setState(std::move(next));
    startRefresh();
}

void CollectionsAdminNotifier::setTypeFilter(std::optional<CollectionType> type)
{
    CollectionsAdminState next = state();
    next.typeFilter = type;
    setState(std::move(next));
    startRefresh();
}

void CollectionsAdminNotifier::forget()
{
    m_loads.forget();
    setState(CollectionsAdminState{});
}

CollectionCrudController::CollectionCrudController(CollectionCrudSeam seam)
    : Notifier<CollectionCrudState>(CollectionCrudState{})
    , m_seam(std::move(seam))
{}

template<typename T>
QCoro::Task<T> CollectionCrudController::run(std::function<QCoro::Task<T>()> action)
{
    const LifeToken life = lifeToken();
    // Kept for the write's length: the controller may go while it runs.
    const CollectionCrudSeam seam = m_seam;
    setState({CollectionCrudStatus::loading, nullptr});
    try {
        if constexpr (std::is_void_v<T>) {
            co_await action();
            if (life)
                setState({CollectionCrudStatus::idle, nullptr});
            if (seam.refreshList)
                seam.refreshList();
            co_return;
        } else {
            T result = co_await action();
            if (life)
                setState({CollectionCrudStatus::idle, nullptr});
            if (seam.refreshList)
                seam.refreshList();
            co_return result;
        }
    } catch (...) {
        if (life)
            setState({CollectionCrudStatus::failed, std::current_exception()});
        throw;
    }
}

QCoro::Task<CollectionAdminModel> CollectionCrudController::create(CollectionAdminModel collection,
                                                                   bool published)
{
    auto repository = m_seam.repository();
    co_return co_await run<CollectionAdminModel>(
        [repository, collection = std::move(collection), published] {
            return repository->create(collection, published);
        });
}

QCoro::Task<CollectionAdminModel> CollectionCrudController::save(CollectionAdminModel collection,
                                                                 QString collectionId,
                                                                 bool published)
{
    auto repository = m_seam.repository();
    co_return co_await run<CollectionAdminModel>(
        [repository, collection = std::move(collection), id = std::move(collectionId), published] {
            return repository->update(collection, id, published);
        });
}

QCoro::Task<> CollectionCrudController::remove(QString collectionId)
{
    auto repository = m_seam.repository();
    co_await run<void>(
        [repository, id = std::move(collectionId)] { return repository->remove(id); });
}

QCoro::Task<> CollectionCrudController::restore(QString collectionId)
{
    auto repository = m_seam.repository();
    co_await run<void>(
        [repository, id = std::move(collectionId)] { return repository->restore(id); });
}

QCoro::Task<std::int64_t> CollectionCrudController::addProducts(QString collectionId,
                                                                QStringList productIds)
{
    auto repository = m_seam.repository();
    co_return co_await run<std::int64_t>(
        [repository, id = std::move(collectionId), ids = std::move(productIds)] {
            return repository->addProducts(id, ids);
        });
}

QCoro::Task<std::int64_t> CollectionCrudController::removeProducts(QString collectionId,
                                                                   QStringList productIds)
{
    auto repository = m_seam.repository();
    co_return co_await run<std::int64_t>(
        [repository, id = std::move(collectionId), ids = std::move(productIds)] {
            return repository->removeProducts(id, ids);
        });
}

QCoro::Task<std::int64_t> CollectionCrudController::sync(QString collectionId)
{
    auto repository = m_seam.repository();
    co_return co_await run<std::int64_t>(
        [repository, id = std::move(collectionId)] { return repository->sync(id); });
}

QCoro::Task<std::int64_t> CollectionCrudController::syncAll()
{
    auto repository = m_seam.repository();
    co_return co_await run<std::int64_t>([repository] { return repository->syncAll(); });
}

QCoro::Task<CollectionAdminModel>
CollectionCrudController::uploadImage(QString collectionId, QByteArray bytes,
                                      std::optional<QString> contentType, QString fileName)
{
    auto repository = m_seam.repository();
    co_return co_await run<CollectionAdminModel>(
        [repository, id = std::move(collectionId), bytes = std::move(bytes),
         contentType = std::move(contentType), fileName = std::move(fileName)] {
            return repository->uploadImage(id, bytes, contentType, fileName);
        });
}

QCoro::Task<CollectionAdminModel> CollectionCrudController::deleteImage(QString collectionId)
{
    auto repository = m_seam.repository();
    co_return co_await run<CollectionAdminModel>(
        [repository, id = std::move(collectionId)] { return repository->deleteImage(id); });
}

QCoro::Task<CollectionPreviewResult> CollectionCrudController::preview(bool disjunctive,
                                                                       QList<CollectionRule> rules)
{
    auto repository = m_seam.repository();
    co_return co_await repository->preview(disjunctive, std::move(rules));
}

QString collectionProductsHeader(const CollectionDetail &detail)
{
    const std::int64_t loaded = detail.products.size();
    const std::int64_t count = std::max(loaded, detail.collection.productsCount().value_or(0));
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" product") : QStringLiteral(" products"));
}

QString collectionTileSubtitle(const CollectionAdminModel &collection)
{
    const std::int64_t products = collection.productsCount().value_or(0);
    QStringList parts{QString::number(products) + (products == 1 ? QStringLiteral(" product")
                                                                 : QStringLiteral(" products")),
                      CollectionSortOrderX::label(collection.sortOrder())};
    const std::int64_t children = collection.childrenCount().value_or(0);
    if (children > 0)
        parts << QString::number(children) + (children == 1 ? QStringLiteral(" sub-collection")
                                                            : QStringLiteral(" sub-collections"));
    return parts.join(QStringLiteral(" · "));
}

namespace {

QStringList collectionsAdminStoreTags()
{
    return QStringList{QString::fromLatin1(kStoreScopedTag)};
}

} // namespace

const NotifierProvider<CollectionsAdminNotifier> collectionsAdminProvider(
    [](Ref &ref) {
        auto notifier = std::make_shared<CollectionsAdminNotifier>(
            ref.watch(collectionsRepositoryProvider), ref.read(clockProvider));
        notifier->startRefresh();
        return notifier;
    },
    ProviderOptions{u"collectionsAdminProvider"_s, false, collectionsAdminStoreTags()});

const Family<QString, FutureProvider<CollectionDetail>> collectionDetailProvider(
    [](Ref &ref, QString id) -> QCoro::Task<CollectionDetail> {
        auto repository = ref.watch(collectionsRepositoryProvider);
        // Both are asked at once.
        auto reading = repository->get(id);
        auto listing = repository->products(id);
        std::exception_ptr failure;
        std::optional<CollectionAdminModel> collection;
        QList<ProductModel> products;
        try {
            collection = co_await std::move(reading);
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            products = co_await std::move(listing);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return CollectionDetail{std::move(*collection), std::move(products)};
    },
    ProviderOptions{u"collectionDetailProvider"_s, true, collectionsAdminStoreTags()});

const NotifierProvider<CollectionCrudController> collectionCrudControllerProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<CollectionCrudController>(CollectionCrudSeam{
            [container] { return container->read(collectionsRepositoryProvider); },
            [container] { container->notifier(collectionsAdminProvider)->startRefresh(); }});
    },
    ProviderOptions{u"collectionCrudControllerProvider"_s, true, collectionsAdminStoreTags()});

const Provider<bool> canManageCollectionsProvider(
    [](Ref &ref) { return ref.watch(sessionContextProvider).hasPermission(u"products:write"_s); },
    ProviderOptions{u"canManageCollectionsProvider"_s});

namespace {

// Nothing of the old store's collections shows or lands while the rest is forgotten.
const StoreScopedForget
    kCollectionsHolderForget(ForgetStage::repositories, 8,
                             [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                 if (container->exists(collectionsAdminProvider))
                                     container->notifier(collectionsAdminProvider)->forget();
                                 co_return;
                             });

} // namespace

} // namespace kelvra
