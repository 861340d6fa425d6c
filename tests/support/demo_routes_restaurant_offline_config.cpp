// Demo route of the bistro's offline cash configuration: what a cash point downloads while
// online so that it can keep taking cash sales when the backend cannot be reached. Built from
// the menu, floor and kitchen areas as a demo run starts, for the drawer session the demo keeps
// open.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <optional>
#include <string>
#include <utility>

namespace kelvra::test {

namespace {

constexpr auto kDemoOfflineConfigSessionId = "cds-bistro-1";

// A menu group as the offline configuration carries it: the selection rules and, per option,
// only what pricing checks.
Json demoOfflineConfigGroup(const Json &group)
{
    Json options = Json::array();
    for (const Json &option : json::member(group, "options")) {
        options.push_back(Json{{"id", json::member(option, "id")},
                               {"name", json::member(option, "name")},
                               {"price_adjustment", json::member(option, "price_adjustment")},
                               {"is_available", json::member(option, "is_available")}});
    }
    return Json{{"id", json::member(group, "id")},
                {"name", json::member(group, "name")},
                {"selection_type", json::member(group, "selection_type")},
                {"is_required", json::member(group, "is_required")},
                {"min_selections", json::member(group, "min_selections")},
                {"max_selections", json::member(group, "max_selections")},
                {"is_active", true},
                {"options", std::move(options)}};
}

const Json *demoOfflineConfigGroupById(const Json &groups, const Json &id)
{
    for (const Json &group : groups) {
        if (json::member(group, "id") == id)
            return &group;
    }
    return nullptr;
}

} // namespace

Json demoBistroOfflineConfig(std::optional<QString> terminalId)
{
    const Json groups = demoBistroModifierGroupsAtStart();
    Json items = Json::array();
    for (const Json &item : demoBistroMenuItemsAtStart()) {
        Json itemGroups = Json::array();
        for (const Json &id : json::member(item, "modifier_group_ids")) {
            if (const Json *group = demoOfflineConfigGroupById(groups, id))
                itemGroups.push_back(demoOfflineConfigGroup(*group));
        }
        // The bistro sells no alcohol: every item is taxed at the standard rate.
        items.push_back(Json{{"id", json::member(item, "id")},
                             {"name", json::member(item, "name")},
                             {"base_price", json::member(item, "base_price")},
                             {"tax_category", "standard"},
                             {"requires_kitchen", json::member(item, "requires_kitchen")},
                             {"is_available", json::member(item, "is_available")},
                             {"offline_supported", true},
                             {"primary_station_id", json::member(item, "primary_station_id")},
                             {"track_stock", json::member(item, "track_stock")},
                             {"modifier_groups", std::move(itemGroups)}});
    }
    Json options = Json::array();
    for (const Json &group : groups) {
        for (const Json &option : json::member(group, "options")) {
            options.push_back(Json{{"id", json::member(option, "id")},
                                   {"name", json::member(option, "name")},
                                   {"price_adjustment", json::member(option, "price_adjustment")},
                                   {"is_available", json::member(option, "is_available")}});
        }
    }
    Json tables = Json::array();
    for (const Json &table : demoBistroFloorTablesAtStart()) {
        tables.push_back(Json{{"id", json::member(table, "id")},
                              {"name", json::member(table, "name")},
                              {"floor_plan_id", json::member(table, "floor_plan_id")},
                              {"offline_available", true}});
    }
    const Json settings = demoBistroSettingsAtStart();
    const Json &pricing = json::member(settings, "settings");
    const Json &taxes = json::member(settings, "tax_config");
    return Json{
        {"restaurant_id", demo::kBistroId},
        {"currency", "MVR"},
        {"offline_capture_allowed", true},
        {"session_id", kDemoOfflineConfigSessionId},
        {"terminal_id", terminalId ? Json(terminalId->toStdString()) : Json(nullptr)},
        // The rates the bistro's settings hold, so an order priced offline matches one priced
        // online.
        {"pricing",
         {{"default_tax_rate", json::member(taxes, "default_rate")},
          {"alcohol_tax_rate", json::member(taxes, "alcohol_rate")},
          {"service_charge_rate", json::member(pricing, "service_charge_rate")},
          {"tax_inclusive_pricing", json::member(taxes, "inclusive_pricing")},
          {"service_charge_order_types", json::member(pricing, "service_charge_order_types")},
          {"service_charge_taxable", json::member(pricing, "service_charge_taxable")},
          {"tax_label", json::member(pricing, "tax_label")}}},
        {"items", std::move(items)},
        {"modifier_options", std::move(options)},
        {"tables", std::move(tables)},
        {"stations", demoBistroKitchenStations()},
    };
}

void registerDemoRestaurantOfflineConfigRoutes(FakeBackend &restaurant)
{
    restaurant.on("GET", QStringLiteral("/api/v1/offline-sales/config"),
                  demoBistroRoute([](const RecordedRequest &request, const RouteParams &) {
                      std::optional<QString> terminalId;
                      if (request.hasQueryItem(QStringLiteral("terminal_id")))
                          terminalId = request.queryValue(QStringLiteral("terminal_id"));
                      return FakeResponse::json(
                          200, Json{{"data", demoBistroOfflineConfig(std::move(terminalId))}});
                  }));
}

} // namespace kelvra::test
