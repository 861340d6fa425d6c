// The inventory section: each location's figures over its first page of levels, the totals,
// the level reads a few at a time and dropped on a section change, and the settings edits.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/admin_settings/state/inventory_settings_rules.h"
#include "foundation/constants/storage_keys.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json levels(std::initializer_list<Json> available)
{
    Json list = Json::array();
    for (const Json &value : available)
        list.push_back(Json{{"available", value}});
    return Json{{"data", list}};
}

class InventorySectionTest : public SessionRestoreFixture {
protected:
    InventorySectionTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"inventory:write"_s}));
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    AdminSettingsPanelController &make()
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        panel = std::make_unique<AdminSettingsPanelController>(container,
                                                               AdminSettingsSection::inventory, ui);
        return *panel;
    }
    Json secondary() const
    {
        return AdminSettingsPanelController::editablePayload(
            panel->state().secondaryData.value_or(Json()));
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
};

} // namespace

TEST(InventorySettingsRulesTest, ALevelAtTheThresholdIsLowAboveItHealthyAndAtZeroOut)
{
    const Json location = enrichInventoryLocation(
        Json{{"id", "l1"}},
        inventoryEntries(levels({Json(0), Json(10), Json(11), Json("-2"), Json("x")})), 10);
    EXPECT_EQ(fieldOf(location, "inventory_levels_count"), Json(5));
    EXPECT_EQ(fieldOf(location, "out_of_stock_count"), Json(3)) << "0, -2 and an unreadable 0";
    EXPECT_EQ(fieldOf(location, "low_stock_count"), Json(1));
    EXPECT_EQ(fieldOf(location, "total_stock"), Json(19.0));
    const Json status = inventoryStatus({location, Json{{"name", "no id"}}});
    EXPECT_EQ(fieldOf(status, "healthy_stock"), Json(1));
    EXPECT_EQ(fieldOf(status, "total_variants"), Json(5));
    EXPECT_EQ(inventoryHealthyText(status), u"20% healthy"_s);
    EXPECT_EQ(inventoryHealthyText(inventoryStatus({})), u"0% healthy"_s);
    EXPECT_EQ(inventoryLevelsNote(status), QString());
    EXPECT_EQ(
        inventoryLowStockThreshold(Json{{"data", {{"settings", {{"low_stock_threshold", "4"}}}}}}),
        4);
    EXPECT_EQ(inventoryLowStockThreshold(Json::object()), 10);
}

TEST(InventorySettingsRulesTest, BatchSpecificCostingTurnsBatchTrackingOnAndWeightedAverageNeedsWac)
{
    const Json values{{"settings", {{"costing_method", "standard"}, {"low_stock_threshold", 5}}},
                      {"capabilities", {{"inventory_cost_policy", true}}}};
    const Json batch = chooseInventoryCostingMethod(values, u"batch_specific"_s);
    EXPECT_EQ(fieldOf(batch, "settings"), (Json{{"costing_method", "batch_specific"},
                                                {"low_stock_threshold", 5},
                                                {"batch_tracking_enabled", true}}));
    EXPECT_EQ(fieldOf(batch, "capabilities"), fieldOf(values, "capabilities"));
    EXPECT_FALSE(fieldOf(chooseInventoryCostingMethod(values, u"wac"_s), "settings")
                     .contains("batch_tracking_enabled"));
    EXPECT_FALSE(chooseInventoryCostPolicy(values, u"weighted_average"_s).has_value());
    const Json wac = chooseInventoryCostingMethod(values, u"wac"_s);
    ASSERT_TRUE(chooseInventoryCostPolicy(wac, u"weighted_average"_s).has_value());
}

TEST_F(InventorySectionTest, EachLocationGetsOneLevelReadAndAFullPageIsNoted)
{
    Json full = Json::array();
    for (int i = 0; i < 100; ++i)
        full.push_back(Json{{"available", 50}});
    retail.onJson(
        "GET", u"/api/v1/inventory/locations"_s,
        Json{{"data", Json::array({Json{{"id", "a"}, {"name", "A"}}, Json{{"name", "No id"}},
                                   Json{{"id", 7}, {"name", "B"}}})}});
    retail.onJson("GET", u"/api/v1/inventory/locations/a/levels"_s, Json{{"data", full}});
    retail.onJson("GET", u"/api/v1/inventory/locations/7/levels"_s,
                  levels({Json(0), Json(10), Json(11)}));
    AdminSettingsPanelController &controller = make();
    await(controller.load());
    const QList<RecordedRequest> reads =
        retail.requests("GET", u"/api/v1/inventory/locations/:id/levels"_s);
    ASSERT_EQ(reads.size(), 2) << "none for the location without an id";
    for (const RecordedRequest &read : reads) {
        EXPECT_EQ(read.queryValue(u"per_page"_s), u"100"_s);
        EXPECT_EQ(read.queryValue(u"status"_s), u"all"_s);
    }
    const Json list = secondary();
    ASSERT_EQ(fieldOf(list, "data").size(), 3);
    EXPECT_EQ(fieldOf(fieldOf(list, "data")[1], "name"), Json("No id")) << "kept in list order";
    EXPECT_FALSE(fieldOf(list, "data")[1].contains("total_stock"));
    const Json status = fieldOf(list, "status");
    EXPECT_EQ(fieldOf(status, "out_of_stock"), Json(1));
    EXPECT_EQ(fieldOf(status, "low_stock"), Json(1));
    EXPECT_EQ(fieldOf(status, "healthy_stock"), Json(101));
    EXPECT_EQ(inventoryLevelsNote(status), u"Figures count the first 100 levels per location."_s);
}

TEST_F(InventorySectionTest, LevelsAreReadFourAtATimeAndNoMoreAfterASectionChange)
{
    Json rows = Json::array();
    for (int i = 1; i <= 6; ++i)
        rows.push_back(Json{{"id", "l" + std::to_string(i)}});
    retail.onJson("GET", u"/api/v1/inventory/locations"_s, Json{{"data", rows}});
    retail.on("GET", u"/api/v1/inventory/locations/:id/levels"_s,
              FakeResponse::json(200, levels({Json(3)})).withDelay(1s));
    AdminSettingsPanelController &controller = make();
    controller.tasks().start(controller.load(), u"test"_s);
    const auto levelReads = [&] {
        return retail.count("GET", u"/api/v1/inventory/locations/:id/levels"_s);
    };
    ASSERT_TRUE(waitUntil([&] { return levelReads() == 4; }));
    drainEvents();
    EXPECT_EQ(levelReads(), 4) << "four under way at once";
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return levelReads() == 6; }));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    EXPECT_EQ(fieldOf(fieldOf(secondary(), "status"), "total_variants"), Json(6));

    // Leaving the section while the first four are read begins no more.
    retail.clearRequests();
    controller.tasks().start(controller.load(), u"test"_s);
    ASSERT_TRUE(waitUntil([&] { return levelReads() == 4; }));
    controller.setSection(AdminSettingsSection::general);
    clock.advance(2s);
    drainEvents();
    clock.advance(2s);
    drainEvents();
    EXPECT_EQ(levelReads(), 4);
}
