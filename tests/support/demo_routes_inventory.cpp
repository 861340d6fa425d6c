// Demo routes of a store's inventory: its settings, the adjustments it booked and the quantity
// changes that book them. A change names the on-hand quantity the user saw; when the stock
// moved since, the server refuses it. A repeated Idempotency-Key answers the first result.

#include "foundation/utils/json.h"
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

struct DemoInventoryState {
    std::shared_ptr<DemoStockBook> book;
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf;
    Json adjustments = Json::array(); // newest first, each with its store
    QHash<QByteArray, FakeResponse> byKey;
    DemoBatchStock batches;
    int nextId = 1;
};

FakeResponse inventoryAnswer(int status, Json body)
{
    return FakeResponse::json(status, std::move(body));
}

FakeResponse inventoryRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

std::optional<QString> inventoryStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return std::nullopt;
    return json::toQString(json::member(*store, "id"));
}

bool isAdjustmentReason(const Json &reason)
{
    static const std::array<const char *, 10> reasons{
        "correction", "damaged",     "theft",        "loss",        "received",
        "returned",   "transfer_in", "transfer_out", "cycle_count", "other"};
    if (!reason.is_string())
        return false;
    for (const char *known : reasons) {
        if (reason.get<std::string>() == known)
            return true;
    }
    return false;
}

Json figureJson(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

// One quantity change: `setTo` says whether the figure is the counted quantity.
FakeResponse changeStock(DemoInventoryState &state, const RecordedRequest &request,
                         const QString &variantId, bool setTo)
{
    const std::optional<QString> store = inventoryStoreOf(request);
    if (!store)
        return inventoryRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && state.byKey.contains(key))
        return state.byKey.value(key);
    Json body;
    try {
        body = request.json();
    } catch (...) {
    }
    const Json &figure = json::member(body, setTo ? "quantity" : "adjustment");
    const Json &expected = json::member(body, "expected_on_hand");
    if (!figure.is_number() || !expected.is_number())
        return inventoryRefusal(422, "The quantity and the expected on-hand figure are required.");
    if (!isAdjustmentReason(json::member(body, "reason")))
        return inventoryRefusal(422, "The selected reason is invalid.");
    QString locationId = json::toQString(json::member(body, "location_id"));
    if (locationId.isEmpty())
        locationId = *store == QLatin1String(demo::kMartId) ? QStringLiteral("loc-11-main")
                                                            : QStringLiteral("loc-12-main");
    const std::optional<Json> level = state.levelOf(*store, locationId, variantId);
    if (!level)
        return inventoryRefusal(404, "No stock of this variant at that location.");
    const double before = json::member(*level, "on_hand").get<double>() +
                          state.book->shift(*store, locationId, variantId);
    // A change naming a batch is checked against, and booked on, that batch's stock there.
    const QString batchId = json::toQString(json::member(body, "batch_id"));
    std::optional<double> batchBefore;
    if (!batchId.isEmpty()) {
        batchBefore = state.batches.onHandAt(*store, batchId, locationId);
        if (!batchBefore)
            return inventoryRefusal(422, "The batch holds no stock of this variant there.");
    }
    const double seen = batchBefore.value_or(before);
    if (std::fabs(seen - expected.get<double>()) > 1e-9)
        return inventoryRefusal(409, "Stock changed since it was read. Reload and try again.");
    const double change = setTo ? figure.get<double>() - seen : figure.get<double>();
    const double after = before + change;
    if (after < 0 || seen + change < 0)
        return inventoryRefusal(422, "Stock cannot go below zero.");
    state.book->shifts[DemoStockBook::keyOf(*store, locationId, variantId)] += change;
    if (batchBefore)
        state.batches.change(*store, batchId, locationId, change,
                             json::toQString(json::member(body, "reason")));

    const QString id = QStringLiteral("adj-%1").arg(state.nextId++);
    state.adjustments.insert(
        state.adjustments.begin(),
        Json{
            {"store", store->toStdString()},
            {"record",
             {{"id", id.toStdString()},
              {"created_at", "2026-12-29T09:00:00Z"},
              {"reason", json::member(body, "reason")},
              {"adjustment_type", setTo ? "set" : (change < 0 ? "remove" : "add")},
              {"location",
               {{"id", locationId.toStdString()}, {"name", json::member(*level, "location_name")}}},
              {"variant_id", variantId.toStdString()},
              {"variant_sku", json::member(*level, "sku")},
              {"variant_title", json::member(*level, "variant_title")},
              {"product_title", json::member(*level, "product_title")},
              {"quantity_before", figureJson(before)},
              {"quantity_adjusted", figureJson(change)},
              {"quantity_after", figureJson(after)},
              {"notes", nullptr},
              {"reference_type", nullptr},
              {"reference_id", nullptr},
              {"batch_id", json::member(body, "batch_id")},
              {"batch_number", nullptr},
              {"user", {{"name", "Demo manager"}}}}}});
    const FakeResponse answer = inventoryAnswer(200, Json{{"data",
                                                           {{"variant_id", variantId.toStdString()},
                                                            {"sku", json::member(*level, "sku")},
                                                            {"old_quantity", figureJson(before)},
                                                            {"new_quantity", figureJson(after)},
                                                            {"adjustment", figureJson(change)}}}});
    if (!key.isEmpty())
        state.byKey.insert(key, answer);
    return answer;
}

// Demo Mart's history at Main floor: sixty adjustments, newest first, one a day back from the
// demo's morning, each moving a seeded variant by a few units.
Json seededAdjustments(const DemoInventoryState &state)
{
    static const std::array<const char *, 6> reasons{"received", "damaged",     "correction",
                                                     "returned", "cycle_count", "theft"};
    const QString store = QString::fromLatin1(demo::kMartId);
    const std::array<const char *, 5> variants{"v-1", "v-2", "v-3", "v-4", "v-5"};
    const QDateTime morning(QDate(2026, 12, 29), QTime(8, 30), Qt::UTC);
    Json list = Json::array();
    for (int index = 0; index < 60; ++index) {
        const QString variant = QString::fromLatin1(variants[std::size_t(index) % variants.size()]);
        const std::optional<Json> level =
            state.levelOf(store, QStringLiteral("loc-11-main"), variant);
        if (!level)
            continue;
        const char *reason = reasons[std::size_t(index) % reasons.size()];
        const bool adds = QLatin1String(reason) == QLatin1String("received") ||
                          QLatin1String(reason) == QLatin1String("returned");
        const int change = adds ? 6 + index % 5 : -(1 + index % 3);
        const int after = json::member(*level, "on_hand").get<int>() + index % 4;
        list.push_back(
            Json{{"store", store.toStdString()},
                 {"record",
                  {{"id", QStringLiteral("adj-seed-%1").arg(index + 1).toStdString()},
                   {"created_at", morning.addDays(-index).toString(Qt::ISODate).toStdString()},
                   {"reason", reason},
                   {"adjustment_type", change < 0 ? "remove" : "add"},
                   {"location", {{"id", "loc-11-main"}, {"name", "Main floor"}}},
                   {"variant_id", variant.toStdString()},
                   {"variant_sku", json::member(*level, "sku")},
                   {"variant_title", json::member(*level, "variant_title")},
                   {"product_title", json::member(*level, "product_title")},
                   {"quantity_before", after - change},
                   {"quantity_adjusted", change},
                   {"quantity_after", after},
                   {"notes", index % 7 == 0 ? Json("Shelf check") : Json(nullptr)},
                   {"reference_type", nullptr},
                   {"reference_id", nullptr},
                   {"batch_id", nullptr},
                   {"batch_number", nullptr},
                   {"user", {{"name", "Demo manager"}}}}}});
    }
    return list;
}

} // namespace

void registerDemoInventoryRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf)
{
    auto state = std::make_shared<DemoInventoryState>();
    state->book = std::move(book);
    state->levelOf = std::move(levelOf);
    state->adjustments = seededAdjustments(*state);
    state->book->recordAdjustment =
        [held = std::weak_ptr<DemoInventoryState>(state)](const QString &store, Json record) {
            if (const auto kept = held.lock())
                kept->adjustments.insert(
                    kept->adjustments.begin(),
                    Json{{"store", store.toStdString()}, {"record", std::move(record)}});
        };

    retail.on("GET", QStringLiteral("/api/v1/inventory/settings"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = inventoryStoreOf(request);
                  if (!store)
                      return inventoryRefusal(401, "Unauthenticated.");
                  if (*store == QLatin1String(demo::kMartId)) {
                      return inventoryAnswer(
                          200,
                          Json{{"data",
                                {{"settings",
                                  {{"batch_tracking_enabled", true},
                                   {"costing_method", "wac"},
                                   {"inventory_cost_policy", "legacy_batch_first"}}},
                                 {"capabilities",
                                  {{"cost_corrections", true}, {"derived_pack_costs", true}}}}}});
                  }
                  return inventoryAnswer(
                      200, Json{{"data", {{"settings", {{"batch_tracking_enabled", false}}}}}});
              });

    state->batches = registerDemoInventoryBatchRoutes(retail);
    registerDemoInventoryReceiptRoutes(retail, state->book, state->levelOf);
    registerDemoStockTransferRoutes(retail, state->book, state->levelOf);
    registerDemoInventoryCountRoutes(retail, state->book, state->levelOf, state->batches);
    registerDemoInventoryExportRoutes(retail, state->book, state->levelOf);

    retail.on(
        "GET", QStringLiteral("/api/v1/inventory/adjustments"),
        [state](const RecordedRequest &request, const RouteParams &) {
            const std::optional<QString> store = inventoryStoreOf(request);
            if (!store)
                return inventoryRefusal(401, "Unauthenticated.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            Json matching = Json::array();
            for (const Json &entry : state->adjustments) {
                const Json &record = json::member(entry, "record");
                if (json::toQString(json::member(entry, "store")) != *store)
                    continue;
                if (!location.isEmpty() && json::toQString(json::member(
                                               json::member(record, "location"), "id")) != location)
                    continue;
                matching.push_back(record);
            }
            const int total = int(matching.size());
            Json data = Json::array();
            for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
                data.push_back(matching[std::size_t(index)]);
            return inventoryAnswer(
                200, Json{{"data", std::move(data)},
                          {"meta",
                           {{"current_page", page},
                            {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                            {"per_page", perPage},
                            {"total", total}}}});
        });

    retail.on("GET", QStringLiteral("/api/v1/inventory/adjustments/:id"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = inventoryStoreOf(request);
                  if (!store)
                      return inventoryRefusal(401, "Unauthenticated.");
                  for (const Json &entry : state->adjustments) {
                      const Json &record = json::member(entry, "record");
                      if (json::toQString(json::member(entry, "store")) == *store &&
                          json::toQString(json::member(record, "id")) ==
                              params.value(QStringLiteral("id")))
                          return inventoryAnswer(200, Json{{"data", record}});
                  }
                  return inventoryRefusal(404, "Adjustment not found.");
              });

    retail.on("POST", QStringLiteral("/api/v1/inventory/:variant/adjust"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  return changeStock(*state, request, params.value(QStringLiteral("variant")),
                                     false);
              });
    retail.on("PUT", QStringLiteral("/api/v1/inventory/:variant"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  return changeStock(*state, request, params.value(QStringLiteral("variant")),
                                     true);
              });

    registerDemoCostCorrectionRoutes(retail, state->book, state->levelOf);
}

} // namespace kelvra::test
