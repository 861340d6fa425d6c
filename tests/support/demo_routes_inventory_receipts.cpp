// Demo routes of goods receipts: the receipts history (Demo Mart has fourteen at Main floor), a
// receipt that books its lines into the stock, and a relocation that moves part of a booked
// line to another location. A repeated Idempotency-Key answers the first result and books
// nothing.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <array>
#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoReceiptsState {
    std::shared_ptr<DemoStockBook> book;
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf;
    Json receipts = Json::array(); // newest first, each {"store", "record"}
    QHash<QByteArray, FakeResponse> byKey;
    int nextId = 15;
};

FakeResponse receiptRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

std::optional<QString> receiptStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return std::nullopt;
    return json::toQString(json::member(*store, "id"));
}

Json receiptFigure(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

Json receiptBodyOf(const RecordedRequest &request)
{
    try {
        return request.json();
    } catch (...) {
        return Json::object();
    }
}

QString receiptLocationNameOf(const QString &locationId)
{
    if (locationId == QLatin1String("loc-11-main"))
        return QStringLiteral("Main floor");
    if (locationId == QLatin1String("loc-11-back"))
        return QStringLiteral("Back store");
    if (locationId == QLatin1String("loc-12-main"))
        return QStringLiteral("Outlet floor");
    return {};
}

Json receiptReceiptJson(const QString &id, const Json &level, const QString &locationId,
                        double quantity, Json unitCost, Json supplier, Json order, Json date)
{
    // The server keeps costs to six decimals, the total too.
    Json total = nullptr;
    if (unitCost.is_number())
        total = std::round(unitCost.get<double>() * quantity * 1e6) / 1e6;
    return Json{{"id", id.toStdString()},
                {"created_at", demoNowUtc().toString(Qt::ISODate).toStdString()},
                {"location_id", locationId.toStdString()},
                {"location_name", receiptLocationNameOf(locationId).toStdString()},
                {"variant_id", json::member(level, "variant_id")},
                {"variant_sku", json::member(level, "sku")},
                {"variant_title", json::member(level, "variant_title")},
                {"product_title", json::member(level, "product_title")},
                {"quantity", receiptFigure(quantity)},
                {"unit_cost", std::move(unitCost)},
                {"total_cost", std::move(total)},
                {"cost_snapshot_available", true},
                {"entered_quantity", receiptFigure(quantity)},
                {"pack_multiplier", 1},
                {"received_variant_id", json::member(level, "variant_id")},
                {"base_unit", "pcs"},
                {"entered_unit", "pcs"},
                {"received_date", std::move(date)},
                {"supplier_name", std::move(supplier)},
                {"purchase_order_number", std::move(order)},
                {"batch_id", nullptr},
                {"batch_number", nullptr},
                {"relocated_quantity", 0},
                {"relocatable_quantity", receiptFigure(quantity)},
                {"relocations", Json::array()},
                {"user", {{"id", "u-11"}, {"name", "Demo manager"}, {"email", nullptr}}}};
}

// Demo Mart's fourteen receipt lines at Main floor, newest first, one a day back: the newest
// a pack of 2 cases (24 pcs), one a legacy line whose cost is the batch's, not a snapshot, and
// one of which 3 already went to the back store. The stock they booked is in the seeded levels.
void receiptSeed(DemoReceiptsState &state)
{
    const QString main = QStringLiteral("loc-11-main");
    const std::array<const char *, 5> variants{"v-1", "v-2", "v-3", "v-4", "v-5"};
    const std::array<double, 5> costs{9.75, 21.0, 112.5, 80.0, 150.0};
    for (int index = 0; index < 14; ++index) {
        const std::size_t which = std::size_t(index) % variants.size();
        const std::optional<Json> level = state.levelOf(QString::fromLatin1(demo::kMartId), main,
                                                        QString::fromLatin1(variants[which]));
        if (!level)
            continue;
        const std::string day = demoToday().addDays(-1 - index).toString(Qt::ISODate).toStdString();
        const double quantity = 6 + index % 4 * 2;
        Json record = receiptReceiptJson(
            QStringLiteral("rcpt-%1").arg(14 - index), *level, main, quantity, costs[which],
            "Island Wholesale", QStringLiteral("PO-%1").arg(1042 - index).toStdString(), day);
        record["created_at"] = QDateTime(demoToday().addDays(-1 - index), QTime(9, 15), Qt::UTC)
                                   .toString(Qt::ISODate)
                                   .toStdString();
        if (index == 0) {
            record["quantity"] = 24;
            record["entered_quantity"] = 2;
            record["entered_unit"] = "case";
            record["pack_multiplier"] = 12;
            record["relocatable_quantity"] = 24;
            record["total_cost"] = std::round(costs[which] * 24 * 1e6) / 1e6;
        } else if (index == 4) {
            record["cost_snapshot_available"] = false;
            record["entered_quantity"] = nullptr;
            record["pack_multiplier"] = nullptr;
        } else if (index == 2) {
            record["relocated_quantity"] = 3;
            record["relocatable_quantity"] = receiptFigure(quantity - 3);
            record["relocations"].push_back(
                Json{{"id", "rel-1"},
                     {"to_location_id", "loc-11-back"},
                     {"to_location_name", "Back store"},
                     {"quantity", 3},
                     {"created_at", json::member(record, "created_at")}});
        }
        state.receipts.push_back(Json{{"store", demo::kMartId}, {"record", std::move(record)}});
    }
}

FakeResponse receiptRemembered(DemoReceiptsState &state, const QByteArray &key, FakeResponse answer)
{
    if (!key.isEmpty())
        state.byKey.insert(key, answer);
    return answer;
}

FakeResponse receiptReceive(DemoReceiptsState &state, const RecordedRequest &request)
{
    const std::optional<QString> store = receiptStoreOf(request);
    if (!store)
        return receiptRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && state.byKey.contains(key))
        return state.byKey.value(key);
    const Json body = receiptBodyOf(request);
    const QString locationId = json::toQString(json::member(body, "location_id"));
    if (receiptLocationNameOf(locationId).isEmpty())
        return receiptRefusal(422, "The selected location is invalid.");
    const Json &items = json::member(body, "items");
    if (!items.is_array() || items.empty())
        return receiptRefusal(422, "At least one item is required.");
    // Every line is checked before any is booked.
    QList<Json> levels;
    for (const Json &item : items) {
        const Json &quantity = json::member(item, "quantity");
        if (!quantity.is_number() || quantity.get<double>() <= 0)
            return receiptRefusal(422, "Each quantity must be greater than zero.");
        const std::optional<Json> level =
            state.levelOf(*store, locationId, json::toQString(json::member(item, "variant_id")));
        if (!level)
            return receiptRefusal(422, "The selected variant is invalid.");
        levels << *level;
    }
    Json lines = Json::array();
    double totalQuantity = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Json &item = items[index];
        const double quantity = json::member(item, "quantity").get<double>();
        const QString variantId = json::toQString(json::member(item, "variant_id"));
        state.book->shifts[DemoStockBook::keyOf(*store, locationId, variantId)] += quantity;
        totalQuantity += quantity;
        const QString id = QStringLiteral("rcpt-%1").arg(state.nextId++);
        state.receipts.insert(
            state.receipts.begin(),
            Json{{"store", store->toStdString()},
                 {"record", receiptReceiptJson(id, levels[qsizetype(index)], locationId, quantity,
                                               json::member(item, "unit_cost"),
                                               json::member(body, "supplier_name"),
                                               json::member(body, "purchase_order_number"),
                                               json::member(body, "received_date"))}});
        lines.push_back(Json{{"variant_id", variantId.toStdString()},
                             {"quantity", receiptFigure(quantity)},
                             {"batch_id", nullptr},
                             {"batch_number", json::member(item, "batch_number")},
                             {"unit_cost", json::member(item, "unit_cost")}});
    }
    return receiptRemembered(
        state, key,
        FakeResponse::json(
            201, Json{{"data",
                       {{"location_id", locationId.toStdString()},
                        {"location_name", receiptLocationNameOf(locationId).toStdString()},
                        {"supplier_name", json::member(body, "supplier_name")},
                        {"purchase_order_number", json::member(body, "purchase_order_number")},
                        {"received_date", json::member(body, "received_date")},
                        {"batch_tracking", *store == QLatin1String(demo::kMartId)},
                        {"total_quantity", receiptFigure(totalQuantity)},
                        {"total_lines", int(items.size())},
                        {"items", std::move(lines)}}}}));
}

Json *receiptReceiptOf(DemoReceiptsState &state, const QString &store, const QString &id)
{
    for (Json &entry : state.receipts) {
        if (json::toQString(json::member(entry, "store")) == store &&
            json::toQString(json::member(entry["record"], "id")) == id)
            return &entry["record"];
    }
    return nullptr;
}

FakeResponse receiptRelocate(DemoReceiptsState &state, const RecordedRequest &request)
{
    const std::optional<QString> store = receiptStoreOf(request);
    if (!store)
        return receiptRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && state.byKey.contains(key))
        return state.byKey.value(key);
    const Json body = receiptBodyOf(request);
    const QString to = json::toQString(json::member(body, "to_location_id"));
    if (receiptLocationNameOf(to).isEmpty())
        return receiptRefusal(422, "The selected destination is invalid.");
    const Json &items = json::member(body, "items");
    if (!items.is_array() || items.empty())
        return receiptRefusal(422, "At least one item is required.");
    for (const Json &item : items) {
        const Json *receipt =
            receiptReceiptOf(state, *store, json::toQString(json::member(item, "receipt_id")));
        const Json &quantity = json::member(item, "quantity");
        if (!receipt)
            return receiptRefusal(422, "The selected receipt is invalid.");
        if (json::toQString(json::member(*receipt, "location_id")) == to)
            return receiptRefusal(422, "The destination must differ from the received location.");
        if (!quantity.is_number() || quantity.get<double>() <= 0 ||
            quantity.get<double>() > json::member(*receipt, "relocatable_quantity").get<double>())
            return receiptRefusal(422, "The quantity exceeds what can still be relocated.");
    }
    double moved = 0;
    for (const Json &item : items) {
        Json &receipt =
            *receiptReceiptOf(state, *store, json::toQString(json::member(item, "receipt_id")));
        const double quantity = json::member(item, "quantity").get<double>();
        const QString from = json::toQString(receipt["location_id"]);
        const QString variant = json::toQString(receipt["variant_id"]);
        state.book->shifts[DemoStockBook::keyOf(*store, from, variant)] -= quantity;
        state.book->shifts[DemoStockBook::keyOf(*store, to, variant)] += quantity;
        receipt["relocated_quantity"] =
            receiptFigure(receipt["relocated_quantity"].get<double>() + quantity);
        receipt["relocatable_quantity"] =
            receiptFigure(receipt["relocatable_quantity"].get<double>() - quantity);
        receipt["relocations"].push_back(
            Json{{"id", QStringLiteral("rel-%1").arg(state.nextId++).toStdString()},
                 {"to_location_id", to.toStdString()},
                 {"to_location_name", receiptLocationNameOf(to).toStdString()},
                 {"quantity", receiptFigure(quantity)},
                 {"created_at", demoNowUtc().toString(Qt::ISODate).toStdString()}});
        moved += quantity;
    }
    return receiptRemembered(
        state, key,
        FakeResponse::json(200, Json{{"data",
                                      {{"total_quantity", receiptFigure(moved)},
                                       {"total_lines", int(items.size())}}}}));
}

} // namespace

void registerDemoInventoryReceiptRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf)
{
    auto state = std::make_shared<DemoReceiptsState>();
    state->book = std::move(book);
    state->levelOf = std::move(levelOf);
    receiptSeed(*state);

    retail.on("GET", QStringLiteral("/api/v1/inventory/receipts"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = receiptStoreOf(request);
                  if (!store)
                      return receiptRefusal(401, "Unauthenticated.");
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  const int perPage =
                      std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
                  const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
                  Json matching = Json::array();
                  for (const Json &entry : state->receipts) {
                      const Json &record = json::member(entry, "record");
                      if (json::toQString(json::member(entry, "store")) != *store)
                          continue;
                      if (!location.isEmpty() &&
                          json::toQString(json::member(record, "location_id")) != location)
                          continue;
                      matching.push_back(record);
                  }
                  const int total = int(matching.size());
                  Json data = Json::array();
                  for (int at = (page - 1) * perPage; at < std::min(total, page * perPage); ++at)
                      data.push_back(matching[std::size_t(at)]);
                  return FakeResponse::json(
                      200, Json{{"data", std::move(data)},
                                {"meta",
                                 {{"current_page", page},
                                  {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                  {"per_page", perPage},
                                  {"total", total}}}});
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/receive"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  return receiptReceive(*state, request);
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/receipts/relocate"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  return receiptRelocate(*state, request);
              });
}

} // namespace kelvra::test
