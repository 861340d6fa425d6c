#include "features/restaurant/guests/state/delivery_provider.h"

#include "data/api/restaurant/delivery_api.h"
#include "data/api/restaurant/delivery_api_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/settle.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {} // namespace

QList<DeliveryStep> deliveryStepsFor(const QString &status)
{
    using enum DeliveryStep;
    if (status == u"pending"_s || status == u"assigned"_s)
        return {pickedUp, failed};
    if (status == u"picked_up"_s)
        return {inTransit, failed};
    if (status == u"in_transit"_s)
        return {arrived, delivered, failed};
    if (status == u"arrived"_s)
        return {delivered, failed};
    if (status == u"delivered"_s || status == u"failed"_s)
        return {};
    return {failed};
}

QString deliveryStatusLabel(const QString &status)
{
    return QString(status).replace(u'_', u' ');
}

std::optional<QString> deliveryFailReason(const QString &entered)
{
    const QString reason = entered.trimmed();
    return reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
}

DeliveryBoard DeliveryBoard::fromAnswers(const Json &deliveries, const Json &drivers,
                                         const Json &zones, const Json &stats)
{
    using namespace serviceboard;
    DeliveryBoard board;
    for (const Json &delivery : asList(dataOr(deliveries, "deliveries")))
        board.deliveries.append(DeliveryRecord::fromJson(delivery));
    for (const Json &driver : asList(dataOr(drivers, "drivers")))
        board.drivers.append(DeliveryDriver::fromJson(driver));
    for (const Json &zone : asList(dataOr(zones, "zones")))
        board.zones.append(DeliveryZone::fromJson(zone));
    board.stats = DeliveryFigures::fromJson(asMap(dataOr(stats, nullptr)));
    return board;
}

DeliveryNotifier::DeliveryNotifier(std::shared_ptr<DeliveryApi> api, RestaurantId restaurantId)
    : RestaurantBoardNotifier(std::move(api), std::move(restaurantId))
{}

QCoro::Task<> DeliveryNotifier::load()
{
    return loadBoard([](DeliveryApi &api, std::exception_ptr &failure) -> QCoro::Task<Fill> {
        auto listing = settle(api.list(), failure, Json::object());
        auto driving = settle(api.listDrivers(), failure, Json::object());
        auto zoning = settle(api.listZones(), failure, Json::object());
        auto counting = settle(api.stats(), failure, Json::object());
        Json deliveries = co_await std::move(listing);
        Json drivers = co_await std::move(driving);
        Json zones = co_await std::move(zoning);
        Json stats = co_await std::move(counting);
        co_return [deliveries = std::move(deliveries), drivers = std::move(drivers),
                   zones = std::move(zones), stats = std::move(stats)](DeliveryState &done) {
            DeliveryBoard board = DeliveryBoard::fromAnswers(deliveries, drivers, zones, stats);
            done.deliveries = std::move(board.deliveries);
            done.drivers = std::move(board.drivers);
            done.zones = std::move(board.zones);
            done.stats = std::move(board.stats);
        };
    });
}

QCoro::Task<bool> DeliveryNotifier::markPickedUp(QString id)
{
    return step(id, [id](DeliveryApi &api) { return api.markPickedUp(id); });
}

QCoro::Task<bool> DeliveryNotifier::markInTransit(QString id)
{
    return step(id, [id](DeliveryApi &api) { return api.markInTransit(id); });
}

QCoro::Task<bool> DeliveryNotifier::markArrived(QString id)
{
    return step(id, [id](DeliveryApi &api) { return api.markArrived(id); });
}

QCoro::Task<bool> DeliveryNotifier::markDelivered(QString id)
{
    return step(id, [id](DeliveryApi &api) { return api.markDelivered(id); });
}

QCoro::Task<bool> DeliveryNotifier::markFailed(QString id, QString reason)
{
    return step(id, [id, reason](DeliveryApi &api) { return api.markFailed(id, reason); });
}

const NotifierProvider<DeliveryNotifier> deliveryProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<DeliveryNotifier>(ref.watch(deliveryApiProvider), [container] {
            return container->read(selectedRestaurantIdProvider);
        });
    },
    ProviderOptions{u"deliveryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old restaurant's deliveries neither show nor land once the store is forgotten.
const StoreScopedForget
    kDeliveryHolderForget(ForgetStage::repositories, 8,
                          [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                              if (container->exists(deliveryProvider))
                                  container->notifier(deliveryProvider)->forget();
                              co_return;
                          });

} // namespace

} // namespace kelvra
