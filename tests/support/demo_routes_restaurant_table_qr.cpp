// Demo routes of the bistro's table codes: every table of the main dining room takes guest
// orders from its QR code, the terrace's tables do not yet. A table's link names the table and
// the code's version; replacing the code ("rotate") moves the version on, so the old link stops
// working. What is written is kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <string>
#include <utility>

namespace kelvra::test {

namespace {

struct DemoTableQrCode {
    bool enabled = false;
    int version = 1;
};

using DemoTableQrCodes = QHash<QString, DemoTableQrCode>;

const char *const kDemoTableQrPortal = "https://order.kelvra.test/bistro/";

const Json *demoTableQrTable(const DemoBistroFloor &floor, const QString &id)
{
    for (const Json &table : floor.tables) {
        if (json::member(table, "id") == Json(id.toStdString()))
            return &table;
    }
    return nullptr;
}

Json demoTableQrDetail(const Json &table, const DemoTableQrCode &code)
{
    const std::string id = json::member(table, "id").get<std::string>();
    return Json{
        {"table_id", id},
        {"name", json::member(table, "name")},
        {"enabled", code.enabled},
        {"url", std::string(kDemoTableQrPortal) + id + "?v=" + std::to_string(code.version)}};
}

} // namespace

void registerDemoRestaurantTableQrRoutes(FakeBackend &restaurant,
                                         std::shared_ptr<DemoBistroFloor> floor)
{
    auto codes = std::make_shared<DemoTableQrCodes>();
    for (const Json &table : floor->tables) {
        const QString id = QString::fromStdString(json::member(table, "id").get<std::string>());
        (*codes)[id] = DemoTableQrCode{json::member(table, "floor_plan_id") == Json("fp-1"), 1};
    }

    restaurant.on(
        "GET", QStringLiteral("/api/v1/tables/:id/qr"),
        demoBistroRoute([floor, codes](const RecordedRequest &, const RouteParams &params) {
            const QString id = params.value(QStringLiteral("id"));
            const Json *table = demoTableQrTable(*floor, id);
            if (!table)
                return FakeResponse::json(404, Json{{"message", "Table not found"}});
            return FakeResponse::json(200,
                                      Json{{"data", demoTableQrDetail(*table, codes->value(id))}});
        }));
    restaurant.on(
        "PUT", QStringLiteral("/api/v1/tables/:id/qr"),
        demoBistroWriteRoute([floor, codes](const Json &body, const RouteParams &params) {
            const QString id = params.value(QStringLiteral("id"));
            const Json *table = demoTableQrTable(*floor, id);
            if (!table)
                return FakeResponse::json(404, Json{{"message", "Table not found"}});
            const Json enabled = body.value("enabled", Json());
            const Json rotate = body.value("rotate", Json(false));
            if (!enabled.is_boolean() || !rotate.is_boolean())
                return FakeResponse::json(
                    422, Json{{"message", "The enabled and rotate fields must be true or false."}});
            DemoTableQrCode &code = (*codes)[id];
            code.enabled = enabled.get<bool>();
            if (rotate.get<bool>())
                ++code.version;
            return FakeResponse::json(200, Json{{"data", demoTableQrDetail(*table, code)}});
        }));
}

} // namespace kelvra::test
