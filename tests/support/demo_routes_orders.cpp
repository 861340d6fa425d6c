// Demo orders for the standalone fake backend: a few orders to list and open, created ones
// kept in memory, their timeline, fulfilments and refunds. A repeated Idempotency-Key answers
// the first result and records nothing new, as the real server does.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QUuid>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoOrderBook {
    Json orders = Json::array();
    QHash<QString, Json> events;              // order id -> list
    QHash<QString, Json> fulfillments;        // order id -> list
    QHash<QByteArray, FakeResponse> answered; // Idempotency-Key -> first answer
    int nextNumber = 1003;
};

QString demoOrderNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

Json demoOrderLine(const char *id, const char *title, double price, double quantity)
{
    return {{"id", id},
            {"title", title},
            {"price", price},
            {"quantity", quantity},
            {"subtotal", price * quantity},
            {"fulfillment_status", nullptr}};
}

Json demoSeedOrders()
{
    Json paid = {{"id", "ord-1001"},
                 {"order_number", 1001},
                 {"order_name", "#1001"},
                 {"customer_name", "Mariyam Ali"},
                 {"email", "mariyam@example.test"},
                 {"financial_status", "paid"},
                 {"is_paid", true},
                 {"currency", "MVR"},
                 {"subtotal_price", 150.0},
                 {"total_price", 150.0},
                 {"source_name", "pos"},
                 {"is_pos_order", true},
                 {"fulfillment_status", "fulfilled"},
                 {"line_items",
                  {demoOrderLine("line-1", "Coconut oil 500 ml", 45.0, 2),
                   demoOrderLine("line-2", "Tuna can", 30.0, 2)}},
                 {"transactions",
                  {{{"id", "tx-1"}, {"kind", "sale"}, {"gateway", "cash"}, {"amount", 150.0}}}},
                 {"processed_at", "2026-12-14T09:12:00Z"},
                 {"created_at", "2026-12-14T09:12:00Z"},
                 {"updated_at", "2026-12-14T09:12:00.000000Z"}};
    Json online = {{"id", "ord-1002"},
                   {"order_number", 1002},
                   {"order_name", "#1002"},
                   {"financial_status", "pending"},
                   {"currency", "MVR"},
                   {"subtotal_price", 80.0},
                   {"total_shipping", 20.0},
                   {"total_price", 100.0},
                   {"source_name", "web"},
                   {"fulfillment_type", "shipping"},
                   {"shipping_address",
                    {{"first_name", "Hassan"}, {"address", "Boduthakurufaanu Magu 3\nMale"}}},
                   {"line_items", {demoOrderLine("line-3", "Rice 5 kg", 80.0, 1)}},
                   {"created_at", "2026-12-15T07:40:00Z"},
                   {"updated_at", "2026-12-15T07:40:00.000000Z"}};
    return Json::array({paid, online});
}

Json *demoFindOrder(DemoOrderBook &book, const QString &id)
{
    for (Json &order : book.orders) {
        if (json::toQString(json::member(order, "id")) == id)
            return &order;
    }
    return nullptr;
}

FakeResponse demoOrderMissing()
{
    return FakeResponse::json(404, {{"message", "Order not found."}});
}

using DemoOrderHandler =
    std::function<FakeResponse(DemoOrderBook &, const RecordedRequest &, const RouteParams &)>;

// A write answered once per key: a retry with the same key gets the first answer back.
FakeBackend::Handler demoOrderWrite(std::shared_ptr<DemoOrderBook> book, DemoOrderHandler handler)
{
    return [book, handler](const RecordedRequest &request, const RouteParams &params) {
        const QByteArray key = request.header("Idempotency-Key");
        if (!key.isEmpty()) {
            if (const auto it = book->answered.constFind(key); it != book->answered.cend())
                return *it;
        }
        FakeResponse response = handler(*book, request, params);
        if (!key.isEmpty() && response.status < 300)
            book->answered.insert(key, response);
        return response;
    };
}

FakeBackend::Handler demoOrderRead(std::shared_ptr<DemoOrderBook> book, DemoOrderHandler handler)
{
    return [book, handler](const RecordedRequest &request, const RouteParams &params) {
        return handler(*book, request, params);
    };
}

double demoRefunded(const Json &order)
{
    double refunded = 0;
    for (const Json &transaction : json::member(order, "transactions")) {
        if (json::member(transaction, "kind") == "refund")
            refunded += DoubleConverter::fromJson(json::member(transaction, "amount"));
    }
    return refunded;
}

} // namespace

void registerDemoOrderRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoOrderBook>();
    book->orders = demoSeedOrders();

    retail.on(
        "GET", QStringLiteral("/api/v1/orders"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, {{"data", b.orders}});
        }));
    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
            return order ? FakeResponse::json(200, {{"data", *order}}) : demoOrderMissing();
        }));

    retail.on("POST", QStringLiteral("/api/v1/orders"),
              demoOrderWrite(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                      const RouteParams &) {
                  const Json body = request.json();
                  Json order = body;
                  const int number = b.nextNumber++;
                  order["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                  order["order_number"] = number;
                  order["order_name"] = "#" + std::to_string(number);
                  double total = 0;
                  Json lines = Json::array();
                  int index = 0;
                  for (const Json &line : json::member(body, "line_items")) {
                      Json written = line;
                      written["id"] =
                          "line-" + std::to_string(number) + "-" + std::to_string(++index);
                      if (!written.contains("title"))
                          written["title"] = "Item";
                      const double price = DoubleConverter::fromJson(json::member(line, "price"));
                      const double quantity =
                          DoubleConverter::fromJson(json::member(line, "quantity"));
                      written["subtotal"] = price * quantity;
                      total += price * quantity;
                      lines.push_back(std::move(written));
                  }
                  order["line_items"] = std::move(lines);
                  order["total_price"] = total;
                  order["subtotal_price"] = total;
                  order["is_paid"] = json::member(body, "financial_status") == "paid";
                  order["created_at"] = demoOrderNow().toStdString();
                  order["updated_at"] = demoOrderNow().toStdString();
                  b.orders.push_back(order);
                  return FakeResponse::json(201, {{"data", order}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/orders/:id/cancel"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                      if (!order)
                          return demoOrderMissing();
                      (*order)["is_cancelled"] = true;
                      (*order)["cancel_reason"] = json::member(request.json(), "reason");
                      (*order)["cancelled_at"] = demoOrderNow().toStdString();
                      return FakeResponse::json(200, {{"data", *order}});
                  }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/mark-paid"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                      if (!order)
                          return demoOrderMissing();
                      (*order)["is_paid"] = true;
                      (*order)["financial_status"] = "paid";
                      (*order)["gateway"] = json::member(request.json(), "gateway");
                      return FakeResponse::json(200, {{"data", *order}});
                  }));

    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id/events"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            return FakeResponse::json(
                200, {{"data", b.events.value(p.value(QStringLiteral("id")), Json::array())}});
        }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/events"),
              demoOrderWrite(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                      const RouteParams &p) {
                  Json event = request.json();
                  event["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                  event["occurred_at"] = demoOrderNow().toStdString();
                  event["actor_name"] = "Aisha Rasheed";
                  Json &list = b.events[p.value(QStringLiteral("id"))];
                  if (!list.is_array())
                      list = Json::array();
                  list.push_back(event);
                  return FakeResponse::json(201, {{"data", event}});
              }));

    retail.on(
        "GET", QStringLiteral("/api/v1/orders/:id/fulfillments"),
        demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &, const RouteParams &p) {
            return FakeResponse::json(
                200,
                {{"data", b.fulfillments.value(p.value(QStringLiteral("id")), Json::array())}});
        }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/fulfillments"),
              demoOrderWrite(
                  book, [](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
                      Json fulfillment = request.json();
                      Json &list = b.fulfillments[p.value(QStringLiteral("id"))];
                      if (!list.is_array())
                          list = Json::array();
                      fulfillment["id"] = "ful-" + std::to_string(list.size() + 1);
                      fulfillment["status"] = "success";
                      fulfillment["created_at"] = demoOrderNow().toStdString();
                      list.push_back(fulfillment);
                      if (Json *order = demoFindOrder(b, p.value(QStringLiteral("id"))))
                          (*order)["fulfillment_status"] = "fulfilled";
                      return FakeResponse::json(201, {{"data", fulfillment}});
                  }));
    const auto fulfillmentChange = [](bool cancel) {
        return [cancel](DemoOrderBook &b, const RecordedRequest &request, const RouteParams &p) {
            Json &list = b.fulfillments[p.value(QStringLiteral("id"))];
            for (Json &fulfillment : list) {
                if (json::toQString(json::member(fulfillment, "id")) !=
                    p.value(QStringLiteral("fid")))
                    continue;
                if (cancel) {
                    fulfillment["status"] = "cancelled";
                } else {
                    const Json changes = request.json();
                    for (auto it = changes.begin(); it != changes.end(); ++it)
                        fulfillment[it.key()] = it.value();
                }
                return FakeResponse::json(200, {{"data", fulfillment}});
            }
            return FakeResponse::json(404, {{"message", "Fulfillment not found."}});
        };
    };
    retail.on("PATCH", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid"),
              demoOrderRead(book, fulfillmentChange(false)));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/fulfillments/:fid/cancel"),
              demoOrderRead(book, fulfillmentChange(true)));

    // The preview offers what is left of the order, or the chosen lines at their price.
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/refund/preview"),
              demoOrderRead(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                     const RouteParams &p) {
                  Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
                  if (!order)
                      return demoOrderMissing();
                  double amount = DoubleConverter::fromJson(json::member(*order, "total_price")) -
                                  demoRefunded(*order);
                  const Json &lines = json::member(request.json(), "line_items");
                  if (lines.is_array() && !lines.empty()) {
                      amount = 0;
                      for (const Json &wanted : lines) {
                          for (const Json &line : json::member(*order, "line_items")) {
                              if (json::member(line, "id") == json::member(wanted, "line_item_id"))
                                  amount +=
                                      DoubleConverter::fromJson(json::member(line, "price")) *
                                      DoubleConverter::fromJson(json::member(wanted, "quantity"));
                          }
                      }
                  }
                  return FakeResponse::json(
                      200, {{"data", {{"amount", QString::number(amount, 'f', 2).toStdString()}}}});
              }));
    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/refund"),
        demoOrderWrite(book, [](DemoOrderBook &b, const RecordedRequest &request,
                                const RouteParams &p) {
            Json *order = demoFindOrder(b, p.value(QStringLiteral("id")));
            if (!order)
                return demoOrderMissing();
            const double amount = DoubleConverter::fromJson(json::member(request.json(), "amount"));
            const double total = DoubleConverter::fromJson(json::member(*order, "total_price"));
            if (amount <= 0 || amount > total - demoRefunded(*order) + 0.005)
                return FakeResponse::json(422, {{"message", "Refund exceeds the amount paid."}});
            (*order)["transactions"].push_back(
                {{"kind", "refund"}, {"status", "success"}, {"amount", amount}});
            const bool full = total - demoRefunded(*order) < 0.005;
            (*order)["financial_status"] = full ? "refunded" : "partially_refunded";
            return FakeResponse::json(200, {{"data", {{"order", *order}}}});
        }));
}

} // namespace kelvra::test
