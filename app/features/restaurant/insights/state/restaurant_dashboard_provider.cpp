#include "features/restaurant/insights/state/restaurant_dashboard_provider.h"

#include "data/api/restaurant/restaurant_dashboard_api.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString dayText(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

} // namespace

QString restaurantDashboardPresetLabel(RestaurantDashboardPreset preset)
{
    switch (preset) {
    case RestaurantDashboardPreset::today:
        return u"Today"_s;
    case RestaurantDashboardPreset::week:
        return u"Last 7 days"_s;
    case RestaurantDashboardPreset::month:
        return u"Last 30 days"_s;
    case RestaurantDashboardPreset::monthToDate:
        return u"Month to date"_s;
    case RestaurantDashboardPreset::quarter:
        return u"Last 90 days"_s;
    case RestaurantDashboardPreset::yearToDate:
        return u"Year to date"_s;
    case RestaurantDashboardPreset::custom:
        return u"Custom"_s;
    }
    return {};
}

RestaurantDashboardRange restaurantDashboardPresetRange(RestaurantDashboardPreset preset,
                                                        const QDate &today)
{
    QDate first = today;
    switch (preset) {
    case RestaurantDashboardPreset::week:
        first = today.addDays(-6);
        break;
    case RestaurantDashboardPreset::month:
        first = today.addDays(-29);
        break;
    case RestaurantDashboardPreset::monthToDate:
        first = QDate(today.year(), today.month(), 1);
        break;
    case RestaurantDashboardPreset::quarter:
        first = today.addDays(-89);
        break;
    case RestaurantDashboardPreset::yearToDate:
        first = QDate(today.year(), 1, 1);
        break;
    case RestaurantDashboardPreset::today:
    case RestaurantDashboardPreset::custom:
        break;
    }
    return {dayText(first), dayText(today)};
}

bool restaurantDashboardCustomRangeFits(const QDate &first, const QDate &last)
{
    return first.isValid() && last.isValid() && first.daysTo(last) <= 365;
}

const Family<RestaurantDashboardRange, FutureProvider<RestaurantDashboardOverview>>
    restaurantDashboardProvider(
        [](Ref &ref, RestaurantDashboardRange range) -> QCoro::Task<RestaurantDashboardOverview> {
            using SessionKey = std::pair<std::optional<QString>, std::optional<StoreBackend>>;
            ref.watchSelect(sessionContextProvider, [](const AuthState &auth) -> SessionKey {
                const auto &store = auth.selectedStore();
                return {store ? std::optional<QString>(store->id()) : std::nullopt,
                        auth.selectedStoreBackend()};
            });
            const std::shared_ptr<RestaurantDashboardApi> api =
                ref.watch(restaurantDashboardApiProvider);
            auto reading = api->overview(range.from, range.to);
            co_return co_await std::move(reading);
        },
        ProviderOptions{u"restaurantDashboardProvider"_s, true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
