// Demo pickup steps of orders for the standalone fake backend: marking an order ready for
// pickup, then picked up. The orders themselves are served by the order routes; the times
// set here are kept beside them and laid over what those routes answer, so a reload shows
// them. Cancelling, marking paid, progress updates and fulfilments are the order routes' own.

#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <memory>

namespace kelvra::test {

namespace {

using DemoPickupTimes = QHash<QString, Json>; // order id -> the pickup members set

void demoPickupApply(const DemoPickupTimes &times, Json &order)
{
    if (!order.is_object())
        return;
    const auto set = times.constFind(json::toQString(json::member(order, "id")));
    if (set == times.cend())
        return;
    for (auto it = set->begin(); it != set->end(); ++it)
        order[it.key()] = it.value();
}

FakeBackend::Handler demoPickupStep(FakeBackend &retail, std::shared_ptr<DemoPickupTimes> times,
                                    const char *member)
{
    return [&retail, times, member](const RecordedRequest &request, const RouteParams &params) {
        const QString id = params.value(QStringLiteral("id"));
        RecordedRequest read = request;
        read.method = "GET";
        read.path = QStringLiteral("/api/v1/orders/") + id;
        read.rawPath = read.path.toUtf8();
        read.body.clear();
        const FakeResponse order = retail.dispatch(read);
        if (order.status != 200)
            return order;
        Json &set = (*times)[id];
        if (!set.is_object())
            set = Json::object();
        // A repeated step keeps the first time.
        if (!set.contains(member))
            set[member] = demoNowUtc().toString(Qt::ISODateWithMs).toStdString();
        Json data = json::member(order.body, "data");
        demoPickupApply(*times, data);
        return FakeResponse::json(200, {{"data", data}});
    };
}

} // namespace

void registerDemoOrderActionRoutes(FakeBackend &retail)
{
    auto times = std::make_shared<DemoPickupTimes>();
    reviseDemoServedOrders(retail, [times](Json &order) { demoPickupApply(*times, order); });
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/mark-ready-for-pickup"),
              demoPickupStep(retail, times, "ready_for_pickup_at"));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/mark-picked-up"),
              demoPickupStep(retail, times, "picked_up_at"));
}

} // namespace kelvra::test
