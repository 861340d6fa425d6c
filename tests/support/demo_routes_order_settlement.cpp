// Demo money and detail corrections of orders for the standalone fake backend: the
// settlement of an overpayment (preview and commit), a correction of an order's contact,
// note and addresses, and an insurer's payment on an order's claim. The orders themselves are
// served by the order routes; what changes here is kept beside them and laid over what those
// routes answer, so a reload shows it. A repeated key (the body's "idempotency_key", or the
// Idempotency-Key header) answers the first result and records nothing new; a correction
// whose expected update time or values no longer hold is refused.

#include "support/demo_clock.h"
#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QUuid>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoSettlementChanges {
    QHash<QString, Json> members;      // order id -> members replaced
    QHash<QString, Json> transactions; // order id -> transactions added
    QHash<QByteArray, FakeResponse> answered;
};

FakeResponse demoSettlementFailure(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

QString demoSettlementNow()
{
    return demoNowUtc().toString(Qt::ISODateWithMs);
}

long long demoSettlementCents(const Json &value)
{
    return std::llround(DoubleConverter::fromJson(value) * 100.0);
}

void demoSettlementApply(const DemoSettlementChanges &changes, Json &order)
{
    if (!order.is_object())
        return;
    const QString id = json::toQString(json::member(order, "id"));
    if (const auto members = changes.members.constFind(id); members != changes.members.cend()) {
        for (auto it = members->begin(); it != members->end(); ++it)
            order[it.key()] = it.value();
    }
    if (const auto added = changes.transactions.constFind(id);
        added != changes.transactions.cend()) {
        if (!order["transactions"].is_array())
            order["transactions"] = Json::array();
        for (const Json &transaction : *added)
            order["transactions"].push_back(transaction);
    }
}

Json demoSettlementRead(FakeBackend &retail, const RecordedRequest &caller, const QString &path,
                        const QUrlQuery &query = QUrlQuery())
{
    RecordedRequest read = caller;
    read.method = "GET";
    read.path = path;
    read.rawPath = path.toUtf8();
    read.query = query;
    read.rawQuery = query.toString(QUrl::FullyEncoded).toUtf8();
    read.body.clear();
    const FakeResponse answer = retail.dispatch(read);
    if (answer.status != 200 || !answer.body.is_object())
        return Json();
    return json::member(answer.body, "data");
}

QString demoSettlementOrderPath(const QString &id)
{
    return QStringLiteral("/api/v1/orders/") + id;
}

// Money taken in by the order's own payments, less what went back; credit and insurance do
// not count.
long long demoSettlementNetPaid(const Json &order)
{
    long long cents = 0;
    for (const Json &transaction : json::member(order, "transactions")) {
        const QString kind = json::toQString(json::member(transaction, "kind")).toLower();
        const QString status = json::toQString(json::member(transaction, "status")).toLower();
        const QString gateway = json::toQString(json::member(transaction, "gateway"));
        if (!status.isEmpty() && status != QStringLiteral("success"))
            continue;
        const long long amount = demoSettlementCents(json::member(transaction, "amount"));
        if (kind == QStringLiteral("refund"))
            cents -= amount;
        else if ((kind == QStringLiteral("sale") || kind == QStringLiteral("capture")) &&
                 gateway != QStringLiteral("credit") && gateway != QStringLiteral("insurance"))
            cents += amount;
    }
    return cents;
}

Json demoSettlementAllocations(const Json &order, long long dueCents)
{
    Json allocations = Json::array();
    for (const Json &transaction : json::member(order, "transactions")) {
        if (dueCents <= 0)
            break;
        if (json::member(transaction, "kind") != "sale")
            continue;
        const long long amount =
            std::min(dueCents, demoSettlementCents(json::member(transaction, "amount")));
        allocations.push_back({{"gateway", json::member(transaction, "gateway")},
                               {"amount", double(amount) / 100.0}});
        dueCents -= amount;
    }
    return allocations;
}

// The current value of each correctable key as the server compares it.
Json demoSettlementCurrent(const Json &order, const std::string &key)
{
    if (key != "shipping_address" && key != "billing_address")
        return json::member(order, key);
    const Json &address = json::member(order, key);
    if (!address.is_object())
        return Json();
    Json reduced = Json::object();
    for (const char *part : {"first_name", "last_name", "company", "address1", "address2", "phone",
                             "city", "province", "province_code", "country", "country_code", "zip"})
        reduced[part] = json::member(address, part);
    return reduced;
}

Json demoSettlementFindClaimOrder(FakeBackend &retail, const RecordedRequest &caller,
                                  const QString &claimId)
{
    for (int page = 1; page < 50; ++page) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("per_page"), QStringLiteral("100"));
        query.addQueryItem(QStringLiteral("page"), QString::number(page));
        const Json orders =
            demoSettlementRead(retail, caller, QStringLiteral("/api/v1/orders"), query);
        if (!orders.is_array() || orders.empty())
            break;
        for (const Json &order : orders) {
            const Json &claim = json::member(order, "insurance_claim");
            if (claim.is_object() && json::toQString(json::member(claim, "id")) == claimId)
                return demoSettlementRead(
                    retail, caller,
                    demoSettlementOrderPath(json::toQString(json::member(order, "id"))));
        }
    }
    return Json();
}

} // namespace

void registerDemoOrderSettlementRoutes(FakeBackend &retail)
{
    auto changes = std::make_shared<DemoSettlementChanges>();

    reviseDemoServedOrders(retail,
                           [changes](Json &order) { demoSettlementApply(*changes, order); });

    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/adjustments/settlement-preview"),
        [&retail](const RecordedRequest &request, const RouteParams &params) {
            const Json order = demoSettlementRead(
                retail, request, demoSettlementOrderPath(params.value(QStringLiteral("id"))));
            if (!order.is_object())
                return demoSettlementFailure(404, "Order not found.");
            const long long due = demoSettlementNetPaid(order) -
                                  demoSettlementCents(json::member(order, "total_price"));
            if (due <= 0)
                return demoSettlementFailure(422, "This order has no refund due.");
            const bool hasCustomer = !json::member(order, "customer_id").is_null();
            Json storeCredit = {{"available", hasCustomer}};
            if (!hasCustomer)
                storeCredit["reason"] = "Store credit needs a customer on the order.";
            return FakeResponse::json(
                200,
                {{"data",
                  {{"amount", double(due) / 100.0},
                   {"original_payment",
                    {{"available", true}, {"allocations", demoSettlementAllocations(order, due)}}},
                   {"store_credit", storeCredit}}}});
        });

    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/adjustments/credit"),
        [&retail, changes](const RecordedRequest &request, const RouteParams &params) {
            const Json body = request.json();
            const QByteArray key = json::toQString(json::member(body, "idempotency_key")).toUtf8();
            if (key.isEmpty())
                return demoSettlementFailure(422, "An idempotency key is required.");
            if (const auto it = changes->answered.constFind(key); it != changes->answered.cend())
                return *it;
            const QString id = params.value(QStringLiteral("id"));
            const Json order = demoSettlementRead(retail, request, demoSettlementOrderPath(id));
            if (!order.is_object())
                return demoSettlementFailure(404, "Order not found.");
            const QString method = json::toQString(json::member(body, "method"));
            if (method != QStringLiteral("original_payment") &&
                method != QStringLiteral("store_credit"))
                return demoSettlementFailure(422, "Choose how to settle the refund.");
            const long long due = demoSettlementNetPaid(order) -
                                  demoSettlementCents(json::member(order, "total_price"));
            if (due <= 0)
                return demoSettlementFailure(422, "This order has no refund due.");
            Json &added = changes->transactions[id];
            if (!added.is_array())
                added = Json::array();
            const Json allocations =
                method == QStringLiteral("store_credit")
                    ? Json::array({{{"gateway", "store_credit"}, {"amount", double(due) / 100.0}}})
                    : demoSettlementAllocations(order, due);
            for (const Json &allocation : allocations) {
                added.push_back(
                    {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                     {"kind", "refund"},
                     {"status", "success"},
                     {"gateway", json::member(allocation, "gateway")},
                     {"amount", json::member(allocation, "amount")},
                     {"created_at", demoSettlementNow().toStdString()}});
            }
            Json &members = changes->members[id];
            if (!members.is_object())
                members = Json::object();
            members["updated_at"] = demoSettlementNow().toStdString();
            FakeResponse answer = FakeResponse::json(200, {{"data",
                                                            {{"id", "settle-" + key.toStdString()},
                                                             {"method", method.toStdString()},
                                                             {"status", "completed"},
                                                             {"amount", double(due) / 100.0},
                                                             {"allocations", allocations}}}});
            changes->answered.insert(key, answer);
            return answer;
        });

    retail.on(
        "PUT", QStringLiteral("/api/v1/orders/:id"),
        [&retail, changes](const RecordedRequest &request, const RouteParams &params) {
            const QString id = params.value(QStringLiteral("id"));
            Json order = demoSettlementRead(retail, request, demoSettlementOrderPath(id));
            if (!order.is_object())
                return demoSettlementFailure(404, "Order not found.");
            const Json body = request.json();
            if (!body.is_object())
                return demoSettlementFailure(422, "Nothing to change.");
            if (json::toQString(json::member(body, "reason")).trimmed().isEmpty())
                return demoSettlementFailure(422, "Give a reason for the correction.");
            const Json &expected = json::member(body, "expected_updated_at");
            if (expected.is_string()) {
                const QDateTime was =
                    QDateTime::fromString(json::toQString(expected), Qt::ISODateWithMs);
                const QDateTime is = QDateTime::fromString(
                    json::toQString(json::member(order, "updated_at")), Qt::ISODateWithMs);
                if (was.isValid() && is.isValid() && was != is)
                    return demoSettlementFailure(
                        409, "The order changed since it was loaded. Reload it and try again.");
            }
            const Json &expectedValues = json::member(body, "expected_values");
            Json &members = changes->members[id];
            if (!members.is_object())
                members = Json::object();
            for (const char *key :
                 {"email", "phone", "note", "shipping_address", "billing_address"}) {
                if (!body.contains(key))
                    continue;
                if (expectedValues.is_object() && expectedValues.contains(key) &&
                    !json::contentEqual(json::member(expectedValues, key),
                                        demoSettlementCurrent(order, key)))
                    return demoSettlementFailure(
                        409, "The order changed since it was loaded. Reload it and try again.");
                if (json::member(body, key).is_object()) {
                    Json address = order[key].is_object() ? order[key] : Json::object();
                    for (auto it = json::member(body, key).begin();
                         it != json::member(body, key).end(); ++it)
                        address[it.key()] = it.value();
                    members[key] = address;
                } else {
                    members[key] = json::member(body, key);
                }
            }
            members["updated_at"] = demoSettlementNow().toStdString();
            for (auto it = members.begin(); it != members.end(); ++it)
                order[it.key()] = it.value();
            return FakeResponse::json(200, {{"data", order}});
        });

    retail.on("POST", QStringLiteral("/api/v1/insurance/claims/:id/payments"),
              [&retail, changes](const RecordedRequest &request, const RouteParams &params) {
                  const QByteArray key = request.header("Idempotency-Key");
                  if (!key.isEmpty()) {
                      if (const auto it = changes->answered.constFind(key);
                          it != changes->answered.cend())
                          return *it;
                  }
                  const QString claimId = params.value(QStringLiteral("id"));
                  const Json order = demoSettlementFindClaimOrder(retail, request, claimId);
                  if (!order.is_object())
                      return demoSettlementFailure(404, "Claim not found.");
                  const Json body = request.json();
                  const Json &amount = json::member(body, "amount");
                  if (!amount.is_number() || demoSettlementCents(amount) <= 0)
                      return demoSettlementFailure(422, "Enter a valid amount.");
                  const Json &claim = json::member(order, "insurance_claim");
                  const Json &approved = json::member(claim, "approved_amount");
                  long long outstanding = demoSettlementCents(
                      approved.is_null() ? json::member(claim, "expected_amount") : approved);
                  for (const Json &transaction : json::member(order, "transactions")) {
                      if (json::member(transaction, "gateway") == "insurance" &&
                          json::member(transaction, "status") == "success")
                          outstanding -= demoSettlementCents(json::member(transaction, "amount"));
                  }
                  if (demoSettlementCents(amount) > outstanding)
                      return demoSettlementFailure(422, "Amount exceeds the outstanding balance.");
                  const QString orderId = json::toQString(json::member(order, "id"));
                  Json payment = {
                      {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                      {"kind", "sale"},
                      {"status", "success"},
                      {"gateway", "insurance"},
                      {"amount", amount},
                      {"created_at", demoSettlementNow().toStdString()}};
                  if (body.contains("reference"))
                      payment["authorization"] = json::member(body, "reference");
                  Json &added = changes->transactions[orderId];
                  if (!added.is_array())
                      added = Json::array();
                  added.push_back(payment);
                  FakeResponse answer =
                      FakeResponse::json(201, {{"data",
                                                {{"id", payment["id"]},
                                                 {"claim_id", claimId.toStdString()},
                                                 {"amount", amount},
                                                 {"reference", json::member(body, "reference")}}}});
                  if (!key.isEmpty())
                      changes->answered.insert(key, answer);
                  return answer;
              });
}

} // namespace kelvra::test
