#include "features/backoffice/state/dashboard_providers.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/clear_all_caches_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The API is held by the task, so the load completes even if its entry is rebuilt.
QCoro::Task<DashboardSnapshot> loadDashboard(std::shared_ptr<AnalyticsApi> api, Clock *clock,
                                             DashboardRange range)
{
    // Read before the request: the clock need not outlive a load that ends after its container.
    const QDateTime now = clock->now();
    auto request = api->getDashboard(range.start(), range.end());
    const Json body = co_await std::move(request);
    co_return DashboardSnapshot::fromJson(body, now);
}

} // namespace

const Provider<std::shared_ptr<AnalyticsApi>> analyticsApiProvider(
    [](Ref &ref) { return std::make_shared<AnalyticsApi>(ref.watch(apiClientProvider)); },
    ProviderOptions{u"analyticsApiProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

const Family<DashboardRange, FutureProvider<DashboardSnapshot>> dashboardProvider(
    [](Ref &ref, const DashboardRange &range) {
        return loadDashboard(ref.watch(analyticsApiProvider), ref.read(clockProvider), range);
    },
    ProviderOptions{u"dashboardProvider"_s, true, {QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
