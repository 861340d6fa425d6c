// Demo routes of stock transfers: the list and its filters, one transfer, create (a draft),
// and the status machine (submit, ship, receive in parts, cancel, delete a draft); a move the
// status does not allow is refused with 422. Shipping takes the stock from the origin,
// receiving puts it at the destination. A repeated Idempotency-Key answers the first result and
// moves nothing. Demo Mart has ten transfers between Main floor and Back store (see the seed).

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cmath>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoTransfersState {
    std::shared_ptr<DemoStockBook> book;
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf;
    Json transfers = Json::array(); // newest first, each {"store", "record"}
    QHash<QByteArray, FakeResponse> byKey;
    int nextId = 1;
    int nextLine = 1;
};

FakeResponse transferRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

std::optional<QString> transferStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return std::nullopt;
    return json::toQString(json::member(*store, "id"));
}

Json transferFigure(double value)
{
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return static_cast<std::int64_t>(value);
    return value;
}

QString transferLocationNameOf(const QString &locationId)
{
    if (locationId == QLatin1String("loc-11-main"))
        return QStringLiteral("Main floor");
    if (locationId == QLatin1String("loc-11-back"))
        return QStringLiteral("Back store");
    if (locationId == QLatin1String("loc-12-main"))
        return QStringLiteral("Outlet floor");
    return {};
}

Json transferLocationStub(const QString &id)
{
    return Json{{"id", id.toStdString()},
                {"name", transferLocationNameOf(id).toStdString()},
                {"code", id.section(QLatin1Char('-'), -1).toUpper().toStdString()}};
}

std::string transferNow()
{
    return demoNowUtc().toString(Qt::ISODate).toStdString();
}

Json *transferTransferOf(DemoTransfersState &state, const QString &store, const QString &id)
{
    for (Json &entry : state.transfers) {
        if (json::toQString(json::member(entry, "store")) == store &&
            json::toQString(json::member(entry["record"], "id")) == id)
            return &entry["record"];
    }
    return nullptr;
}

Json transferLineJson(DemoTransfersState &state, const Json &level, double quantity, Json batchId)
{
    return Json{{"id", QStringLiteral("tl-%1").arg(state.nextLine++).toStdString()},
                {"variant_id", json::member(level, "variant_id")},
                {"variant_title", json::member(level, "variant_title")},
                {"variant_sku", json::member(level, "sku")},
                {"product_title", json::member(level, "product_title")},
                {"quantity_requested", transferFigure(quantity)},
                {"quantity_received", nullptr},
                {"batch_id", std::move(batchId)},
                {"batch_number", nullptr}};
}

Json transferTransferJson(const QString &id, const QString &number, const QString &status,
                          const QString &origin, const QString &destination, Json notes, Json items)
{
    double total = 0;
    for (const Json &item : items)
        total += item["quantity_requested"].get<double>();
    return Json{{"id", id.toStdString()},
                {"transfer_number", number.toStdString()},
                {"status", status.toStdString()},
                {"origin_location", transferLocationStub(origin)},
                {"destination_location", transferLocationStub(destination)},
                {"notes", std::move(notes)},
                {"shipped_at", nullptr},
                {"received_at", nullptr},
                {"cancelled_at", nullptr},
                {"created_at", transferNow()},
                {"created_by", {{"id", 501}, {"name", "Demo manager"}}},
                {"received_by", nullptr},
                {"total_items", transferFigure(total)},
                {"items", std::move(items)}};
}

// Demo Mart's ten between Main floor and Back store, over every status, newest first. Main
// floor awaits one pending transfer and one in transit, whose line has 4 of its 10 received.
void transferSeed(DemoTransfersState &state)
{
    const QString store = QString::fromLatin1(demo::kMartId);
    const QString main = QStringLiteral("loc-11-main");
    const QString back = QStringLiteral("loc-11-back");
    struct Seed {
        const char *status;
        bool fromBack;
        const char *variant;
        double requested;
        std::optional<double> received;
        const char *notes;
    };
    const Seed seeds[] = {
        {"pending", true, "v-5", 4, std::nullopt, nullptr},
        {"in_transit", true, "v-3", 10, 4, nullptr},
        {"draft", true, "v-1", 3, std::nullopt, "Top up the front shelf"},
        {"received", false, "v-2", 6, 6, nullptr},
        {"received", true, "v-4", 2, 2, nullptr},
        {"cancelled", false, "v-1", 5, std::nullopt, "Counted wrong"},
        {"received", false, "v-3", 12, 12, nullptr},
        {"cancelled", true, "v-2", 1, std::nullopt, nullptr},
        {"draft", true, "v-4", 8, std::nullopt, nullptr},
        {"received", true, "v-5", 9, 9, "Weekly restock"},
    };
    int number = 1;
    for (const Seed &seed : seeds) {
        const QString origin = seed.fromBack ? back : main;
        const QString destination = seed.fromBack ? main : back;
        const std::optional<Json> level =
            state.levelOf(store, origin, QString::fromLatin1(seed.variant));
        if (!level)
            continue;
        Json items = Json::array({transferLineJson(state, *level, seed.requested, nullptr)});
        if (seed.received)
            items[0]["quantity_received"] = transferFigure(*seed.received);
        Json record = transferTransferJson(
            QStringLiteral("tr-%1").arg(number), QStringLiteral("TR-%1").arg(1000 + number),
            QString::fromLatin1(seed.status), origin, destination,
            seed.notes ? Json(seed.notes) : Json(nullptr), std::move(items));
        const std::string when = demoNowUtc().addDays(-number).toString(Qt::ISODate).toStdString();
        record["created_at"] = when;
        const QString status = QString::fromLatin1(seed.status);
        if (status == QLatin1String("in_transit") || status == QLatin1String("received"))
            record["shipped_at"] = when;
        if (status == QLatin1String("received")) {
            record["received_at"] = when;
            record["received_by"] = Json{{"id", 501}, {"name", "Demo manager"}};
        }
        if (status == QLatin1String("cancelled"))
            record["cancelled_at"] = when;
        state.transfers.push_back(Json{{"store", demo::kMartId}, {"record", std::move(record)}});
        ++number;
    }
    state.nextId = number;
}

Json transferBodyOf(const RecordedRequest &request)
{
    try {
        return request.json();
    } catch (...) {
        return Json::object();
    }
}

FakeResponse transferRemembered(DemoTransfersState &state, const QByteArray &key,
                                FakeResponse answer)
{
    if (!key.isEmpty())
        state.byKey.insert(key, answer);
    return answer;
}

FakeResponse transferCreate(DemoTransfersState &state, const QString &store, const Json &body)
{
    const QString origin = json::toQString(json::member(body, "origin_location_id"));
    const QString destination = json::toQString(json::member(body, "destination_location_id"));
    if (transferLocationNameOf(origin).isEmpty() || transferLocationNameOf(destination).isEmpty())
        return transferRefusal(422, "The selected locations are invalid.");
    if (origin == destination)
        return transferRefusal(422, "The destination must differ from the origin.");
    const Json &items = json::member(body, "items");
    if (!items.is_array() || items.empty())
        return transferRefusal(422, "At least one item is required.");
    Json lines = Json::array();
    for (const Json &item : items) {
        const Json &quantity = json::member(item, "quantity");
        if (!quantity.is_number() || quantity.get<double>() <= 0)
            return transferRefusal(422, "Each quantity must be greater than zero.");
        const std::optional<Json> level =
            state.levelOf(store, origin, json::toQString(json::member(item, "variant_id")));
        if (!level)
            return transferRefusal(422, "The selected variant is invalid.");
        lines.push_back(transferLineJson(state, *level, quantity.get<double>(),
                                         json::member(item, "batch_id")));
    }
    const int number = state.nextId++;
    const bool submit = json::member(body, "submit") == Json(true);
    Json transfer = transferTransferJson(
        QStringLiteral("tr-%1").arg(number), QStringLiteral("TR-%1").arg(1000 + number),
        submit ? QStringLiteral("pending") : QStringLiteral("draft"), origin, destination,
        json::member(body, "notes"), std::move(lines));
    state.transfers.insert(state.transfers.begin(),
                           Json{{"store", store.toStdString()}, {"record", transfer}});
    return FakeResponse::json(201, Json{{"data", std::move(transfer)}});
}

void transferMoveStock(DemoTransfersState &state, const QString &store, const QString &location,
                       const Json &line, double quantity)
{
    state.book
        ->shifts[DemoStockBook::keyOf(store, location, json::toQString(line["variant_id"]))] +=
        quantity;
}

// One status step; a step the status does not allow is refused.
FakeResponse transferStep(DemoTransfersState &state, const RecordedRequest &request,
                          const QString &id, const QString &action)
{
    const std::optional<QString> store = transferStoreOf(request);
    if (!store)
        return transferRefusal(401, "Unauthenticated.");
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && state.byKey.contains(key))
        return state.byKey.value(key);
    Json *transfer = transferTransferOf(state, *store, id);
    if (!transfer)
        return transferRefusal(404, "Stock transfer not found.");
    const QString status = json::toQString((*transfer)["status"]);
    const QString origin = json::toQString((*transfer)["origin_location"]["id"]);
    const QString destination = json::toQString((*transfer)["destination_location"]["id"]);
    Json &items = (*transfer)["items"];
    if (action == QLatin1String("submit")) {
        if (status != QLatin1String("draft"))
            return transferRefusal(422, "Only a draft transfer can be submitted.");
        (*transfer)["status"] = "pending";
    } else if (action == QLatin1String("ship")) {
        if (status != QLatin1String("pending"))
            return transferRefusal(422, "Only a pending transfer can be shipped.");
        for (const Json &line : items)
            transferMoveStock(state, *store, origin, line,
                              -line["quantity_requested"].get<double>());
        (*transfer)["status"] = "in_transit";
        (*transfer)["shipped_at"] = transferNow();
    } else if (action == QLatin1String("receive")) {
        if (status != QLatin1String("in_transit"))
            return transferRefusal(422, "Only a transfer in transit can be received.");
        const Json body = transferBodyOf(request);
        const Json &received = json::member(body, "received_quantities");
        if (!received.is_object())
            return transferRefusal(422, "The received quantities are required.");
        for (const auto &[lineId, quantity] : received.items()) {
            const Json *line = nullptr;
            for (const Json &item : items) {
                if (json::member(item, "id") == Json(lineId))
                    line = &item;
            }
            if (!line)
                return transferRefusal(422, "A received line is not on this transfer.");
            const Json &already = json::member(*line, "quantity_received");
            const double outstanding = (*line)["quantity_requested"].get<double>() -
                                       (already.is_number() ? already.get<double>() : 0);
            if (!quantity.is_number() || quantity.get<double>() < 0 ||
                quantity.get<double>() > outstanding + 1e-9)
                return transferRefusal(422, "A received quantity exceeds what is outstanding.");
        }
        bool complete = true;
        for (Json &line : items) {
            const Json &quantity =
                json::member(received, json::toQString(line["id"]).toStdString());
            const double arrived = quantity.is_number() ? quantity.get<double>() : 0;
            const double before =
                line["quantity_received"].is_number() ? line["quantity_received"].get<double>() : 0;
            if (arrived > 0) {
                transferMoveStock(state, *store, destination, line, arrived);
                line["quantity_received"] = transferFigure(before + arrived);
            }
            if (before + arrived < line["quantity_requested"].get<double>())
                complete = false;
        }
        if (complete) {
            (*transfer)["status"] = "received";
            (*transfer)["received_at"] = transferNow();
            (*transfer)["received_by"] = Json{{"id", 501}, {"name", "Demo manager"}};
        }
    } else if (action == QLatin1String("cancel")) {
        if (status == QLatin1String("received") || status == QLatin1String("cancelled"))
            return transferRefusal(422, "This transfer can no longer be cancelled.");
        for (const Json &line : items) {
            if (line["quantity_received"].is_number() &&
                line["quantity_received"].get<double>() > 0)
                return transferRefusal(422, "A transfer with received stock cannot be cancelled.");
        }
        // Stock on its way goes back to the origin.
        if (status == QLatin1String("in_transit")) {
            for (const Json &line : items)
                transferMoveStock(state, *store, origin, line,
                                  line["quantity_requested"].get<double>());
        }
        (*transfer)["status"] = "cancelled";
        (*transfer)["cancelled_at"] = transferNow();
    }
    return transferRemembered(state, key, FakeResponse::json(200, Json{{"data", *transfer}}));
}

} // namespace

void registerDemoStockTransferRoutes(
    FakeBackend &retail, std::shared_ptr<DemoStockBook> book,
    std::function<std::optional<Json>(const QString &, const QString &, const QString &)> levelOf)
{
    auto state = std::make_shared<DemoTransfersState>();
    state->book = std::move(book);
    state->levelOf = std::move(levelOf);
    transferSeed(*state);

    retail.on(
        "GET", QStringLiteral("/api/v1/stock-transfers"),
        [state](const RecordedRequest &request, const RouteParams &) {
            const std::optional<QString> store = transferStoreOf(request);
            if (!store)
                return transferRefusal(401, "Unauthenticated.");
            const QString status = request.queryValue(QStringLiteral("status"));
            const QString origin = request.queryValue(QStringLiteral("origin_location_id"));
            const QString destination =
                request.queryValue(QStringLiteral("destination_location_id"));
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            Json matching = Json::array();
            for (const Json &entry : state->transfers) {
                const Json &record = json::member(entry, "record");
                if (json::toQString(json::member(entry, "store")) != *store)
                    continue;
                if (!status.isEmpty() && json::toQString(record["status"]) != status)
                    continue;
                if (!origin.isEmpty() && json::toQString(record["origin_location"]["id"]) != origin)
                    continue;
                if (!destination.isEmpty() &&
                    json::toQString(record["destination_location"]["id"]) != destination)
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
    retail.on("GET", QStringLiteral("/api/v1/stock-transfers/:id"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = transferStoreOf(request);
                  if (!store)
                      return transferRefusal(401, "Unauthenticated.");
                  const Json *transfer =
                      transferTransferOf(*state, *store, params.value(QStringLiteral("id")));
                  if (!transfer)
                      return transferRefusal(404, "Stock transfer not found.");
                  return FakeResponse::json(200, Json{{"data", *transfer}});
              });
    retail.on("POST", QStringLiteral("/api/v1/stock-transfers"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<QString> store = transferStoreOf(request);
                  if (!store)
                      return transferRefusal(401, "Unauthenticated.");
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return state->byKey.value(key);
                  return transferRemembered(
                      *state, key, transferCreate(*state, *store, transferBodyOf(request)));
              });
    for (const char *action : {"submit", "ship", "receive", "cancel"}) {
        const QString name = QString::fromLatin1(action);
        retail.on("POST", QStringLiteral("/api/v1/stock-transfers/:id/") + name,
                  [state, name](const RecordedRequest &request, const RouteParams &params) {
                      return transferStep(*state, request, params.value(QStringLiteral("id")),
                                          name);
                  });
    }
    retail.on("DELETE", QStringLiteral("/api/v1/stock-transfers/:id"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<QString> store = transferStoreOf(request);
                  if (!store)
                      return transferRefusal(401, "Unauthenticated.");
                  const QByteArray key = request.header("idempotency-key");
                  if (!key.isEmpty() && state->byKey.contains(key))
                      return state->byKey.value(key);
                  const QString id = params.value(QStringLiteral("id"));
                  const Json *transfer = transferTransferOf(*state, *store, id);
                  if (!transfer)
                      return transferRefusal(404, "Stock transfer not found.");
                  if (json::toQString((*transfer)["status"]) != QLatin1String("draft"))
                      return transferRefusal(422, "Only a draft transfer can be deleted.");
                  for (auto it = state->transfers.begin(); it != state->transfers.end(); ++it) {
                      if (&(*it)["record"] == transfer) {
                          state->transfers.erase(it);
                          break;
                      }
                  }
                  return transferRemembered(*state, key, FakeResponse::empty(204));
              });
}

} // namespace kelvra::test
