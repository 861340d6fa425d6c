// Demo order corrections for the standalone fake backend: changing an order's items (amend or
// exchange) and giving it a delivery address, each priced by a preview first and stored by a
// commit that must carry the preview's token and the exact previewed body. The orders are
// served by the order routes; a stored correction is laid over what they answer. A commit
// repeated with the same idempotency key (body "idempotency_key" or the "Idempotency-Key"
// header) answers the first result and changes nothing more.

#include "support/demo_routes.h"

#include "support/fake_backend.h"

#include <QtCore/QHash>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoCorrectionBook {
    QHash<QString, Json> orderMembers;        // order id -> members replaced
    QHash<QString, Json> previews;            // preview token -> {"order_id", "kind", "payload"}
    QHash<QByteArray, FakeResponse> answered; // idempotency key -> first answer
    int nextToken = 1;
    int commits = 0;
};

FakeResponse demoCorrectionRefusal(int status, const char *message)
{
    return FakeResponse::json(status, {{"message", message}});
}

double demoCorrectionMoney(double value)
{
    return static_cast<double>(std::llround(value * 100.0)) / 100.0;
}

void demoCorrectionApply(const DemoCorrectionBook &book, Json &order)
{
    if (!order.is_object())
        return;
    const auto members = book.orderMembers.constFind(json::toQString(json::member(order, "id")));
    if (members == book.orderMembers.cend())
        return;
    for (auto it = members->begin(); it != members->end(); ++it)
        order[it.key()] = it.value();
}

// The order as the routes serve it now, corrections included; null when unknown.
Json demoCorrectionOrder(FakeBackend &retail, const RecordedRequest &caller, const QString &id)
{
    RecordedRequest read = caller;
    read.method = "GET";
    read.path = QStringLiteral("/api/v1/orders/") + id;
    read.rawPath = read.path.toUtf8();
    read.query = QUrlQuery();
    read.rawQuery.clear();
    read.body.clear();
    const FakeResponse answer = retail.dispatch(read);
    if (answer.status != 200 || !answer.body.is_object())
        return Json();
    return json::member(answer.body, "data");
}

double demoCorrectionNumber(const Json &value)
{
    return DoubleConverter::fromJson(value);
}

// The price of a catalogue variant, and its product and variant titles.
std::optional<Json> demoCorrectionVariant(const QString &variantId)
{
    for (int position = 0; position < demoCatalogueHandMadeCount(); ++position) {
        const Json product = demoCatalogueProductAt(position);
        for (const Json &variant : json::member(product, "variants")) {
            if (json::toQString(json::member(variant, "id")) != variantId)
                continue;
            Json found = variant;
            found["product_id"] = json::member(product, "id");
            found["product_title"] = json::member(product, "title");
            return found;
        }
    }
    return std::nullopt;
}

double demoCorrectionPaid(const Json &order)
{
    double paid = 0;
    for (const Json &transaction : json::member(order, "transactions")) {
        if (json::member(transaction, "status") != "success")
            continue;
        const Json &kind = json::member(transaction, "kind");
        const double amount = demoCorrectionNumber(json::member(transaction, "amount"));
        if (kind == "sale" || kind == "capture")
            paid += amount;
        else if (kind == "refund")
            paid -= amount;
    }
    if (paid == 0 && (json::member(order, "financial_status") == "paid" ||
                      json::member(order, "is_paid") == true))
        paid = demoCorrectionNumber(json::member(order, "total_price"));
    return paid;
}

double demoCorrectionLinesTotal(const Json &lines)
{
    double total = 0;
    for (const Json &line : lines)
        total += demoCorrectionNumber(json::member(line, "price")) *
                 demoCorrectionNumber(json::member(line, "quantity"));
    return total;
}

// The order's lines after an item change, and what the change is worth.
struct DemoItemChange {
    Json lines = Json::array();
    double returnValue = 0;
    double additionsValue = 0;
    const char *refused = nullptr;
};

DemoItemChange demoItemChange(const Json &order, const Json &payload)
{
    DemoItemChange change;
    const bool exchange = json::member(payload, "mode") == "exchange";
    change.lines = json::member(order, "line_items");
    if (!change.lines.is_array())
        change.lines = Json::array();
    for (const Json &item : json::member(payload, "items")) {
        const Json &id = json::member(item, "line_item_id");
        const double quantity = demoCorrectionNumber(json::member(item, "quantity"));
        bool found = false;
        for (Json &line : change.lines) {
            if (json::member(line, "id") != id)
                continue;
            found = true;
            const double current = demoCorrectionNumber(json::member(line, "quantity"));
            const double price = demoCorrectionNumber(json::member(line, "price"));
            if (exchange) {
                if (quantity > current) {
                    change.refused = "More units returned than the line holds.";
                    return change;
                }
                change.returnValue += price * quantity;
                line["quantity"] = current - quantity;
            } else {
                line["quantity"] = quantity;
            }
        }
        if (!found) {
            change.refused = "Unknown order line.";
            return change;
        }
    }
    int added = 0;
    for (const Json &addition : json::member(payload, "additions")) {
        const QString variantId = json::toQString(json::member(addition, "variant_id"));
        const std::optional<Json> variant = demoCorrectionVariant(variantId);
        const double quantity = demoCorrectionNumber(json::member(addition, "quantity"));
        const double price = variant ? demoCorrectionNumber(json::member(*variant, "price")) : 0;
        change.additionsValue += price * quantity;
        const Json noTitle = Json("Added product");
        const Json &productTitle = variant ? json::member(*variant, "product_title") : noTitle;
        change.lines.push_back(
            {{"id", (QStringLiteral("adj-") + json::toQString(json::member(order, "id")) + '-' +
                     QString::number(++added) + '-' + variantId)
                        .toStdString()},
             {"variant_id", variantId.toStdString()},
             {"product_id", variant ? json::member(*variant, "product_id") : Json()},
             {"title", productTitle},
             {"variant_title", variant ? json::member(*variant, "title") : Json()},
             {"quantity", quantity},
             {"price", price},
             {"fulfillment_status", nullptr}});
    }
    Json kept = Json::array();
    for (Json &line : change.lines) {
        if (demoCorrectionNumber(json::member(line, "quantity")) > 0)
            kept.push_back(std::move(line));
    }
    change.lines = std::move(kept);
    return change;
}

Json demoItemPreview(const Json &order, const Json &payload, const DemoItemChange &change)
{
    const bool exchange = json::member(payload, "mode") == "exchange";
    const double before = demoCorrectionNumber(json::member(order, "total_price"));
    const double tax = demoCorrectionNumber(json::member(order, "total_tax"));
    const double discounts = demoCorrectionNumber(json::member(order, "total_discounts"));
    const double shipping = demoCorrectionNumber(json::member(order, "total_shipping"));
    Json preview = Json::object();
    preview["before_total"] = before;
    if (exchange) {
        const double replacement = demoCorrectionMoney(change.additionsValue);
        const double credit = demoCorrectionMoney(change.returnValue);
        preview["after"] = {
            {"total_price", replacement}, {"total_discounts", 0.0}, {"total_tax", 0.0}};
        preview["return_value"] = credit;
        preview["amount_due"] = demoCorrectionMoney(std::max(0.0, replacement - credit));
        preview["refund_due"] = 0.0;
        preview["store_credit_remaining"] =
            demoCorrectionMoney(std::max(0.0, credit - replacement));
    } else {
        const double after = demoCorrectionMoney(demoCorrectionLinesTotal(change.lines) -
                                                 discounts + tax + shipping);
        const double paid = demoCorrectionPaid(order);
        preview["after"] = {
            {"total_price", after}, {"total_discounts", discounts}, {"total_tax", tax}};
        preview["return_value"] = 0.0;
        preview["amount_due"] = demoCorrectionMoney(std::max(0.0, after - paid));
        preview["refund_due"] = demoCorrectionMoney(std::max(0.0, paid - after));
        preview["credit_delta"] = 0.0;
    }
    return preview;
}

// A delivery destination's tax: 8 % of the goods inside the Maldives, none abroad.
Json demoAddressPreview(const Json &order, const Json &payload)
{
    const double before = demoCorrectionNumber(json::member(order, "total_price"));
    const double beforeTax = demoCorrectionNumber(json::member(order, "total_tax"));
    const double shipping = demoCorrectionNumber(json::member(order, "total_shipping"));
    const double goods = before - beforeTax - shipping;
    const bool domestic =
        json::member(json::member(payload, "shipping_address"), "country_code") == "MV";
    const double tax = demoCorrectionMoney(domestic ? goods * 0.08 : 0.0);
    const double after = demoCorrectionMoney(goods + tax + shipping);
    const double paid = demoCorrectionPaid(order);
    return {{"before", {{"total_price", before}, {"total_tax", beforeTax}}},
            {"after", {{"total_price", after}, {"total_tax", tax}, {"total_shipping", shipping}}},
            {"amount_due", demoCorrectionMoney(std::max(0.0, after - paid))},
            {"refund_due", demoCorrectionMoney(std::max(0.0, paid - after))}};
}

const char *demoAddressRefusal(const Json &order, const Json &payload)
{
    if (json::member(order, "shipping_address").is_object())
        return "This order already has a shipping address.";
    const Json &address = json::member(payload, "shipping_address");
    if (json::toQString(json::member(address, "address1")).isEmpty() ||
        json::toQString(json::member(address, "city")).isEmpty() ||
        json::toQString(json::member(address, "country_code")).isEmpty())
        return "Address line 1, city and country are required.";
    if (json::toQString(json::member(payload, "reason")).trimmed().isEmpty())
        return "A reason is required.";
    return nullptr;
}

using DemoCorrectionPreview =
    std::function<FakeResponse(const Json &order, const Json &payload, QString &token)>;

FakeBackend::Handler demoCorrectionPreviewRoute(FakeBackend &retail,
                                                std::shared_ptr<DemoCorrectionBook> book,
                                                const char *kind, DemoCorrectionPreview make)
{
    return [&retail, book, kind, make](const RecordedRequest &request, const RouteParams &params) {
        const QString orderId = params.value(QStringLiteral("id"));
        const Json order = demoCorrectionOrder(retail, request, orderId);
        if (!order.is_object())
            return demoCorrectionRefusal(404, "Order not found.");
        const Json payload = request.json();
        QString token = QStringLiteral("demo-preview-%1").arg(book->nextToken++);
        FakeResponse answer = make(order, payload, token);
        if (answer.status == 200)
            book->previews.insert(
                token, {{"order_id", orderId.toStdString()}, {"kind", kind}, {"payload", payload}});
        return answer;
    };
}

using DemoCorrectionCommit =
    std::function<Json(const Json &order, const Json &payload, DemoCorrectionBook &book)>;

FakeBackend::Handler demoCorrectionCommitRoute(FakeBackend &retail,
                                               std::shared_ptr<DemoCorrectionBook> book,
                                               const char *kind, DemoCorrectionCommit commit)
{
    return [&retail, book, kind, commit](const RecordedRequest &request,
                                         const RouteParams &params) {
        Json body = request.json();
        QByteArray key = request.header("Idempotency-Key");
        if (const Json &bodyKey = json::member(body, "idempotency_key"); bodyKey.is_string())
            key = QByteArray::fromStdString(bodyKey.get<std::string>());
        if (!key.isEmpty()) {
            if (const auto it = book->answered.constFind(key); it != book->answered.cend())
                return *it;
        }
        const QString orderId = params.value(QStringLiteral("id"));
        const QString token = json::toQString(json::member(body, "preview_token"));
        const auto preview = book->previews.constFind(token);
        if (key.isEmpty())
            return demoCorrectionRefusal(422, "An idempotency key is required.");
        if (preview == book->previews.cend() || json::member(*preview, "kind") != kind ||
            json::toQString(json::member(*preview, "order_id")) != orderId)
            return demoCorrectionRefusal(422, "The preview has expired. Review the changes again.");
        body.erase("preview_token");
        body.erase("idempotency_key");
        if (!json::contentEqual(body, json::member(*preview, "payload")))
            return demoCorrectionRefusal(422, "The changes differ from the reviewed preview.");
        const Json order = demoCorrectionOrder(retail, request, orderId);
        if (!order.is_object())
            return demoCorrectionRefusal(404, "Order not found.");
        const Json result = commit(order, body, *book);
        book->previews.remove(token);
        ++book->commits;
        FakeResponse answer = FakeResponse::json(200, {{"data", result}});
        book->answered.insert(key, answer);
        return answer;
    };
}

} // namespace

void registerDemoOrderCorrectionRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoCorrectionBook>();

    reviseDemoServedOrders(retail, [book](Json &order) { demoCorrectionApply(*book, order); });

    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/adjustments/preview"),
        demoCorrectionPreviewRoute(
            retail, book, "items", [](const Json &order, const Json &payload, QString &token) {
                if (json::toQString(json::member(payload, "reason")).trimmed().isEmpty())
                    return demoCorrectionRefusal(422, "A reason is required.");
                const DemoItemChange change = demoItemChange(order, payload);
                if (change.refused)
                    return demoCorrectionRefusal(422, change.refused);
                Json preview = demoItemPreview(order, payload, change);
                preview["preview_token"] = token.toStdString();
                return FakeResponse::json(200, {{"data", preview}});
            }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/adjustments"),
              demoCorrectionCommitRoute(
                  retail, book, "items",
                  [](const Json &order, const Json &payload, DemoCorrectionBook &kept) {
                      const DemoItemChange change = demoItemChange(order, payload);
                      const Json preview = demoItemPreview(order, payload, change);
                      Json &members = kept.orderMembers[json::toQString(json::member(order, "id"))];
                      if (!members.is_object())
                          members = Json::object();
                      members["line_items"] = change.lines;
                      if (json::member(payload, "mode") == "amend")
                          members["total_price"] =
                              json::member(json::member(preview, "after"), "total_price");
                      members["subtotal_price"] =
                          demoCorrectionMoney(demoCorrectionLinesTotal(change.lines));
                      return Json{
                          {"adjustment_id", "demo-adjustment-" + std::to_string(kept.commits + 1)},
                          {"amount_due", json::member(preview, "amount_due")},
                          {"refund_due", json::member(preview, "refund_due")}};
                  }));

    retail.on(
        "POST", QStringLiteral("/api/v1/orders/:id/delivery-address/preview"),
        demoCorrectionPreviewRoute(retail, book, "address",
                                   [](const Json &order, const Json &payload, QString &token) {
                                       if (const char *refused = demoAddressRefusal(order, payload))
                                           return demoCorrectionRefusal(422, refused);
                                       Json preview = demoAddressPreview(order, payload);
                                       preview["preview_token"] = token.toStdString();
                                       return FakeResponse::json(200, {{"data", preview}});
                                   }));
    retail.on("POST", QStringLiteral("/api/v1/orders/:id/delivery-address"),
              demoCorrectionCommitRoute(
                  retail, book, "address",
                  [](const Json &order, const Json &payload, DemoCorrectionBook &kept) {
                      const Json preview = demoAddressPreview(order, payload);
                      Json &members = kept.orderMembers[json::toQString(json::member(order, "id"))];
                      if (!members.is_object())
                          members = Json::object();
                      members["shipping_address"] = json::member(payload, "shipping_address");
                      members["fulfillment_type"] = "shipping";
                      members["total_tax"] =
                          json::member(json::member(preview, "after"), "total_tax");
                      members["total_price"] =
                          json::member(json::member(preview, "after"), "total_price");
                      return Json{{"amount_due", json::member(preview, "amount_due")},
                                  {"refund_due", json::member(preview, "refund_due")}};
                  }));
}

} // namespace kelvra::test
