// Demo routes of a store's stock batches: the batch list and its filters, one batch with its
// movements and the orders its stock went into, the expiring and expired lists, a variant's
// batch summary, stock recorded before batch tracking, and the batch writes. Demo Mart holds
// fourteen batches of Tuna flakes, sunscreen and Cola Zero over every status (two expiring
// within the week, one past its date but still active, one recalled with three affected
// orders, one at both locations); Coconut water and Basmati rice at Main floor were counted
// before batch tracking. What the writes change, a quantity change naming a batch included, is
// kept for the backend's life; a repeated Idempotency-Key answers the first result and changes
// nothing.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoBatch {
    QString store;
    Json record;                  // the batch as the server answers it, "levels" included
    Json history = Json::array(); // newest first
    Json affectedOrders = Json::array();
};

struct DemoUnbatched {
    QString store;
    Json item;
};

struct DemoBatchBook {
    QList<DemoBatch> batches;
    QList<DemoUnbatched> unbatched;
    QHash<QByteArray, FakeResponse> byKey;
    int nextId = 1;
};

FakeResponse batchAnswer(int status, Json body)
{
    return FakeResponse::json(status, std::move(body));
}

FakeResponse batchRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

std::optional<QString> batchStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return std::nullopt;
    return json::toQString(json::member(*store, "id"));
}

Json figureOf(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

QString locationNameOf(const QString &locationId)
{
    if (locationId == QLatin1String("loc-11-main"))
        return QStringLiteral("Main floor");
    if (locationId == QLatin1String("loc-11-back"))
        return QStringLiteral("Back store");
    return {};
}

std::string dayFromToday(int offset)
{
    return demoToday().addDays(offset).toString(Qt::ISODate).toStdString();
}

// The server's figures of a batch: totals over its levels and the expiry flags from its date.
void recompute(Json &batch)
{
    double available = 0;
    double committed = 0;
    for (const Json &level : batch["levels"]) {
        available += json::member(level, "available").get<double>();
        committed += json::member(level, "committed").get<double>();
    }
    batch["total_available"] = figureOf(available);
    batch["total_committed"] = figureOf(committed);
    const QDate expiry = QDate::fromString(json::toQString(batch["expiration_date"]), Qt::ISODate);
    if (!expiry.isValid()) {
        batch["days_until_expiration"] = nullptr;
        batch["is_expired"] = false;
        batch["is_expiring_soon"] = false;
        return;
    }
    const qint64 days = demoToday().daysTo(expiry);
    batch["days_until_expiration"] = days;
    batch["is_expired"] = days < 0 || json::toQString(batch["status"]) == QLatin1String("expired");
    batch["is_expiring_soon"] = days >= 0 && days <= 30;
}

struct DemoBatchVariant {
    const char *id;
    const char *sku;
    const char *title;
    const char *product;
};

const DemoBatchVariant kDemoTuna{"v-2", "TF-185", "185 g", "Tuna flakes"};
const DemoBatchVariant kDemoSunscreen{"v-5", "SS-50", "SPF 50", "Reef-safe sunscreen"};
const DemoBatchVariant kDemoCola{"v-7", "COLA-Z-330", "Cola Zero 330 ml", "Cola"};

// A batch of `variant` holding `atMain` at Main floor and, when above 0, `atBack` at Back store.
Json demoBatch(const char *id, const char *number, Json lot, const DemoBatchVariant &variant,
               int expiresIn, int atMain, int atBack, const char *status, const char *unitCost)
{
    Json levels = Json::array({Json{{"location_id", "loc-11-main"},
                                    {"location_name", "Main floor"},
                                    {"available", atMain},
                                    {"committed", 0}}});
    if (atBack > 0)
        levels.push_back(Json{{"location_id", "loc-11-back"},
                              {"location_name", "Back store"},
                              {"available", atBack},
                              {"committed", 0}});
    Json batch{{"id", id},
               {"batch_number", number},
               {"lot_number", std::move(lot)},
               {"serial_number", nullptr},
               {"status", status},
               {"variant_id", variant.id},
               {"variant_sku", variant.sku},
               {"variant_title", variant.title},
               {"product_title", variant.product},
               {"manufactured_date", dayFromToday(expiresIn - 540)},
               {"expiration_date", dayFromToday(expiresIn)},
               {"best_before_date", nullptr},
               {"received_date", dayFromToday(expiresIn - 500)},
               {"supplier_name", "Ocean Pantry"},
               {"supplier_batch_number", nullptr},
               {"purchase_order_number", nullptr},
               {"unit_cost", unitCost},
               {"is_expired", false},
               {"is_expiring_soon", false},
               {"days_until_expiration", nullptr},
               {"total_available", 0},
               {"total_committed", 0},
               {"levels", std::move(levels)}};
    recompute(batch);
    return batch;
}

// The batch's receipt: what it first held, at each location, booked by the demo manager.
Json receivedMovement(const Json &batch, int index)
{
    const Json &level = json::member(batch, "levels")[0];
    const Json held = json::member(level, "available");
    return Json{{"id", QStringLiteral("bh-%1").arg(index).toStdString()},
                {"created_at", "2026-11-02T08:00:00Z"},
                {"adjustment_type", "received"},
                {"reason", "received"},
                {"quantity_before", 0},
                {"quantity_adjusted", held},
                {"quantity_after", held},
                {"notes", nullptr},
                {"reference_type", "receipt"},
                {"reference_id", QStringLiteral("rc-%1").arg(index).toStdString()},
                {"location_id", "loc-11-main"},
                {"location_name", "Main floor"},
                {"user_id", 17},
                {"user_name", "Demo manager"}};
}

Json affectedOrder(const char *id, const char *number, const char *total, const char *name,
                   Json email, Json phone)
{
    return Json{{"id", id},
                {"order_number", number},
                {"total", total},
                {"financial_status", "paid"},
                {"fulfillment_status", "fulfilled"},
                {"created_at", "2026-12-20T10:15:00Z"},
                {"customer",
                 {{"id", QStringLiteral("c-%1").arg(QLatin1String(id)).toStdString()},
                  {"name", name},
                  {"email", std::move(email)},
                  {"phone", std::move(phone)}}}};
}

// Demo Mart's fourteen batches over every status: two expiring within the week, one past its
// date but still active, one recalled with three affected orders, one at both locations.
std::shared_ptr<DemoBatchBook> seededBatchBook()
{
    auto book = std::make_shared<DemoBatchBook>();
    const QString mart = QString::fromLatin1(demo::kMartId);
    const Json seeded[] = {
        demoBatch("b-tuna-1", "TF-2412", "L-88", kDemoTuna, 12, 20, 0, "active", "18.50"),
        demoBatch("b-tuna-2", "TF-2406", nullptr, kDemoTuna, -5, 6, 0, "expired", "18.50"),
        demoBatch("b-tuna-3", "TF-2501", "L-91", kDemoTuna, 160, 0, 0, "consumed", "18.50"),
        demoBatch("b-tuna-4", "TF-2419", "L-93", kDemoTuna, 3, 8, 0, "active", "18.75"),
        demoBatch("b-tuna-5", "TF-2503", nullptr, kDemoTuna, 100, 6, 0, "quarantine", "18.75"),
        demoBatch("b-sun-1", "SS-2405", "S-11", kDemoSunscreen, 6, 5, 0, "active", "95.00"),
        demoBatch("b-sun-2", "SS-2311", "S-07", kDemoSunscreen, -3, 7, 0, "active", "92.50"),
        demoBatch("b-sun-3", "SS-2502", "S-14", kDemoSunscreen, 45, 6, 4, "active", "96.25"),
        demoBatch("b-sun-4", "SS-2408", nullptr, kDemoSunscreen, 20, 5, 0, "quarantine", "95.00"),
        demoBatch("b-sun-5", "SS-2506", "S-19", kDemoSunscreen, 300, 9, 0, "active", "97.00"),
        demoBatch("b-cola-1", "CZ-2410", "C-40", kDemoCola, 90, 10, 0, "recalled", "7.20"),
        demoBatch("b-cola-2", "CZ-2501", "C-52", kDemoCola, 200, 24, 0, "active", "7.20"),
        demoBatch("b-cola-3", "CZ-2406", nullptr, kDemoCola, -20, 3, 0, "expired", "7.10"),
        demoBatch("b-cola-4", "CZ-2312", "C-31", kDemoCola, -60, 0, 0, "consumed", "7.00"),
    };
    int index = 1;
    for (const Json &record : seeded) {
        DemoBatch batch{mart, record};
        batch.history.push_back(receivedMovement(record, index++));
        book->batches.append(std::move(batch));
    }
    book->batches[0].affectedOrders.push_back(
        affectedOrder("o-1001", "#1001", "74.00", "Aminath Rasheed", nullptr, "+9607771234"));
    Json &recalled = book->batches[10].affectedOrders;
    recalled.push_back(affectedOrder("o-1012", "#1012", "36.00", "Aminath Rasheed",
                                     "aminath@example.mv", "+9607771234"));
    recalled.push_back(
        affectedOrder("o-1017", "#1017", "24.00", "Hassan Ali", "hassan@example.mv", nullptr));
    recalled.push_back(affectedOrder("o-1023", "#1023", "60.00", "Aminath Rasheed",
                                     "aminath@example.mv", nullptr));
    for (const auto &[variant, title, sku, available, committed] :
         std::initializer_list<std::tuple<const char *, const char *, const char *, int, int>>{
             {"v-1", "Coconut water", "CW-330", 4, 0}, {"v-3", "Basmati rice", "BR-5000", 15, 2}}) {
        book->unbatched.append(DemoUnbatched{mart, Json{{"variant_id", variant},
                                                        {"sku", sku},
                                                        {"product_title", title},
                                                        {"variant_title", nullptr},
                                                        {"location_id", "loc-11-main"},
                                                        {"location_name", "Main floor"},
                                                        {"unbatched_available", available},
                                                        {"unbatched_committed", committed}}});
    }
    return book;
}

DemoBatch *batchOf(DemoBatchBook &book, const QString &store, const QString &id)
{
    for (DemoBatch &batch : book.batches) {
        if (batch.store == store && json::toQString(batch.record["id"]) == id)
            return &batch;
    }
    return nullptr;
}

bool holdsStockAt(const Json &batch, const QString &locationId)
{
    for (const Json &level : json::member(batch, "levels")) {
        if (json::toQString(json::member(level, "location_id")) == locationId)
            return true;
    }
    return false;
}

FakeResponse pageOf(const Json &items, const RecordedRequest &request)
{
    const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const int total = int(items.size());
    Json data = Json::array();
    for (int index = (page - 1) * perPage; index < std::min(total, page * perPage); ++index)
        data.push_back(items[std::size_t(index)]);
    return batchAnswer(200, Json{{"data", std::move(data)},
                                 {"meta",
                                  {{"current_page", page},
                                   {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                   {"per_page", perPage},
                                   {"total", total}}}});
}

using BatchWrite = std::function<FakeResponse(DemoBatchBook &, DemoBatch &, const Json &body)>;

// A write on one batch: the store, the key's replay, the batch, then `change`.
FakeResponse writeBatch(DemoBatchBook &book, const RecordedRequest &request, const QString &batchId,
                        const BatchWrite &change)
{
    const std::optional<QString> store = batchStoreOf(request);
    if (!store)
        return batchRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && book.byKey.contains(key))
        return book.byKey.value(key);
    DemoBatch *batch = batchOf(book, *store, batchId);
    if (!batch)
        return batchRefusal(404, "Batch not found.");
    Json body;
    try {
        body = request.json();
    } catch (...) {
    }
    FakeResponse answer = change(book, *batch, body);
    if (!key.isEmpty() && answer.status >= 200 && answer.status < 300)
        book.byKey.insert(key, answer);
    return answer;
}

FakeResponse changedBatch(DemoBatch &batch)
{
    recompute(batch.record);
    return batchAnswer(200, Json{{"data", batch.record}});
}

FakeResponse transferStock(DemoBatchBook &book, DemoBatch &batch, const Json &body)
{
    const QString from = json::toQString(json::member(body, "from_location_id"));
    const QString to = json::toQString(json::member(body, "to_location_id"));
    const Json &quantity = json::member(body, "quantity");
    if (!quantity.is_number() || quantity.get<double>() <= 0)
        return batchRefusal(422, "The quantity must be above zero.");
    if (locationNameOf(to).isEmpty() || from == to)
        return batchRefusal(422, "Choose another location to move the stock to.");
    const QString status = json::toQString(batch.record["status"]);
    if (status != QLatin1String("active"))
        return batchRefusal(422, "Only an active batch can be moved.");
    Json &levels = batch.record["levels"];
    Json *source = nullptr;
    for (Json &level : levels) {
        if (json::toQString(level["location_id"]) == from)
            source = &level;
    }
    const double moved = quantity.get<double>();
    if (!source || (*source)["available"].get<double>() + 1e-9 < moved)
        return batchRefusal(422, "The batch does not hold that much stock there.");
    const double before = (*source)["available"].get<double>();
    (*source)["available"] = figureOf(before - moved);
    Json *target = nullptr;
    for (Json &level : levels) {
        if (json::toQString(level["location_id"]) == to)
            target = &level;
    }
    if (!target) {
        levels.push_back(Json{{"location_id", to.toStdString()},
                              {"location_name", locationNameOf(to).toStdString()},
                              {"available", 0},
                              {"committed", 0}});
        target = &levels.back();
    }
    const double arrived = (*target)["available"].get<double>();
    (*target)["available"] = figureOf(arrived + moved);
    const auto movement = [&](const QString &location, double was, double change) {
        batch.history.insert(
            batch.history.begin(),
            Json{{"id", QStringLiteral("bh-%1").arg(100 + book.nextId++).toStdString()},
                 {"created_at", "2026-12-29T09:00:00Z"},
                 {"adjustment_type", change < 0 ? "transfer_out" : "transfer_in"},
                 {"reason", "transfer"},
                 {"quantity_before", figureOf(was)},
                 {"quantity_adjusted", figureOf(change)},
                 {"quantity_after", figureOf(was + change)},
                 {"notes", nullptr},
                 {"reference_type", "batch_transfer"},
                 {"reference_id", nullptr},
                 {"location_id", location.toStdString()},
                 {"location_name", locationNameOf(location).toStdString()},
                 {"user_id", 17},
                 {"user_name", "Demo manager"}});
    };
    movement(from, before, -moved);
    movement(to, arrived, moved);
    return changedBatch(batch);
}

// A status change allowed only from `from` (empty: any but recalled or consumed).
BatchWrite statusChange(const char *to, const char *from, const char *refusal)
{
    return [to, from, refusal](DemoBatchBook &, DemoBatch &batch, const Json &) {
        const QString status = json::toQString(batch.record["status"]);
        const bool allowed = *from ? status == QLatin1String(from)
                                   : status != QLatin1String("recalled") &&
                                         status != QLatin1String("consumed") &&
                                         status != QLatin1String(to);
        if (!allowed)
            return batchRefusal(422, refusal);
        batch.record["status"] = to;
        return changedBatch(batch);
    };
}

FakeResponse openLegacy(DemoBatchBook &book, const RecordedRequest &request)
{
    const std::optional<QString> store = batchStoreOf(request);
    if (!store)
        return batchRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && book.byKey.contains(key))
        return book.byKey.value(key);
    Json body;
    try {
        body = request.json();
    } catch (...) {
    }
    const QString location = json::toQString(json::member(body, "location_id"));
    const Json &variantIds = json::member(body, "variant_ids");
    if (!variantIds.is_null() && !variantIds.is_array())
        return batchRefusal(422, "The variant ids must be a list.");
    Json opened = Json::array();
    Json skipped = Json::array();
    const auto openOne = [&](qsizetype index) {
        const Json item = book.unbatched.at(index).item;
        const double available = json::member(item, "unbatched_available").get<double>();
        const double committed = json::member(item, "unbatched_committed").get<double>();
        const QString id = QStringLiteral("b-open-%1").arg(book.nextId++);
        Json batch{
            {"id", id.toStdString()},
            {"batch_number", QStringLiteral("OPEN-%1").arg(book.nextId).toStdString()},
            {"lot_number", nullptr},
            {"serial_number", nullptr},
            {"status", "active"},
            {"variant_id", json::member(item, "variant_id")},
            {"variant_sku", json::member(item, "sku")},
            {"variant_title", json::member(item, "variant_title")},
            {"product_title", json::member(item, "product_title")},
            {"manufactured_date", nullptr},
            {"expiration_date", nullptr},
            {"best_before_date", nullptr},
            {"received_date", nullptr},
            {"supplier_name", nullptr},
            {"supplier_batch_number", nullptr},
            {"purchase_order_number", nullptr},
            {"unit_cost", nullptr},
            {"is_expired", false},
            {"is_expiring_soon", false},
            {"days_until_expiration", nullptr},
            {"total_available", 0},
            {"total_committed", 0},
            {"levels", Json::array({Json{{"location_id", json::member(item, "location_id")},
                                         {"location_name", json::member(item, "location_name")},
                                         {"available", figureOf(available)},
                                         {"committed", figureOf(committed)}}})}};
        recompute(batch);
        opened.push_back(batch);
        book.batches.append(DemoBatch{*store, std::move(batch)});
        book.unbatched.removeAt(index);
    };
    const auto findItem = [&](const QString &variantId) -> qsizetype {
        for (qsizetype index = 0; index < book.unbatched.size(); ++index) {
            const DemoUnbatched &entry = book.unbatched.at(index);
            if (entry.store == *store &&
                (location.isEmpty() ||
                 json::toQString(json::member(entry.item, "location_id")) == location) &&
                (variantId.isEmpty() ||
                 json::toQString(json::member(entry.item, "variant_id")) == variantId))
                return index;
        }
        return -1;
    };
    if (variantIds.is_array()) {
        for (const Json &variant : variantIds) {
            const qsizetype index = findItem(json::toQString(variant));
            if (index < 0) {
                skipped.push_back(Json{{"variant_id", variant},
                                       {"reason", "No stock recorded before batch tracking."}});
                continue;
            }
            openOne(index);
        }
    } else {
        for (qsizetype index = findItem({}); index >= 0; index = findItem({}))
            openOne(index);
    }
    FakeResponse answer = batchAnswer(
        200, Json{{"data", {{"opened", std::move(opened)}, {"skipped", std::move(skipped)}}}});
    if (!key.isEmpty())
        book.byKey.insert(key, answer);
    return answer;
}

} // namespace

DemoBatchStock registerDemoInventoryBatchRoutes(FakeBackend &retail)
{
    auto book = seededBatchBook();
    DemoBatchStock stock;
    stock.onHandAt = [book](const QString &store, const QString &batchId,
                            const QString &locationId) -> std::optional<double> {
        DemoBatch *batch = batchOf(*book, store, batchId);
        if (!batch)
            return std::nullopt;
        for (const Json &level : batch->record["levels"]) {
            if (json::toQString(level["location_id"]) == locationId)
                return level["available"].get<double>() + level["committed"].get<double>();
        }
        return std::nullopt;
    };
    stock.sharesAt = [book](const QString &store, const QString &variantId,
                            const QString &locationId) {
        QList<DemoBatchShare> shares;
        for (const DemoBatch &batch : book->batches) {
            const Json &record = batch.record;
            if (batch.store != store || json::toQString(record["variant_id"]) != variantId ||
                json::toQString(record["status"]) != QLatin1String("active"))
                continue;
            for (const Json &level : record["levels"]) {
                if (json::toQString(level["location_id"]) == locationId)
                    shares.append(DemoBatchShare{
                        json::toQString(record["id"]), json::toQString(record["batch_number"]),
                        level["available"].get<double>() + level["committed"].get<double>()});
            }
        }
        return shares;
    };
    stock.change = [book](const QString &store, const QString &batchId, const QString &locationId,
                          double change, const QString &reason) {
        DemoBatch *batch = batchOf(*book, store, batchId);
        if (!batch)
            return;
        for (Json &level : batch->record["levels"]) {
            if (json::toQString(level["location_id"]) != locationId)
                continue;
            const double before = level["available"].get<double>();
            level["available"] = figureOf(before + change);
            batch->history.insert(
                batch->history.begin(),
                Json{{"id", QStringLiteral("bh-%1").arg(100 + book->nextId++).toStdString()},
                     {"created_at", "2026-12-29T09:00:00Z"},
                     {"adjustment_type", change < 0 ? "remove" : "add"},
                     {"reason", reason.toStdString()},
                     {"quantity_before", figureOf(before)},
                     {"quantity_adjusted", figureOf(change)},
                     {"quantity_after", figureOf(before + change)},
                     {"notes", nullptr},
                     {"reference_type", "adjustment"},
                     {"reference_id", nullptr},
                     {"location_id", locationId.toStdString()},
                     {"location_name", locationNameOf(locationId).toStdString()},
                     {"user_id", 17},
                     {"user_name", "Demo manager"}});
        }
        recompute(batch->record);
    };

    // The general pattern first: the latest registration that matches answers.
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/:id"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  DemoBatch *batch = batchOf(*book, *store, params.value(QStringLiteral("id")));
                  if (!batch)
                      return batchRefusal(404, "Batch not found.");
                  return batchAnswer(200, Json{{"data", batch->record}});
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  const QString status = request.queryValue(QStringLiteral("status"));
                  const bool expiring =
                      request.hasQueryItem(QStringLiteral("expiring_within_days"));
                  const int within =
                      request.queryValue(QStringLiteral("expiring_within_days")).toInt();
                  const bool expiredOnly =
                      request.queryValue(QStringLiteral("expired")) == QLatin1String("true");
                  const bool withStock =
                      request.queryValue(QStringLiteral("with_stock")) == QLatin1String("true");
                  Json matching = Json::array();
                  for (const DemoBatch &batch : book->batches) {
                      const Json &record = batch.record;
                      if (batch.store != *store)
                          continue;
                      if (!location.isEmpty() && !holdsStockAt(record, location))
                          continue;
                      if (!status.isEmpty() && json::toQString(record["status"]) != status)
                          continue;
                      const Json &days = record["days_until_expiration"];
                      if (expiring &&
                          !(days.is_number() && days.get<int>() >= 0 && days.get<int>() <= within))
                          continue;
                      if (expiredOnly && !record["is_expired"].get<bool>())
                          continue;
                      if (withStock && record["total_available"].get<double>() <= 0)
                          continue;
                      matching.push_back(record);
                  }
                  return pageOf(matching, request);
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/:id/history"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  DemoBatch *batch = batchOf(*book, *store, params.value(QStringLiteral("id")));
                  if (!batch)
                      return batchRefusal(404, "Batch not found.");
                  return pageOf(batch->history, request);
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/:id/affected-orders"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  DemoBatch *batch = batchOf(*book, *store, params.value(QStringLiteral("id")));
                  if (!batch)
                      return batchRefusal(404, "Batch not found.");
                  return batchAnswer(200, Json{{"data", {{"orders", batch->affectedOrders}}}});
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/expiring"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  const QString daysText = request.queryValue(QStringLiteral("days"));
                  const int within = daysText.isEmpty() ? 30 : daysText.toInt();
                  Json batches = Json::array();
                  for (const DemoBatch &batch : book->batches) {
                      const Json &days = batch.record["days_until_expiration"];
                      if (batch.store == *store && days.is_number() && days.get<int>() >= 0 &&
                          days.get<int>() <= within &&
                          json::toQString(batch.record["status"]) == QLatin1String("active"))
                          batches.push_back(batch.record);
                  }
                  return batchAnswer(200, Json{{"data", {{"batches", std::move(batches)}}}});
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/expired"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  // Past their date, still active and holding stock: still sellable, so
                  // someone has to take them off the shelf.
                  Json batches = Json::array();
                  for (const DemoBatch &batch : book->batches) {
                      if (batch.store == *store && batch.record["is_expired"].get<bool>() &&
                          json::toQString(batch.record["status"]) == QLatin1String("active") &&
                          batch.record["total_available"].get<double>() > 0)
                          batches.push_back(batch.record);
                  }
                  return batchAnswer(200, Json{{"data", {{"batches", std::move(batches)}}}});
              });
    retail.on("GET", QStringLiteral("/api/v1/inventory/batches/unbatched"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = batchStoreOf(request);
                  if (!store)
                      return batchRefusal(401, "Unauthenticated.");
                  const QString location = request.queryValue(QStringLiteral("location_id"));
                  QStringList variants;
                  for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
                      if (key == QLatin1String("variant_ids[]"))
                          variants << value;
                  }
                  Json items = Json::array();
                  for (const DemoUnbatched &entry : book->unbatched) {
                      if (entry.store != *store)
                          continue;
                      if (!location.isEmpty() &&
                          json::toQString(json::member(entry.item, "location_id")) != location)
                          continue;
                      if (!variants.isEmpty() && !variants.contains(json::toQString(
                                                     json::member(entry.item, "variant_id"))))
                          continue;
                      items.push_back(entry.item);
                  }
                  return batchAnswer(200, Json{{"data", {{"items", std::move(items)}}}});
              });
    // A variant's active batches at the location, earliest expiry first (first expired, first
    // out); a batch without a date comes last.
    retail.on(
        "GET", QStringLiteral("/api/v1/inventory/batches/variants/:variant/summary"),
        [book](const RecordedRequest &request, const RouteParams &params) {
            const std::optional<QString> store = batchStoreOf(request);
            if (!store)
                return batchRefusal(401, "Unauthenticated.");
            const QString location = request.queryValue(QStringLiteral("location_id"));
            QList<const Json *> matching;
            for (const DemoBatch &batch : book->batches) {
                const Json &record = batch.record;
                if (batch.store != *store || json::toQString(record["variant_id"]) !=
                                                 params.value(QStringLiteral("variant")))
                    continue;
                if (json::toQString(record["status"]) != QLatin1String("active"))
                    continue;
                if (!location.isEmpty() && !holdsStockAt(record, location))
                    continue;
                matching.append(&record);
            }
            std::stable_sort(matching.begin(), matching.end(),
                             [](const Json *left, const Json *right) {
                                 const QString a = json::toQString((*left)["expiration_date"]);
                                 const QString b = json::toQString((*right)["expiration_date"]);
                                 if (a.isEmpty() != b.isEmpty())
                                     return b.isEmpty();
                                 return a < b;
                             });
            Json batches = Json::array();
            for (const Json *found : matching) {
                const Json &record = *found;
                double available = 0;
                double committed = 0;
                for (const Json &level : record["levels"]) {
                    if (location.isEmpty() || json::toQString(level["location_id"]) == location) {
                        available += level["available"].get<double>();
                        committed += level["committed"].get<double>();
                    }
                }
                batches.push_back(Json{{"batch_id", record["id"]},
                                       {"batch_number", record["batch_number"]},
                                       {"lot_number", record["lot_number"]},
                                       {"status", record["status"]},
                                       {"expiration_date", record["expiration_date"]},
                                       {"days_until_expiration", record["days_until_expiration"]},
                                       {"total_available", figureOf(available)},
                                       {"total_committed", figureOf(committed)},
                                       {"is_expired", record["is_expired"]},
                                       {"is_expiring_soon", record["is_expiring_soon"]}});
            }
            return batchAnswer(200, Json{{"data", {{"batches", std::move(batches)}}}});
        });

    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/:id/transfer"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  return writeBatch(*book, request, params.value(QStringLiteral("id")),
                                    transferStock);
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/:id/recall"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  return writeBatch(*book, request, params.value(QStringLiteral("id")),
                                    statusChange("recalled", "", "This batch cannot be recalled."));
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/:id/expire"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  return writeBatch(*book, request, params.value(QStringLiteral("id")),
                                    statusChange("expired", "", "This batch cannot expire."));
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/:id/quarantine"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  return writeBatch(*book, request, params.value(QStringLiteral("id")),
                                    statusChange("quarantine", "active",
                                                 "Only an active batch can be quarantined."));
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/:id/release"),
              [book](const RecordedRequest &request, const RouteParams &params) {
                  return writeBatch(
                      *book, request, params.value(QStringLiteral("id")),
                      statusChange("active", "quarantine", "The batch is not in quarantine."));
              });
    retail.on("POST", QStringLiteral("/api/v1/inventory/batches/open-legacy"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  return openLegacy(*book, request);
              });
    return stock;
}

} // namespace kelvra::test
