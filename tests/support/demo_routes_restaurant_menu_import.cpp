// Demo routes of the bistro's menu import and its item pictures. An uploaded CSV file becomes
// rows (the header line and a byte-order mark skipped); a menu photo gives three fixed rows.
// An import creates its categories (by name, within the chosen menu) and items through the
// menu routes, so the item list shows them; a repeated "request_id" answers as the first
// import did and creates nothing. A menu's export is CSV of its categories' items. Uploaded
// and generated pictures are PNG files served by this backend, under "/media/menu-images/".

#include "support/demo_routes.h"

#include "support/fake_backend.h"
#include "support/solid_png.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <memory>
#include <optional>

namespace kelvra::test {

namespace {

struct DemoMenuImports {
    // The answer each request id got first.
    QHash<QString, FakeResponse> answers;
    int imports = 0;
    int pictures = 0;
};

// The content of the multipart part named `field`.
QByteArray demoMenuImportPart(const QByteArray &body, const QByteArray &field)
{
    const QByteArray marker = "name=\"" + field + "\"";
    const qsizetype named = body.indexOf(marker);
    if (named < 0)
        return {};
    const qsizetype start = body.indexOf("\r\n\r\n", named);
    if (start < 0)
        return {};
    // The boundary line that opened the part closes it too.
    const qsizetype lineEnd = body.indexOf("\r\n");
    const QByteArray boundary = "\r\n" + body.left(lineEnd);
    const qsizetype end = body.indexOf(boundary, start + 4);
    return body.mid(start + 4, end < 0 ? -1 : end - start - 4);
}

Json demoMenuImportRowsFromCsv(QByteArray text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    Json rows = Json::array();
    const QStringList lines =
        QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("category,")))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        Json row{{"category", cells.value(0).trimmed().toStdString()},
                 {"name", cells.value(1).trimmed().toStdString()},
                 {"price", cells.value(2).trimmed().toStdString()}};
        const QString kitchen = cells.value(3).trimmed().toLower();
        if (!kitchen.isEmpty())
            row["requires_kitchen"] = kitchen == QLatin1String("yes");
        rows.push_back(std::move(row));
    }
    return rows;
}

// A request to another bistro route, speaking for the same caller.
RecordedRequest demoMenuImportCall(const RecordedRequest &from, const QByteArray &method,
                                   const QString &path, const Json &body = nullptr)
{
    RecordedRequest call;
    call.method = method;
    call.path = path;
    call.rawPath = path.toUtf8();
    call.headers = from.headers;
    call.headers.insert("content-type", "application/json");
    call.body = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
    return call;
}

QString demoMenuImportOrigin(const RecordedRequest &request)
{
    return QStringLiteral("http://") + QString::fromUtf8(request.header("host"));
}

FakeResponse demoMenuImport(FakeBackend &restaurant, const RecordedRequest &request,
                            const Json &body)
{
    const QString menuId = json::toQString(json::member(body, "menu_id"));
    const Json &items = json::member(body, "items");
    if (json::toQString(json::member(body, "request_id")).isEmpty())
        return FakeResponse::json(422, {{"message", "The request id is required."}});
    if (!items.is_array() || items.empty())
        return FakeResponse::json(422, {{"message", "Add at least one item."}});
    const FakeResponse menus =
        restaurant.dispatch(demoMenuImportCall(request, "GET", QStringLiteral("/api/v1/menus")));
    const Json *menu = nullptr;
    for (const Json &served : json::member(menus.body, "data")) {
        if (json::toQString(json::member(served, "id")) == menuId)
            menu = &served;
    }
    if (!menu)
        return FakeResponse::json(
            422, {{"message", "The selected menu is invalid."},
                  {"errors", {{"menu_id", Json::array({"The selected menu is invalid."})}}}});
    QHash<QString, std::string> categoryIds;
    for (const Json &category : json::member(*menu, "categories"))
        categoryIds.insert(json::toQString(json::member(category, "name")).toLower(),
                           json::member(category, "id").get<std::string>());
    int created = 0;
    for (const Json &item : items) {
        const QString category = json::toQString(json::member(item, "category"));
        if (!categoryIds.contains(category.toLower())) {
            const FakeResponse made = restaurant.dispatch(demoMenuImportCall(
                request, "POST", QStringLiteral("/api/v1/menu-categories"),
                Json{{"name", category.toStdString()}, {"menu_id", menuId.toStdString()}}));
            categoryIds.insert(
                category.toLower(),
                json::member(json::member(made.body, "data"), "id").get<std::string>());
        }
        const FakeResponse made = restaurant.dispatch(demoMenuImportCall(
            request, "POST", QStringLiteral("/api/v1/menu-items"),
            Json{{"name", json::member(item, "name")},
                 {"base_price", json::toQString(json::member(item, "price")).toDouble()},
                 {"category_ids", Json::array({categoryIds.value(category.toLower())})},
                 {"requires_kitchen", json::member(item, "requires_kitchen")}}));
        if (made.status == 201)
            ++created;
    }
    return FakeResponse::json(201, {{"data", {{"created", created}}}});
}

FakeResponse demoMenuExport(FakeBackend &restaurant, const RecordedRequest &request,
                            const QString &menuId)
{
    const FakeResponse menus =
        restaurant.dispatch(demoMenuImportCall(request, "GET", QStringLiteral("/api/v1/menus")));
    for (const Json &menu : json::member(menus.body, "data")) {
        if (json::toQString(json::member(menu, "id")) != menuId)
            continue;
        QByteArray csv = "category,name,price,requires_kitchen\r\n";
        for (const Json &category : json::member(menu, "categories")) {
            for (const Json &item : json::member(category, "items")) {
                const Json &kitchen = json::member(item, "requires_kitchen");
                const Json &price = json::member(item, "base_price");
                csv += json::toQString(json::member(category, "name")).toUtf8() + ',' +
                       json::toQString(json::member(item, "name")).toUtf8() + ',' +
                       QByteArray::number(price.is_number() ? price.get<double>() : 0.0, 'f', 2) +
                       ',' + (kitchen.is_boolean() && !kitchen.get<bool>() ? "no" : "yes") + "\r\n";
            }
        }
        return FakeResponse::raw(200, csv, "text/csv; charset=utf-8");
    }
    return FakeResponse::json(404, {{"message", "Menu not found."}});
}

QString demoMenuPicture(const RecordedRequest &request, DemoMenuImports &imports,
                        const char *prefix)
{
    return demoMenuImportOrigin(request) + QStringLiteral("/media/menu-images/%1-%2.png")
                                               .arg(QLatin1String(prefix))
                                               .arg(++imports.pictures);
}

} // namespace

void registerDemoRestaurantMenuImportRoutes(FakeBackend &restaurant)
{
    auto imports = std::make_shared<DemoMenuImports>();
    FakeBackend *backend = &restaurant;

    restaurant.on("POST", QStringLiteral("/api/v1/menu-imports/csv"),
                  demoBistroRoute([](const RecordedRequest &request, const RouteParams &) {
                      const QByteArray file = demoMenuImportPart(request.body, "file");
                      if (file.isEmpty())
                          return FakeResponse::json(422, {{"message", "Choose a CSV file."}});
                      return FakeResponse::json(200, {{"data", demoMenuImportRowsFromCsv(file)}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/menu-imports/photo"),
                  demoBistroRoute([](const RecordedRequest &request, const RouteParams &) {
                      if (demoMenuImportPart(request.body, "photo").isEmpty())
                          return FakeResponse::json(422, {{"message", "Choose a menu photo."}});
                      return FakeResponse::json(
                          200, {{"data", Json::array({{{"category", "Breakfast"},
                                                       {"name", "Mas huni with roshi"},
                                                       {"price", "45.00"}},
                                                      {{"category", "Breakfast"},
                                                       {"name", "Fried eggs"},
                                                       {"price", "38.5"},
                                                       {"requires_kitchen", true}},
                                                      {{"category", "Drinks"},
                                                       {"name", "Fresh lime juice"},
                                                       {"price", "30"},
                                                       {"requires_kitchen", false}}})}});
                  }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/menu-imports"),
        demoBistroRoute([backend, imports](const RecordedRequest &request, const RouteParams &) {
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, {{"message", "Send a JSON object."}});
            const QString requestId = json::toQString(json::member(*body, "request_id"));
            if (!requestId.isEmpty() && imports->answers.contains(requestId))
                return imports->answers.value(requestId);
            FakeResponse answer = demoMenuImport(*backend, request, *body);
            if (!requestId.isEmpty() && answer.status < 300) {
                imports->answers.insert(requestId, answer);
                ++imports->imports;
            }
            return answer;
        }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/menus/:id/export"),
        demoBistroRoute([backend](const RecordedRequest &request, const RouteParams &params) {
            return demoMenuExport(*backend, request, params.value(QStringLiteral("id")));
        }));

    // ---- pictures ----
    restaurant.on("POST", QStringLiteral("/api/v1/files/menu-images"),
                  demoBistroRoute([imports](const RecordedRequest &request, const RouteParams &) {
                      if (demoMenuImportPart(request.body, "file").isEmpty())
                          return FakeResponse::json(422, {{"message", "Choose an image."}});
                      return FakeResponse::json(
                          201,
                          {{"url", demoMenuPicture(request, *imports, "upload").toStdString()}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/ai/images/generate"),
                  demoBistroRoute([imports](const RecordedRequest &request, const RouteParams &) {
                      const std::optional<Json> body = demoObjectBody(request);
                      if (!body || json::toQString(json::member(*body, "prompt")).isEmpty())
                          return FakeResponse::json(422, {{"message", "Describe the image."}});
                      const std::string url =
                          demoMenuPicture(request, *imports, "ai").toStdString();
                      return FakeResponse::json(200, {{"data", {{"image", {{"image_url", url}}}}}});
                  }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/ai/images/menu-item/:id"),
        demoBistroRoute([imports](const RecordedRequest &request, const RouteParams &) {
            return FakeResponse::json(
                200, {{"result_url", demoMenuPicture(request, *imports, "item").toStdString()}});
        }));
    // Pictures are the restaurant's own: shown only to a signed-in caller.
    restaurant.on("GET", QStringLiteral("/media/menu-images/:name"),
                  [](const RecordedRequest &request, const RouteParams &params) {
                      if (!request.header("authorization").startsWith("Bearer "))
                          return FakeResponse::json(401, {{"message", "Unauthenticated."}});
                      const QString name = params.value(QStringLiteral("name"));
                      const QColor color =
                          name.startsWith(QLatin1String("ai"))     ? QColor(0xD9, 0x8C, 0x3F)
                          : name.startsWith(QLatin1String("item")) ? QColor(0x4F, 0x8A, 0x5B)
                                                                   : QColor(0x3F, 0x6E, 0xD9);
                      return FakeResponse::raw(200, solidPng(QSize(256, 256), color), "image/png");
                  });
}

} // namespace kelvra::test
