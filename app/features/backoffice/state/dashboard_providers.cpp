#include "features/backoffice/state/dashboard_providers.h"

#include "data/api/http_providers.h"
#include "data/repositories/order_repository.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/clear_all_caches_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The repository is held by the task, so the load completes even if its entry is rebuilt.
QCoro::Task<DashboardSnapshot> loadDashboard(std::shared_ptr<AnalyticsRepository> repository,
                                             Clock *clock, DashboardRange range)
{
    // Read before the request: the clock need not outlive a load that ends after its container.
    const QDateTime now = clock->now().toLocalTime();
    auto request = repository->getDashboard(range.start(), range.end(), now);
    co_return co_await std::move(request);
}

QCoro::Task<std::optional<OrderModel>> loadDashboardOrder(std::shared_ptr<OrderRepository> orders,
                                                          QString id)
{
    if (id.isEmpty())
        co_return std::nullopt;
    auto request = orders->getOrder(std::move(id));
    co_return co_await std::move(request);
}

} // namespace

const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider(
    [](Ref &ref) { return std::make_shared<AnalyticsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"analyticsApiProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Provider<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider(
    [](Ref &ref) { return std::make_shared<AnalyticsRepository>(ref.watch(analyticsApiProvider)); },
    ProviderOptions{
        u"analyticsRepositoryProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Family<DashboardRange, FutureProvider<DashboardSnapshot>> dashboardProvider(
    [](Ref &ref, const DashboardRange &range) {
        return loadDashboard(ref.watch(analyticsRepositoryProvider), ref.read(clockProvider),
                             range);
    },
    ProviderOptions{u"dashboardProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

const Provider<DashboardOrderLoader> dashboardOrderLoaderProvider(
    [](Ref &ref) {
        return DashboardOrderLoader([orders = ref.watch(orderRepositoryProvider)](QString id) {
            return loadDashboardOrder(orders, std::move(id));
        });
    },
    ProviderOptions{
        u"dashboardOrderLoaderProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
