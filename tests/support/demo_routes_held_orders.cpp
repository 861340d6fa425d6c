// Demo routes of held carts: a cart parked on the server is listed until it is deleted. A
// repeated Idempotency-Key answers the first held order and parks nothing new.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoHeldOrdersState {
    Json orders = Json::array();   // oldest first
    QHash<QByteArray, Json> byKey; // answered holds by Idempotency-Key
    int nextId = 1;
};

} // namespace

void registerDemoHeldOrderRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoHeldOrdersState>();

    retail.on("GET", QStringLiteral("/api/v1/pos/held-orders"),
              [state](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, Json{{"data", state->orders}});
              });
    retail.on("POST", QStringLiteral("/api/v1/pos/held-orders"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return FakeResponse::json(200, Json{{"data", state->byKey.value(key)}});
                  Json body;
                  try {
                      body = request.json();
                  } catch (...) {
                  }
                  const Json &cart = json::member(body, "cart");
                  if (!cart.is_object())
                      return FakeResponse::json(422, Json{{"message", "The cart is required."}});
                  Json order = Json{{"id", state->nextId++},
                                    {"name", json::member(body, "name")},
                                    {"cart_data", cart},
                                    {"customer_id", json::member(body, "customer_id")},
                                    {"note", json::member(body, "note")},
                                    {"created_at", demoDated("2026-12-15T09:00:00Z")}};
                  state->orders.push_back(order);
                  if (!key.isEmpty())
                      state->byKey.insert(key, order);
                  return FakeResponse::json(201, Json{{"data", order}});
              });
    retail.on("DELETE", QStringLiteral("/api/v1/pos/held-orders/:id"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  const QString id = params.value(QStringLiteral("id"));
                  Json kept = Json::array();
                  bool found = false;
                  for (const Json &order : state->orders) {
                      if (json::textOf(json::member(order, "id")) == id)
                          found = true;
                      else
                          kept.push_back(order);
                  }
                  if (!found)
                      return FakeResponse::json(404, Json{{"message", "Held order not found"}});
                  state->orders = std::move(kept);
                  return FakeResponse::json(200, Json{{"message", "Held order deleted"}});
              });
}

} // namespace kelvra::test
