#include "features/restaurant/insights/state/restaurant_report_provider.h"

#include "data/api/restaurant/restaurant_reports_api.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString reportStoreIdOf(const AuthState &auth)
{
    const auto &store = auth.selectedStore();
    return store ? store->id() : QString();
}

} // namespace

QString RestaurantReportFilter::toString() const
{
    return fromDate.value_or(QString()) + u".."_s + toDate.value_or(QString()) + u"|"_s +
           orderType.value_or(QString()) + u"|"_s + server.value_or(QString());
}

const Family<RestaurantReportFilter, FutureProvider<OperationalReport>>
    restaurantOperationalReportProvider(
        [](Ref &ref, RestaurantReportFilter filter) -> QCoro::Task<OperationalReport> {
            using SessionKey = std::pair<QString, std::optional<StoreBackend>>;
            const SessionKey session =
                ref.watchSelect(sessionContextProvider, [](const AuthState &auth) -> SessionKey {
                    return {reportStoreIdOf(auth), auth.selectedStoreBackend()};
                });
            const std::shared_ptr<RestaurantReportsApi> api =
                ref.watch(restaurantReportsApiProvider);
            // The restaurant this report is asked for, noted before the wait.
            const QString asked = session.first;
            auto reading =
                api->operational({filter.fromDate, filter.toDate, filter.orderType, filter.server});
            OperationalReport report = co_await std::move(reading);
            if (!asked.isEmpty() && report.restaurantId != asked)
                throw std::logic_error(restaurantReportWrongRestaurantMessage().toStdString());
            co_return report;
        },
        ProviderOptions{u"restaurantOperationalReportProvider"_s, true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

QString restaurantReportSelectedRestaurant(ProviderContainer &container)
{
    return reportStoreIdOf(container.read(sessionContextProvider));
}

QCoro::Task<QByteArray> exportRestaurantReportSection(ProviderContainer &container,
                                                      OperationalReport report, QString section,
                                                      RestaurantReportFilter filter)
{
    const std::shared_ptr<RestaurantReportsApi> api = container.read(restaurantReportsApiProvider);
    auto exporting = api->exportOperational(report.from.toString(u"yyyy-MM-dd"_s),
                                            report.to.toString(u"yyyy-MM-dd"_s), section,
                                            filter.orderType, filter.server);
    co_return co_await std::move(exporting);
}

} // namespace kelvra
