// Demo routes of the theme editor, kept in memory per store and theme while the backend runs:
// the theme record (its name from the installed themes of the demo, its saved settings and
// uploaded fonts), its sections, the section types, the editor schema, the section writes
// (add, update, remove, reorder, a default layout per page), media and font uploads, and the
// navigation menu's link destinations in pages of ten.
//
// Every write needs "themes:write". A section add with an Idempotency-Key seen before answers
// the first result and adds nothing.

#include "support/demo_routes.h"
#include "support/demo_theme_editor_routes.h"
#include "support/demo_theme_editor_schema.h"
#include "support/fake_backend.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <QtCore/QHash>
#include <QtCore/QMutex>

#include <memory>

namespace kelvra::test {

namespace {

struct DemoThemeEditorBook {
    QMutex mutex;
    QHash<QString, Json> themes;          // "<store>|<theme>" -> the theme record
    QHash<QString, Json> sections;        // "<store>|<theme>" -> its sections
    QHash<QString, Json> addsByKey;       // "<store>|<key>" -> first answer
    QHash<QString, QByteArray> fontFiles; // file name -> the uploaded bytes
    int nextSectionId = 500;
};

QString demoThemeEditorKey(const RecordedRequest &request, const QString &theme)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    return json::textOf(json::member(*store, "id")) + u'|' + theme;
}

Json demoThemeEditorSection(int id, const char *type, const char *name, const char *page,
                            int position, Json settings)
{
    return Json{{"id", id},
                {"type", type},
                {"name", name},
                {"page_type", page},
                {"location", "main"},
                {"position", position},
                {"is_visible", true},
                {"settings", std::move(settings)},
                {"blocks", Json::array()}};
}

// The footer's two link columns, one "Label:URL" a line.
Json demoThemeEditorFooterColumns()
{
    return Json::array(
        {Json{{"title", "Shop"}, {"links", "All products:/products\nSpecial offers:/sale"}},
         Json{{"title", "Help"},
              {"links", "About:/about\nContact:/contact\nDelivery:/pages/delivery"}}});
}

Json demoThemeEditorSectionsAtStart()
{
    Json footer = demoThemeEditorSection(
        410, "footer", "Footer", "all", 999,
        Json{{"show_newsletter", true}, {"show_social", true}, {"background_color", "#1f2937"}});
    footer["location"] = "footer";
    footer["blocks"] = demoThemeEditorFooterColumns();
    return Json::array(
        {demoThemeEditorSection(401, "hero", "Hero banner", "home", 0,
                                Json{{"heading", "Fresh every morning"},
                                     {"subheading", "Groceries delivered across Male'."},
                                     {"background_type", "image"},
                                     {"background_image", "themes/7/harbour-morning.jpg"},
                                     {"background_position", "center center"},
                                     {"overlay_type", "solid"},
                                     {"overlay_color", "#000000"},
                                     {"overlay_opacity", 40},
                                     {"gradient_from", "#16a34a"},
                                     {"gradient_to", "#0ea5e9"},
                                     {"text_color", "#ffffff"},
                                     {"height", "medium"}}),
         demoThemeEditorSection(402, "featured-products", "Featured products", "home", 1,
                                Json{{"heading", "This week's picks"}, {"products_count", 8}}),
         demoThemeEditorSection(403, "newsletter", "Newsletter", "home", 2,
                                Json{{"heading", "Stay in the loop"}}),
         demoThemeEditorSection(404, "instagram-feed", "Instagram feed", "home", 3,
                                Json{{"heading", "@kelvrademomart"}}),
         demoThemeEditorSection(405, "product-details", "Product details", "product", 0,
                                Json{{"show_vendor", true}}),
         demoThemeEditorSection(406, "featured-products", "You may also like", "product", 1,
                                Json{{"heading", "You may also like"}, {"products_count", 4}}),
         demoThemeEditorSection(407, "product-price", "Price", "product", 2,
                                Json{{"show_compare_at", true},
                                     {"show_savings_badge", true},
                                     {"savings_label", "Save"},
                                     {"automatic_discount_badge_text", "percent"},
                                     {"rules", {{"customer", "any"}, {"tags_any", {"fresh"}}}}}),
         demoThemeEditorSection(408, "products-grid", "All products", "products", 0,
                                Json{{"columns", "4"}, {"columns_mobile", "2"}}),
         footer});
}

Json demoThemeEditorSectionTypes()
{
    const auto type = [](const char *key, const char *name, const char *description, Json pages,
                         Json locations) {
        return Json{{"type", key},
                    {"name", name},
                    {"description", description},
                    {"pages", std::move(pages)},
                    {"locations", std::move(locations)}};
    };
    return Json::array(
        {type("hero", "Hero banner", "A large heading over a colour or an image.",
              Json::array({"home", "page", "collection"}), Json::array({"main"})),
         type("featured-products", "Featured products", "A row of chosen products.",
              Json::array({"all"}), Json::array({"main"})),
         type("newsletter", "Newsletter", "An email sign-up form.", Json(), Json::array({"main"})),
         type("instagram-feed", "Instagram feed", "The latest posts of the connected account.",
              Json::array({"home"}), Json::array({"main"})),
         type("product-details", "Product details", "The product's photos, price and options.",
              Json::array({"product"}), Json::array({"main"})),
         type("rich-text", "Rich text", "A heading and a paragraph.", Json(), Json::array())});
}

Json demoThemeEditorSchema()
{
    const auto group = [](const char *title, Json fields) {
        return Json::array({title, std::move(fields)});
    };
    const auto field = [](const char *key, const char *kind) { return Json::array({key, kind}); };
    return Json{
        {"fields",
         {{"featured-products",
           Json::array({group("Products", Json::array({field("heading", "text"),
                                                       field("products_count", "number")}))})},
          {"newsletter",
           Json::array({group("Content", Json::array({field("heading", "text"),
                                                      field("button_text", "text")}))})}}},
        {"visibility",
         {{"hero",
           {{"background_color", {{"background_type", "solid"}}},
            {"background_image", {{"background_type", Json::array({"image"})}}}}}}},
        {"defaults",
         {{"hero", {{"height", "medium"}, {"text_alignment", "center"}}},
          {"featured-products", {{"products_count", 8}, {"columns", 4}}}}}};
}

Json demoThemeEditorTheme(const QString &id)
{
    QString name = u"Theme "_qs + id;
    if (id == u"7"_qs)
        name = u"Harbour"_qs;
    else if (id == u"8"_qs)
        name = u"Lagoon"_qs;
    else if (id == u"9"_qs)
        name = u"Coral"_qs;
    bool numeric = false;
    const int number = id.toInt(&numeric);
    return Json{{"id", numeric ? Json(number) : Json(id.toStdString())},
                {"name", name.toStdString()},
                {"primary_color", "#1E40AF"},
                {"secondary_color", "#0F172A"},
                {"accent_color", "#F59E0B"},
                {"background_color", "#FFFFFF"},
                {"text_color", "#1F2937"},
                {"heading_font", "Montserrat"},
                {"body_font", "Inter"},
                {"base_font_size", 16},
                {"container_width", 1200},
                {"border_radius", 8},
                {"social_links", {{"instagram", "https://instagram.com/kelvrademomart"}}},
                {"settings", Json::object()},
                {"custom_fonts", Json::array()}};
}

Json demoThemeEditorDestinations()
{
    const auto entry = [](const char *type, const char *id, const char *title, const char *url) {
        return Json{{"type", type}, {"id", id}, {"title", title}, {"url", url}};
    };
    Json out = Json::array({entry("page", "home", "Home", "/"),
                            entry("page", "about", "About us", "/pages/about"),
                            entry("page", "contact", "Contact", "/contact"),
                            entry("collection", "1", "Fresh produce", "/collections/fresh-produce"),
                            entry("collection", "2", "Household", "/collections/household"),
                            entry("collection", "3", "Beverages", "/collections/beverages")});
    const char *products[] = {"Coconut water", "Tuna flakes",  "Basmati rice", "Green tea",
                              "Dish soap",     "Paper towels", "Mango juice",  "Chilli sauce",
                              "Oat biscuits",  "Sea salt"};
    int id = 1;
    for (const char *title : products) {
        const std::string key = std::to_string(id++);
        out.push_back(
            Json{{"type", "product"}, {"id", key}, {"title", title}, {"url", "/products/" + key}});
    }
    return out;
}

FakeResponse demoThemeEditorOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

FakeResponse demoThemeEditorUnauthenticated()
{
    return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
}

// A top-level item with dropdown links two levels deep and a mega menu of a custom-links
// column and a collections column.
Json demoThemeMenuPantryItem()
{
    const auto link = [](const char *label, const char *url) {
        return Json{{"label", label}, {"url", url}, {"children", Json::array()}};
    };
    Json grains = link("Rice and grains", "/collections/rice-and-grains");
    grains["children"] =
        Json::array({link("Basmati rice", "/products/3"), link("Oat biscuits", "/products/9")});
    const Json popular{{"title", "Popular"},
                       {"source", "static"},
                       {"links", Json::array({link("Green tea", "/products/4"),
                                              link("Coconut water", "/products/1")})},
                       {"collection_ids", Json::array()},
                       {"parent_collection_id", nullptr},
                       {"include_descendants", false},
                       {"max_links", 10},
                       {"view_all_url", ""},
                       {"collection_titles", Json::object()}};
    const Json aisles{{"title", "Aisles"},
                      {"source", "collections"},
                      {"links", Json::array()},
                      {"collection_ids", Json::array({"1", "3"})},
                      {"parent_collection_id", nullptr},
                      {"include_descendants", false},
                      {"max_links", 6},
                      {"view_all_url", "/collections"},
                      {"collection_titles", {{"1", "Fresh produce"}, {"3", "Beverages"}}}};
    return Json{
        {"id", "nav-pantry"},
        {"label", "Pantry"},
        {"url", "/collections/pantry"},
        {"children", Json::array({grains, link("Sauces", "/products/8")})},
        {"mega_menu",
         {{"enabled", true}, {"width", "lg"}, {"columns", Json::array({popular, aisles})}}}};
}

} // namespace

Json demoThemeMenuItemsAtStart()
{
    Json items = Json::array(
        {Json{{"id", "nav-shop"},
              {"label", "Shop"},
              {"type", "collection"},
              {"url", "/collections/all"},
              {"children", Json::array({Json{{"id", "nav-fresh"},
                                             {"label", "Fresh produce"},
                                             {"type", "collection"},
                                             {"url", "/collections/fresh-produce"}}})}},
         Json{{"id", "nav-about"}, {"label", "About"}, {"type", "page"}, {"url", "/pages/about"}}});
    items.insert(items.begin() + 1, demoThemeMenuPantryItem());
    return items;
}

void registerDemoThemeEditorRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoThemeEditorBook>();
    // The theme's record and sections, made on first use. Under the book's lock.
    const QString origin = retail.baseUrl().toString();
    const auto ensure = [book, origin](const QString &key, const QString &theme) {
        if (!book->themes.contains(key))
            book->themes.insert(key, demoThemeWithSettings(demoThemeEditorTheme(theme), origin));
        if (!book->sections.contains(key))
            book->sections.insert(
                key, demoThemeEditorSectionsWithNested(demoThemeEditorSectionsAtStart()));
    };
    // Runs `change` on the theme's sections after the write check; 404 for an unknown id.
    using Change = std::function<FakeResponse(Json & sections, const RecordedRequest &request,
                                              const RouteParams &params, const QString &key)>;
    const auto write = [book, ensure, refusal](Change change) {
        return [book, ensure, refusal, change](const RecordedRequest &request,
                                               const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                return *refused;
            const QString theme = params.value(QStringLiteral("id"));
            const QString key = demoThemeEditorKey(request, theme);
            QMutexLocker lock(&book->mutex);
            ensure(key, theme);
            return change(book->sections[key], request, params, key);
        };
    };

    // By id first: the literal paths registered after it win over it.
    // Answers one of the theme's documents as kept now.
    const auto read = [book, ensure](QHash<QString, Json> DemoThemeEditorBook::*documents) {
        return
            [book, ensure, documents](const RecordedRequest &request, const RouteParams &params) {
                const QString theme = params.value(QStringLiteral("id"));
                const QString key = demoThemeEditorKey(request, theme);
                if (key.isEmpty())
                    return demoThemeEditorUnauthenticated();
                QMutexLocker lock(&book->mutex);
                ensure(key, theme);
                return demoThemeEditorOk(((*book).*documents).value(key));
            };
    };
    retail.on("GET", QStringLiteral("/api/v1/themes/:id"), read(&DemoThemeEditorBook::themes));
    retail.on("PUT", QStringLiteral("/api/v1/themes/:id"),
              [book, ensure, refusal](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "The body is not valid."}});
                  const QString theme = params.value(QStringLiteral("id"));
                  const QString key = demoThemeEditorKey(request, theme);
                  QMutexLocker lock(&book->mutex);
                  ensure(key, theme);
                  Json &record = book->themes[key];
                  for (const auto &[name, value] : body->items()) {
                      if (name != "id")
                          record[name] = value;
                  }
                  return demoThemeEditorOk(record);
              });
    retail.on("GET", QStringLiteral("/api/v1/themes/section-types"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoRetailStoreOf(request))
                      return demoThemeEditorUnauthenticated();
                  return demoThemeEditorOk(demoThemeEditorSectionTypes());
              });
    retail.on("GET", QStringLiteral("/api/v1/themes/editor-schema"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoRetailStoreOf(request))
                      return demoThemeEditorUnauthenticated();
                  return demoThemeEditorOk(demoThemeEditorSchemaWithFeeds(demoThemeEditorSchema()));
              });

    retail.on("GET", QStringLiteral("/api/v1/themes/:id/sections"),
              read(&DemoThemeEditorBook::sections));
    retail.on("POST", QStringLiteral("/api/v1/themes/:id/sections"),
              write([book](Json &sections, const RecordedRequest &request, const RouteParams &,
                           const QString &key) {
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body || json::textOf(json::member(*body, "type")).isEmpty())
                      return FakeResponse::json(422, Json{{"message", "The type is required."}});
                  const QString idempotency = QString::fromUtf8(request.header("idempotency-key"));
                  const QString seenKey = key.section(u'|', 0, 0) + u'|' + idempotency;
                  if (!idempotency.isEmpty() && book->addsByKey.contains(seenKey))
                      return FakeResponse::json(201, book->addsByKey.value(seenKey));
                  Json section = *body;
                  section["id"] = ++book->nextSectionId;
                  if (!section.contains("blocks"))
                      section["blocks"] = Json::array();
                  sections.push_back(section);
                  Json answer{{"data", section}};
                  if (!idempotency.isEmpty())
                      book->addsByKey.insert(seenKey, answer);
                  return FakeResponse::json(201, answer);
              }));
    retail.on("POST", QStringLiteral("/api/v1/themes/:id/sections/reorder"),
              write([](Json &sections, const RecordedRequest &request, const RouteParams &,
                       const QString &) {
                  const std::optional<Json> body = demoObjectBody(request);
                  const Json order = body ? json::member(*body, "sections") : Json();
                  if (!order.is_array())
                      return FakeResponse::json(422, Json{{"message", "The order is required."}});
                  for (const Json &entry : order) {
                      const QString id = json::textOf(json::member(entry, "id"));
                      for (Json &section : sections) {
                          if (json::textOf(section["id"]) == id)
                              section["position"] = json::member(entry, "position");
                      }
                  }
                  return FakeResponse::json(200, Json{{"message", "Sections reordered."}});
              }));
    retail.on("PUT", QStringLiteral("/api/v1/themes/:id/sections/:section"),
              write([](Json &sections, const RecordedRequest &request, const RouteParams &params,
                       const QString &) {
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return FakeResponse::json(422, Json{{"message", "The body is not valid."}});
                  const QString id = params.value(QStringLiteral("section"));
                  for (Json &section : sections) {
                      if (json::textOf(section["id"]) != id)
                          continue;
                      for (const auto &[name, value] : body->items()) {
                          if (name != "id")
                              section[name] = value;
                      }
                      return demoThemeEditorOk(section);
                  }
                  return FakeResponse::json(404, Json{{"message", "Section not found."}});
              }));
    retail.on("DELETE", QStringLiteral("/api/v1/themes/:id/sections/:section"),
              write([](Json &sections, const RecordedRequest &, const RouteParams &params,
                       const QString &) {
                  const QString id = params.value(QStringLiteral("section"));
                  for (auto it = sections.begin(); it != sections.end(); ++it) {
                      if (json::textOf((*it)["id"]) == id) {
                          sections.erase(it);
                          return FakeResponse::json(200, Json{{"message", "Section removed."}});
                      }
                  }
                  return FakeResponse::json(404, Json{{"message", "Section not found."}});
              }));
    retail.on("POST", QStringLiteral("/api/v1/themes/:id/seed-defaults"),
              write([book](Json &sections, const RecordedRequest &request, const RouteParams &,
                           const QString &) {
                  const std::optional<Json> body = demoObjectBody(request);
                  const std::string page =
                      body ? json::textOf(json::member(*body, "page_type")).toStdString() : "";
                  if (page.empty())
                      return FakeResponse::json(422, Json{{"message", "The page is required."}});
                  int position = 0;
                  for (const char *type : {"rich-text", "featured-products"}) {
                      Json section = demoThemeEditorSection(
                          ++book->nextSectionId, type,
                          type == std::string("rich-text") ? "Introduction" : "Popular products",
                          "", position++, Json::object());
                      section["page_type"] = page;
                      sections.push_back(section);
                  }
                  return FakeResponse::json(201, Json{{"message", "Default layout created."}});
              }));
    retail.on(
        "POST", QStringLiteral("/api/v1/themes/:id/media"),
        write([](Json &, const RecordedRequest &request, const RouteParams &params,
                 const QString &) {
            for (const DemoFormPart &part : demoFormParts(request)) {
                if (part.name == u"image"_qs && !part.fileName.isEmpty() && !part.bytes.isEmpty())
                    return FakeResponse::json(
                        201, Json{{"data",
                                   {{"path", "/storage/themes/" +
                                                 params.value(QStringLiteral("id")).toStdString() +
                                                 "/media/" + part.fileName.toStdString()}}}});
            }
            return FakeResponse::json(422, Json{{"message", "An image is required."}});
        }));
    retail.on(
        "POST", QStringLiteral("/api/v1/themes/:id/fonts"),
        [book, ensure, refusal, origin](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "themes:write"))
                return *refused;
            Json font = Json::object();
            bool file = false;
            QString fileName;
            QByteArray bytes;
            for (const DemoFormPart &part : demoFormParts(request)) {
                if (part.name == u"font"_qs) {
                    file = !part.bytes.isEmpty();
                    // Stored as the storage server would: a full address it serves.
                    fileName = QFileInfo(part.fileName).fileName();
                    bytes = part.bytes;
                    font["url"] = (origin + QStringLiteral("/storage/fonts/") +
                                   QString::fromLatin1(QUrl::toPercentEncoding(fileName)))
                                      .toStdString();
                } else {
                    font[part.name.toStdString()] = QString::fromUtf8(part.bytes).toStdString();
                }
            }
            if (!file || json::textOf(json::member(font, "family")).isEmpty())
                return FakeResponse::json(
                    422, Json{{"message", "A font file and its family are required."}});
            const QString theme = params.value(QStringLiteral("id"));
            const QString key = demoThemeEditorKey(request, theme);
            QMutexLocker lock(&book->mutex);
            ensure(key, theme);
            book->themes[key]["custom_fonts"].push_back(font);
            book->fontFiles.insert(fileName, bytes);
            return FakeResponse::json(201, Json{{"data", font}});
        });

    registerDemoThemeFontFiles(retail, [book](const QString &name) {
        QMutexLocker lock(&book->mutex);
        return book->fontFiles.value(name);
    });

    // The menu's link destinations: pages, collections and products, ten to a page.
    retail.on("GET", QStringLiteral("/api/v1/settings/menu/destinations"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoRetailStoreOf(request))
                      return demoThemeEditorUnauthenticated();
                  if (std::optional<FakeResponse> typed = demoMenuDestinationsByType(request))
                      return *typed;
                  const QString type = request.queryValue(QStringLiteral("type"));
                  const QString search = request.queryValue(QStringLiteral("search"));
                  const int page = qMax(1, request.queryValue(QStringLiteral("page")).toInt());
                  Json matching = Json::array();
                  for (const Json &entry : demoThemeEditorDestinations()) {
                      if (!type.isEmpty() && json::textOf(entry.at("type")) != type)
                          continue;
                      if (!json::textOf(entry.at("title")).contains(search, Qt::CaseInsensitive))
                          continue;
                      matching.push_back(entry);
                  }
                  return demoMenuDestinationPage(matching, page);
              });
}

} // namespace kelvra::test
