// Demo routes of the administration panel's inventory section: each store's saved inventory
// settings over those the inventory routes serve, and the location writes over the locations
// they list, kept for the backend's life.
//
// Kelvra Demo Mart offers the valuation policy choice. A write needs "inventory:write" (the
// caller's own, or a step-up approval of it); a create with an Idempotency-Key seen before
// answers the first result and adds nothing. A location created here has no stock yet.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoInventorySettingsBook {
    QMutex mutex;
    QHash<QString, Json> settings;         // store -> settings as last saved
    QHash<QString, Json> edits;            // "<store>|<id>" -> the location as last saved
    QHash<QString, Json> createdLocations; // store -> locations created here, in order
    QHash<QString, QSet<QString>> deleted; // store -> ids deleted here
    QHash<QString, Json> created;          // "<store>|<key>" -> first answer
    int nextLocation = 1;
};

QString demoInventoryStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

QString demoLocationId(const Json &location)
{
    const Json &id = json::member(location, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

FakeResponse demoLocationInvalid(const std::string &field, const std::string &message)
{
    return FakeResponse::json(422, Json{{"message", message}, {"errors", {{field, {message}}}}});
}

// The locations as listed now: those served before, edited or deleted here, then those made
// here. Holds the book's lock.
Json demoLocationsNow(DemoInventorySettingsBook &book, const QString &store, const Json &served)
{
    Json out = Json::array();
    const QSet<QString> gone = book.deleted.value(store);
    const auto add = [&](const Json &location) {
        const QString id = demoLocationId(location);
        if (gone.contains(id))
            return;
        out.push_back(book.edits.value(store + QLatin1Char('|') + id, location));
    };
    if (served.is_array()) {
        for (const Json &location : served)
            add(location);
    }
    for (const Json &location : book.createdLocations.value(store, Json::array()))
        add(location);
    return out;
}

// The fields a location keeps of a write, as the server validates them.
std::optional<FakeResponse> demoLocationInto(const Json &body, Json &location)
{
    const Json &name = json::member(body, "name");
    if (!name.is_string() || QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
        return demoLocationInvalid("name", "The name field is required.");
    for (const char *key :
         {"name", "phone", "address1", "address2", "city", "province", "zip", "country",
          "province_code", "country_code", "is_active", "fulfills_online_orders", "pickup_enabled",
          "pickup_instructions", "pickup_lead_time_minutes"}) {
        if (body.contains(key))
            location[key] = body.at(key);
    }
    return std::nullopt;
}

} // namespace

void registerDemoInventorySettingsRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoInventorySettingsBook>();
    FakeBackend *backend = &retail;
    // The settings answer of the routes before, with what was saved here written over it.
    const auto settingsAnswer = [book](const QString &store, Json answer) {
        Json &data = answer["data"];
        if (!data.is_object())
            data = Json::object();
        if (store == QLatin1String(demo::kMartId))
            data["capabilities"]["inventory_cost_policy"] = true;
        QMutexLocker lock(&book->mutex);
        if (book->settings.contains(store))
            data["settings"] = book->settings.value(store);
        return answer;
    };
    retail.onFilter("GET", QStringLiteral("/api/v1/inventory/settings"),
                    [settingsAnswer](const RecordedRequest &request, const RouteParams &,
                                     const FakeBackend::Next &next) {
                        FakeResponse served = next();
                        const QString store = demoInventoryStoreOf(request);
                        if (served.status != 200 || store.isEmpty())
                            return served;
                        return FakeResponse::json(200, settingsAnswer(store, served.body));
                    });
    retail.on(
        "PUT", QStringLiteral("/api/v1/inventory/settings"),
        [book, backend, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "inventory:write"))
                return *refused;
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(422, Json{{"message", "Send the settings."}});
            for (const char *key :
                 {"low_stock_threshold", "out_of_stock_threshold", "expiration_warning_days"}) {
                const Json &value = json::member(*body, key);
                if (!value.is_null() && !(value.is_number_integer() && value.get<long long>() >= 0))
                    return demoLocationInvalid(key,
                                               "The value must be a whole number of at least 0.");
            }
            RecordedRequest reading = request;
            reading.method = "GET";
            reading.body.clear();
            Json answer = backend->dispatch(reading).body;
            Json settings = json::member(json::member(answer, "data"), "settings");
            if (!settings.is_object())
                settings = Json::object();
            for (const auto &[key, value] : body->items())
                settings[key] = value;
            answer["data"]["settings"] = settings;
            QMutexLocker lock(&book->mutex);
            book->settings.insert(demoInventoryStoreOf(request), settings);
            return FakeResponse::json(200, answer);
        });

    retail.onFilter(
        "GET", QStringLiteral("/api/v1/inventory/locations"),
        [book](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse served = next();
            if (served.status != 200)
                return served;
            Json answer = served.body;
            QMutexLocker lock(&book->mutex);
            answer["data"] = demoLocationsNow(*book, demoInventoryStoreOf(request),
                                              json::member(answer, "data"));
            return FakeResponse::json(200, answer);
        });
    // The list as listed now; none when the caller may not read it.
    const auto locationsNow = [book,
                               backend](const RecordedRequest &request) -> std::optional<Json> {
        RecordedRequest listing = request;
        listing.method = "GET";
        listing.path = QStringLiteral("/api/v1/inventory/locations");
        listing.rawPath = listing.path.toUtf8();
        listing.body.clear();
        const FakeResponse served = backend->dispatch(listing);
        if (served.status != 200)
            return std::nullopt;
        return json::member(served.body, "data");
    };
    const auto find = [](const Json &list, const QString &id) -> std::optional<Json> {
        if (list.is_array()) {
            for (const Json &location : list) {
                if (demoLocationId(location) == id)
                    return location;
            }
        }
        return std::nullopt;
    };
    retail.on("GET", QStringLiteral("/api/v1/inventory/locations/:id"),
              [locationsNow, find](const RecordedRequest &request, const RouteParams &params) {
                  const std::optional<Json> list = locationsNow(request);
                  if (!list)
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  if (std::optional<Json> found = find(*list, params.value(QStringLiteral("id"))))
                      return FakeResponse::json(200, Json{{"data", *found}});
                  return FakeResponse::json(404, Json{{"message", "Location not found."}});
              });
    // A location made here has no levels; a deleted one none to read.
    retail.onFilter("GET", QStringLiteral("/api/v1/inventory/locations/:id/levels"),
                    [book](const RecordedRequest &request, const RouteParams &params,
                           const FakeBackend::Next &next) {
                        const QString store = demoInventoryStoreOf(request);
                        const QString id = params.value(QStringLiteral("id"));
                        QMutexLocker lock(&book->mutex);
                        if (book->deleted.value(store).contains(id))
                            return FakeResponse::json(404, Json{{"message", "No such location."}});
                        for (const Json &made :
                             book->createdLocations.value(store, Json::array())) {
                            if (demoLocationId(made) == id)
                                return FakeResponse::json(200, Json{{"data", Json::array()},
                                                                    {"meta",
                                                                     {{"current_page", 1},
                                                                      {"last_page", 1},
                                                                      {"per_page", 100},
                                                                      {"total", 0}}}});
                        }
                        lock.unlock();
                        return next();
                    });
    retail.on("POST", QStringLiteral("/api/v1/inventory/locations"),
              [book, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "inventory:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the location."}});
                  const QString store = demoInventoryStoreOf(request);
                  const QString key = QString::fromUtf8(request.header("idempotency-key"));
                  const QString keyed = store + QLatin1Char('|') + key;
                  QMutexLocker lock(&book->mutex);
                  if (!key.isEmpty() && book->created.contains(keyed))
                      return FakeResponse::json(201, book->created.value(keyed));
                  Json location{{"id", "loc-new-" + std::to_string(book->nextLocation)},
                                {"is_active", true},
                                {"fulfills_online_orders", true},
                                {"pickup_enabled", false}};
                  if (std::optional<FakeResponse> invalid = demoLocationInto(*body, location))
                      return *invalid;
                  ++book->nextLocation;
                  Json &made = book->createdLocations[store];
                  if (!made.is_array())
                      made = Json::array();
                  made.push_back(location);
                  const Json answer{{"data", location}};
                  if (!key.isEmpty())
                      book->created.insert(keyed, answer);
                  return FakeResponse::json(201, answer);
              });
    retail.on("PUT", QStringLiteral("/api/v1/inventory/locations/:id"),
              [book, refusal, locationsNow, find](const RecordedRequest &request,
                                                  const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "inventory:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "Send the location."}});
                  const QString id = params.value(QStringLiteral("id"));
                  const std::optional<Json> list = locationsNow(request);
                  std::optional<Json> found = list ? find(*list, id) : std::nullopt;
                  if (!found)
                      return FakeResponse::json(404, Json{{"message", "Location not found."}});
                  if (std::optional<FakeResponse> invalid = demoLocationInto(*body, *found))
                      return *invalid;
                  QMutexLocker lock(&book->mutex);
                  book->edits.insert(demoInventoryStoreOf(request) + QLatin1Char('|') + id, *found);
                  return FakeResponse::json(200, Json{{"data", *found}});
              });
    retail.on("DELETE", QStringLiteral("/api/v1/inventory/locations/:id"),
              [book, refusal, locationsNow, find](const RecordedRequest &request,
                                                  const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "inventory:write"))
                      return *refused;
                  const QString id = params.value(QStringLiteral("id"));
                  const std::optional<Json> list = locationsNow(request);
                  if (!list || !find(*list, id))
                      return FakeResponse::json(404, Json{{"message", "Location not found."}});
                  QMutexLocker lock(&book->mutex);
                  book->deleted[demoInventoryStoreOf(request)].insert(id);
                  return FakeResponse::json(200, Json{{"message", "Location deleted."}});
              });
}

} // namespace kelvra::test
