// Demo fulfilment changes of orders for the standalone fake backend: moving a reservation to
// another location, giving an order a customer, editing a fulfilment's tracking and
// cancelling a fulfilment. The orders and fulfilments themselves are served by the order
// routes; the changes made here are kept beside them and laid over what those routes answer,
// so a reload shows them. A move carries the order's last known update time and is refused
// once the order has changed since.

#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoFulfilmentChanges {
    QHash<QString, QHash<QString, Json>> lineLocations; // order id -> line id -> location
    QHash<QString, Json> orderMembers;                  // order id -> members replaced
    QHash<QString, QHash<QString, Json>> fulfilments;   // order id -> fulfilment id -> members
};

FakeResponse demoFulfilmentFailure(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

// What another route answers for `path`, asked as the caller: its "data", or null.
Json demoFulfilmentRead(FakeBackend &retail, const RecordedRequest &caller, const QString &path)
{
    RecordedRequest read = caller;
    read.method = "GET";
    read.path = path;
    read.rawPath = path.toUtf8();
    read.query = QUrlQuery();
    read.rawQuery.clear();
    read.body.clear();
    const FakeResponse answer = retail.dispatch(read);
    if (answer.status != 200 || !answer.body.is_object())
        return Json();
    return json::member(answer.body, "data");
}

QString demoFulfilmentOrderPath(const RouteParams &params)
{
    return QStringLiteral("/api/v1/orders/") + params.value(QStringLiteral("id"));
}

void demoFulfilmentApplyToOrder(const DemoFulfilmentChanges &changes, Json &order)
{
    if (!order.is_object())
        return;
    const QString id = json::toQString(json::member(order, "id"));
    if (const auto members = changes.orderMembers.constFind(id);
        members != changes.orderMembers.cend()) {
        for (auto it = members->begin(); it != members->end(); ++it)
            order[it.key()] = it.value();
    }
    const auto moved = changes.lineLocations.constFind(id);
    if (moved == changes.lineLocations.cend() || !order.contains("line_items"))
        return;
    for (Json &line : order["line_items"]) {
        const auto location = moved->constFind(json::toQString(json::member(line, "id")));
        if (location == moved->cend())
            continue;
        line["location_id"] = json::member(*location, "id");
        line["location"] = *location;
    }
}

void demoFulfilmentApplyToFulfilment(const DemoFulfilmentChanges &changes, const QString &orderId,
                                     Json &fulfilment)
{
    const auto order = changes.fulfilments.constFind(orderId);
    if (order == changes.fulfilments.cend() || !fulfilment.is_object())
        return;
    const auto members = order->constFind(json::toQString(json::member(fulfilment, "id")));
    if (members == order->cend())
        return;
    for (auto it = members->begin(); it != members->end(); ++it)
        fulfilment[it.key()] = it.value();
}

QString demoFulfilmentNow()
{
    return demoNowUtc().toString(Qt::ISODateWithMs);
}

// A change of one fulfilment of the order: `change` edits it in place and answers an error
// text when it refuses.
using DemoFulfilmentEdit = std::function<const char *(Json &fulfilment, const RecordedRequest &)>;

FakeBackend::Handler demoFulfilmentChange(FakeBackend &retail,
                                          std::shared_ptr<DemoFulfilmentChanges> changes,
                                          DemoFulfilmentEdit edit)
{
    return [&retail, changes, edit](const RecordedRequest &request, const RouteParams &params) {
        const QString orderId = params.value(QStringLiteral("id"));
        const QString fulfilmentId = params.value(QStringLiteral("fid"));
        const Json list =
            demoFulfilmentRead(retail, request, demoFulfilmentOrderPath(params) + "/fulfillments");
        for (Json fulfilment : list) {
            if (json::toQString(json::member(fulfilment, "id")) != fulfilmentId)
                continue;
            const Json before = fulfilment;
            if (const char *refused = edit(fulfilment, request))
                return demoFulfilmentFailure(422, refused);
            fulfilment["updated_at"] = demoFulfilmentNow().toStdString();
            Json &kept = changes->fulfilments[orderId][fulfilmentId];
            if (!kept.is_object())
                kept = Json::object();
            for (auto it = fulfilment.begin(); it != fulfilment.end(); ++it) {
                if (!before.contains(it.key()) || json::member(before, it.key()) != it.value())
                    kept[it.key()] = it.value();
            }
            return FakeResponse::json(200, {{"data", fulfilment}});
        }
        return demoFulfilmentFailure(404, "Fulfillment not found.");
    };
}

} // namespace

void registerDemoOrderFulfilmentRoutes(FakeBackend &retail)
{
    auto changes = std::make_shared<DemoFulfilmentChanges>();

    reviseDemoServedOrders(retail,
                           [changes](Json &order) { demoFulfilmentApplyToOrder(*changes, order); });
    retail.onFilter("GET", QStringLiteral("/api/v1/orders/:id/fulfillments"),
                    [changes](const RecordedRequest &, const RouteParams &params,
                              const FakeBackend::Next &next) {
                        FakeResponse answer = next();
                        if (answer.status == 200 && answer.body.is_object() &&
                            answer.body.contains("data") && answer.body["data"].is_array()) {
                            for (Json &fulfilment : answer.body["data"])
                                demoFulfilmentApplyToFulfilment(
                                    *changes, params.value(QStringLiteral("id")), fulfilment);
                        }
                        return answer;
                    });

    retail.on("PATCH", QStringLiteral("/api/v1/orders/:id/fulfillment-location"),
              [&retail, changes](const RecordedRequest &request, const RouteParams &params) {
                  const QString orderId = params.value(QStringLiteral("id"));
                  Json order = demoFulfilmentRead(retail, request, demoFulfilmentOrderPath(params));
                  if (!order.is_object())
                      return demoFulfilmentFailure(404, "Order not found.");
                  const Json body = request.json();
                  const Json &expected = json::member(body, "expected_updated_at");
                  if (expected.is_string()) {
                      const QDateTime was =
                          QDateTime::fromString(json::toQString(expected), Qt::ISODateWithMs);
                      const QDateTime is = QDateTime::fromString(
                          json::toQString(json::member(order, "updated_at")), Qt::ISODateWithMs);
                      if (was.isValid() && is.isValid() && was != is)
                          return demoFulfilmentFailure(
                              409,
                              "The order changed since it was loaded. Reload it and try again.");
                  }
                  const QString locationId = json::toQString(json::member(body, "location_id"));
                  Json location;
                  for (const Json &candidate : demoFulfilmentRead(
                           retail, request, QStringLiteral("/api/v1/inventory/locations"))) {
                      if (json::toQString(json::member(candidate, "id")) == locationId &&
                          json::member(candidate, "is_active") != false)
                          location = candidate;
                  }
                  if (!location.is_object())
                      return demoFulfilmentFailure(422, "The location cannot fulfil this order.");
                  const Json &lineIds = json::member(body, "line_item_ids");
                  if (!lineIds.is_array() || lineIds.empty())
                      return demoFulfilmentFailure(422, "Choose the lines to move.");
                  QHash<QString, Json> moved = changes->lineLocations.value(orderId);
                  for (const Json &lineId : lineIds) {
                      const QString id = json::toQString(lineId);
                      bool outstanding = false;
                      for (const Json &line : json::member(order, "line_items")) {
                          const Json &status = json::member(line, "fulfillment_status");
                          if (json::toQString(json::member(line, "id")) == id)
                              outstanding = status.is_null() || status == "unfulfilled";
                      }
                      if (!outstanding)
                          return demoFulfilmentFailure(422, "Only unfulfilled lines can be moved.");
                      moved.insert(id, location);
                  }
                  changes->lineLocations.insert(orderId, moved);
                  Json &members = changes->orderMembers[orderId];
                  if (!members.is_object())
                      members = Json::object();
                  members["updated_at"] = demoFulfilmentNow().toStdString();
                  demoFulfilmentApplyToOrder(*changes, order);
                  return FakeResponse::json(200, {{"data", order}});
              });

    retail.on("POST", QStringLiteral("/api/v1/orders/:id/assign-customer"),
              [&retail, changes](const RecordedRequest &request, const RouteParams &params) {
                  Json order = demoFulfilmentRead(retail, request, demoFulfilmentOrderPath(params));
                  if (!order.is_object())
                      return demoFulfilmentFailure(404, "Order not found.");
                  const Json body = request.json();
                  const QString customerId = json::toQString(json::member(body, "customer_id"));
                  const Json customer = demoFulfilmentRead(
                      retail, request, QStringLiteral("/api/v1/customers/") + customerId);
                  if (customerId.isEmpty() || !customer.is_object())
                      return demoFulfilmentFailure(422, "Customer not found.");
                  const QString name =
                      (json::toQString(json::member(customer, "first_name")) + QStringLiteral(" ") +
                       json::toQString(json::member(customer, "last_name")))
                          .trimmed();
                  Json &members = changes->orderMembers[params.value(QStringLiteral("id"))];
                  if (!members.is_object())
                      members = Json::object();
                  members["customer_id"] = json::member(customer, "id");
                  members["customer_name"] = name.toStdString();
                  members["customer"] = {{"id", json::member(customer, "id")},
                                         {"name", name.toStdString()},
                                         {"email", json::member(customer, "email")},
                                         {"phone", json::member(customer, "phone")}};
                  if (json::member(body, "sync_contact_from_customer") == true) {
                      members["email"] = json::member(customer, "email");
                      members["phone"] = json::member(customer, "phone");
                  }
                  members["updated_at"] = demoFulfilmentNow().toStdString();
                  demoFulfilmentApplyToOrder(*changes, order);
                  return FakeResponse::json(200, {{"data", order}});
              });

    // Members sent as null are cleared; members left out stay as they were.
    retail.on(
        "PATCH", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid"),
        demoFulfilmentChange(
            retail, changes, [](Json &fulfilment, const RecordedRequest &request) -> const char * {
                const Json body = request.json();
                if (!body.is_object())
                    return "Nothing to change.";
                for (const char *key : {"tracking_company", "tracking_number", "tracking_url"}) {
                    if (body.contains(key))
                        fulfilment[key] = json::member(body, key);
                }
                return nullptr;
            }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid/cancel"),
              demoFulfilmentChange(retail, changes,
                                   [](Json &fulfilment, const RecordedRequest &) -> const char * {
                                       if (json::member(fulfilment, "status") == "cancelled")
                                           return "The fulfillment is already cancelled.";
                                       fulfilment["status"] = "cancelled";
                                       return nullptr;
                                   }));
}

} // namespace kelvra::test
