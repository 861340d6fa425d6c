// Demo routes of the online store: each store's storefront setup document (unfinished, at the
// Domain step, with a custom domain waiting for its DNS records), its save, the custom domain's
// request, check and removal, six theme presets with their preview images (one without a key),
// the installed themes (three, one active) with install, activation and deletion, and the
// theme preview's routes. Kept in memory per store while the backend runs.
//
// Every write needs its ability ("settings:write", "themes:write" for themes) as the panel's
// other protected writes do. A preset install with an Idempotency-Key seen before answers the
// first result and installs nothing new.

#include "support/demo_routes.h"
#include "support/demo_theme_editor_routes.h"
#include "support/fake_backend.h"
#include "support/solid_png.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoStorefrontBook {
    QMutex mutex;
    QHash<QString, Json> setups;        // store -> the setup document
    QHash<QString, Json> themes;        // store -> installed themes, in order
    QHash<QString, Json> installsByKey; // "<store>|<key>" -> first answer
    int nextThemeId = 100;
};

QString demoStorefrontStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

Json demoStorefrontTheme(int id, const char *name, bool active, const char *primary,
                         const char *heading)
{
    return Json{{"id", id},
                {"name", name},
                {"is_active", active},
                {"primary_color", primary},
                {"secondary_color", "#0F172A"},
                {"accent_color", "#F59E0B"},
                {"background_color", "#FFFFFF"},
                {"text_color", "#1F2937"},
                {"heading_font", heading},
                {"body_font", "Inter"}};
}

Json demoStorefrontThemesAtStart()
{
    return Json::array({demoStorefrontTheme(7, "Harbour", true, "#1E40AF", "Montserrat"),
                        demoStorefrontTheme(8, "Lagoon", false, "#0F766E", "Lora"),
                        demoStorefrontTheme(9, "Coral", false, "#9F1239", "Poppins")});
}

// The presets; `base` is where their preview images are served.
Json demoStorefrontPresets(const QString &base)
{
    struct Preset {
        const char *key;
        const char *name;
        const char *category;
        const char *description;
    };
    const Preset presets[] = {
        {"atoll", "Atoll", "Fashion", "Light pages with large product photos."},
        {"reef", "Reef", "Grocery", "Dense aisles for a large catalogue."},
        {"monsoon", "Monsoon", "Electronics", "Dark panels with bold accents."},
        {"dhoni", "Dhoni", "Home", "Warm tones and calm typography."},
        {"sandbank", "Sandbank", "Beauty", "Soft colours and rounded cards."},
    };
    Json out = Json::array();
    for (const Preset &preset : presets)
        out.push_back(Json{{"key", preset.key},
                           {"name", preset.name},
                           {"category", preset.category},
                           {"description", preset.description},
                           {"preview_image", (base + QStringLiteral("/demo-themes/") +
                                              QString::fromLatin1(preset.key) + u".png"_qs)
                                                 .toStdString()}});
    // One the catalogue lists before it can be installed.
    out.push_back(Json{{"name", "Lighthouse"},
                       {"category", "Coming soon"},
                       {"description", "Not yet available."}});
    return out;
}

Json demoStorefrontSetupAtStart(const Json &store, const Json &activeTheme)
{
    const std::string slug = json::toQString(json::member(store, "slug")).toStdString();
    return Json{
        {"completed", false},
        {"current_step", 1},
        {"publication_status", "coming_soon"},
        {"coming_soon_message",
         "We are preparing something special. Our online store will be opening soon."},
        {"advanced_theme_url", "https://" + slug + ".kelvra.test/admin/theme-editor"},
        {"store",
         {{"id", json::member(store, "id")},
          {"slug", json::member(store, "slug")},
          {"name", json::member(store, "name")},
          {"description", ""},
          {"email", json::member(store, "email")},
          {"phone", json::member(store, "phone")},
          {"storefront_url", json::member(store, "storefront_url")},
          {"subdomain_url", json::member(store, "storefront_url")}}},
        {"domain",
         {{"name", "shop." + slug + ".mv"},
          {"cloud_domain_id", "cd_" + slug},
          {"hostname_status", "pending"},
          {"ssl_status", "pending"},
          {"origin_status", "pending"},
          {"action_required", "Add the DNS records below at your DNS provider."}}},
        {"dns_instructions",
         Json::array({Json{{"type", "CNAME"}, {"name", "shop"}, {"value", slug + ".kelvra.test"}},
                      Json{{"type", "TXT"},
                           {"name", "_cf-custom-hostname.shop"},
                           {"value", "kelvra-verify-" + slug}}})},
        {"theme", activeTheme.is_object() ? activeTheme : Json::object()}};
}

Json demoStorefrontActive(const Json &themes)
{
    for (const Json &theme : themes) {
        if (json::member(theme, "is_active") == Json(true))
            return Json{{"id", theme["id"]},
                        {"name", theme["name"]},
                        {"primary_color", theme["primary_color"]},
                        {"secondary_color", theme["secondary_color"]},
                        {"accent_color", theme["accent_color"]},
                        {"background_color", theme["background_color"]},
                        {"text_color", theme["text_color"]},
                        {"heading_font", theme["heading_font"]},
                        {"body_font", theme["body_font"]},
                        {"social_links", Json::object()}};
    }
    return Json::object();
}

FakeResponse demoStorefrontOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

FakeResponse demoStorefrontUnauthenticated()
{
    return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
}

} // namespace

void registerDemoStorefrontRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    // First: its theme routes by id give way to the literal ones below.
    registerDemoThemeEditorRoutes(retail, refusal);
    auto book = std::make_shared<DemoStorefrontBook>();
    // The store's document and themes, made on first use. Under the book's lock.
    const auto ensure = [book](const RecordedRequest &request, const QString &store) {
        if (!book->themes.contains(store))
            book->themes.insert(store, demoStorefrontThemesAtStart());
        if (!book->setups.contains(store)) {
            const std::optional<Json> record = demoRetailStoreOf(request);
            book->setups.insert(
                store, demoStorefrontSetupAtStart(record.value_or(Json::object()),
                                                  demoStorefrontActive(book->themes[store])));
        }
    };

    retail.on("GET", QStringLiteral("/api/v1/settings/storefront-setup"),
              [book, ensure](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoStorefrontStoreOf(request);
                  if (store.isEmpty())
                      return demoStorefrontUnauthenticated();
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  return demoStorefrontOk(book->setups.value(store));
              });

    // The wizard's save: identity into "store", the theme's colours, fonts and links, the step,
    // the visibility and the message; "completed" as sent.
    retail.on(
        "PUT", QStringLiteral("/api/v1/settings/storefront-setup"),
        [book, ensure, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                return *refused;
            const QString store = demoStorefrontStoreOf(request);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(422, Json{{"message", "The given data was invalid."}});
            const Json &message = json::member(*body, "coming_soon_message");
            if (message.is_string() && message.get<std::string>().size() > 500)
                return FakeResponse::json(
                    422, Json{{"message", "The coming soon message may not be greater than 500 "
                                          "characters."}});
            QMutexLocker lock(&book->mutex);
            ensure(request, store);
            Json &setup = book->setups[store];
            for (const char *key : {"name", "description", "email", "phone"}) {
                if (body->contains(key))
                    setup["store"][key] = body->at(key);
            }
            const Json &theme = json::member(*body, "theme");
            if (theme.is_object()) {
                if (!setup["theme"].is_object())
                    setup["theme"] = Json::object();
                for (const auto &[key, value] : theme.items())
                    setup["theme"][key] = value;
            }
            for (const char *key :
                 {"current_step", "publication_status", "coming_soon_message", "completed"}) {
                if (body->contains(key))
                    setup[key] = body->at(key);
            }
            return demoStorefrontOk(setup);
        });

    retail.on("POST", QStringLiteral("/api/v1/settings/storefront-setup/domain"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const QString store = demoStorefrontStoreOf(request);
                  const std::optional<Json> body = demoObjectBody(request);
                  const QString domain =
                      body ? json::toQString(json::member(*body, "domain")).trimmed().toLower()
                           : QString();
                  if (domain.isEmpty() || !domain.contains(u'.') || domain.contains(u' '))
                      return FakeResponse::json(
                          422, Json{{"message", "Enter a valid domain name."},
                                    {"errors", {{"domain", {"Enter a valid domain name."}}}}});
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  Json &setup = book->setups[store];
                  const std::string name = domain.toStdString();
                  const std::string label = name.substr(0, name.find('.'));
                  const std::string slug = json::toQString(setup["store"]["slug"]).toStdString();
                  setup["domain"] = Json{{"name", name},
                                         {"cloud_domain_id", "cd_" + label},
                                         {"hostname_status", "pending"},
                                         {"ssl_status", "pending"},
                                         {"origin_status", "pending"},
                                         {"action_required", "Add the DNS records below."}};
                  setup["dns_instructions"] = Json::array(
                      {Json{{"type", "CNAME"}, {"name", label}, {"value", slug + ".kelvra.test"}},
                       Json{{"type", "TXT"},
                            {"name", "_cf-custom-hostname." + label},
                            {"value", "kelvra-verify-" + label}}});
                  return demoStorefrontOk(setup);
              });

    // A check finds the records in place: every status verified.
    retail.on(
        "POST", QStringLiteral("/api/v1/settings/storefront-setup/domain/verify"),
        [book, ensure, refusal](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                return *refused;
            const QString store = demoStorefrontStoreOf(request);
            QMutexLocker lock(&book->mutex);
            ensure(request, store);
            Json &setup = book->setups[store];
            if (!setup["domain"].is_object() || setup["domain"].empty())
                return FakeResponse::json(422, Json{{"message", "No custom domain to check."}});
            for (const char *key : {"hostname_status", "ssl_status", "origin_status"})
                setup["domain"][key] = "verified";
            setup["domain"].erase("action_required");
            return demoStorefrontOk(setup);
        });

    retail.on("DELETE", QStringLiteral("/api/v1/settings/storefront-setup/domain"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "settings:write"))
                      return *refused;
                  const QString store = demoStorefrontStoreOf(request);
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  Json &setup = book->setups[store];
                  setup["domain"] = Json::object();
                  setup["dns_instructions"] = Json::array();
                  return demoStorefrontOk(setup);
              });

    retail.on("GET", QStringLiteral("/api/v1/themes/presets"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (demoStorefrontStoreOf(request).isEmpty())
                      return demoStorefrontUnauthenticated();
                  const QString base =
                      QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
                  return demoStorefrontOk(Json{{"presets", demoStorefrontPresets(base)}});
              });
    retail.on("GET", QStringLiteral("/demo-themes/:file"),
              [](const RecordedRequest &, const RouteParams &params) {
                  const QString file = params.value(QStringLiteral("file"));
                  const QColor colour =
                      QColor::fromHsv(static_cast<int>(qHash(file) % 360u), 120, 200);
                  return FakeResponse::raw(200, solidPng(QSize(320, 180), colour), "image/png");
              });

    retail.on("GET", QStringLiteral("/api/v1/themes"),
              [book, ensure](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoStorefrontStoreOf(request);
                  if (store.isEmpty())
                      return demoStorefrontUnauthenticated();
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  return demoStorefrontOk(book->themes.value(store));
              });

    // Installs the preset as a new theme, made active when asked; the setup's theme follows.
    retail.on("POST", QStringLiteral("/api/v1/themes/install/preset"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                      return *refused;
                  const QString store = demoStorefrontStoreOf(request);
                  const std::optional<Json> body = demoObjectBody(request);
                  const QString key =
                      body ? json::toQString(json::member(*body, "preset")) : QString();
                  QString name;
                  for (const Json &preset : demoStorefrontPresets(QString())) {
                      if (json::toQString(json::member(preset, "key")) == key && !key.isEmpty())
                          name = json::toQString(json::member(preset, "name"));
                  }
                  if (name.isEmpty())
                      return FakeResponse::json(422, Json{{"message", "Unknown theme preset."}});
                  const bool activate = json::member(*body, "activate") == Json(true);
                  const QString idempotency = QString::fromUtf8(request.header("idempotency-key"));
                  QMutexLocker lock(&book->mutex);
                  const QString seenKey = store + u'|' + idempotency;
                  if (!idempotency.isEmpty() && book->installsByKey.contains(seenKey))
                      return FakeResponse::json(201, book->installsByKey.value(seenKey));
                  ensure(request, store);
                  Json &themes = book->themes[store];
                  if (activate) {
                      for (Json &theme : themes)
                          theme["is_active"] = false;
                  }
                  Json theme =
                      demoStorefrontTheme(++book->nextThemeId, "", activate, "#16A34A", "Inter");
                  theme["name"] = name.toStdString();
                  theme["preset"] = key.toStdString();
                  themes.push_back(theme);
                  if (activate)
                      book->setups[store]["theme"] = demoStorefrontActive(themes);
                  Json answer{{"data", theme}};
                  if (!idempotency.isEmpty())
                      book->installsByKey.insert(seenKey, answer);
                  return FakeResponse::json(201, answer);
              });

    retail.on("POST", QStringLiteral("/api/v1/themes/:id/activate"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                      return *refused;
                  const QString store = demoStorefrontStoreOf(request);
                  const QString id = params.value(QStringLiteral("id"));
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  Json &themes = book->themes[store];
                  Json found;
                  for (Json &theme : themes) {
                      const bool match = json::toQString(theme["id"]) == id;
                      theme["is_active"] = match;
                      if (match)
                          found = theme;
                  }
                  if (found.is_null())
                      return FakeResponse::json(404, Json{{"message", "Theme not found."}});
                  book->setups[store]["theme"] = demoStorefrontActive(themes);
                  return demoStorefrontOk(found);
              });

    retail.on("DELETE", QStringLiteral("/api/v1/themes/:id"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                      return *refused;
                  const QString store = demoStorefrontStoreOf(request);
                  const QString id = params.value(QStringLiteral("id"));
                  QMutexLocker lock(&book->mutex);
                  ensure(request, store);
                  Json &themes = book->themes[store];
                  for (auto it = themes.begin(); it != themes.end(); ++it) {
                      if (json::toQString((*it)["id"]) != id)
                          continue;
                      if ((*it)["is_active"] == Json(true))
                          return FakeResponse::json(
                              422, Json{{"message", "The active theme cannot be uninstalled."}});
                      themes.erase(it);
                      return FakeResponse::json(200, Json{{"message", "Theme uninstalled."}});
                  }
                  return FakeResponse::json(404, Json{{"message", "Theme not found."}});
              });

    registerDemoThemePreviewRoutes(retail);
}

} // namespace kelvra::test
