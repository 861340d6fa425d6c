// The inventory section's writes over the demo backend (Kelvra Demo Mart): the location editor's
// record, a create keeping one Idempotency-Key through the retry after a refusal, an edit that
// reads the location first, a delete, and the settings save that the inventory holders see.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/admin_settings/state/inventory_settings_rules.h"
#include "features/auth/state/step_up_provider.h"
#include "features/inventory/state/inventory_provider.h"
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

namespace {

class InventoryLocationWritesTest : public SessionRestoreFixture {
protected:
    InventoryLocationWritesTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // Signed in: the inventory writes are keyed by who sends them.
        store->set(StorageKeys::userId, u"1001"_s);
        store->set(StorageKeys::staffId, u"501"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"inventory:write"_s}));
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanelController &open()
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds) { notices << text; };
        ui.stepUp = [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
            ++prompts;
            // A refused first approval: one for another ability, which the server answers 403.
            const QStringList abilities =
                refuseFirstApproval ? QStringList{u"settings:write"_s} : prompt.abilities;
            refuseFirstApproval = false;
            auto asking =
                container.read(stepUpApproverProvider)
                    ->approve(StepUpRequest(abilities, StepUpRequest::Mode::manager,
                                            QString::fromLatin1(demo::kRetailManagerPin)));
            co_return co_await std::move(asking);
        };
        panel = std::make_unique<AdminSettingsPanelController>(container,
                                                               AdminSettingsSection::inventory, ui);
        await(panel->load());
        return *panel;
    }
    QList<Json> shownLocations() const
    {
        return inventoryEntries(panel->state().secondaryData.value_or(Json()));
    }
    QStringList shownNames() const
    {
        QStringList out;
        for (const Json &location : shownLocations())
            out << QString::fromStdString(fieldOf(location, "name").get<std::string>());
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    int prompts = 0;
    bool refuseFirstApproval = false;
    QStringList notices;
};

const Json kKiosk{{"name", "Airport kiosk"}, {"city", "Hulhule"}, {"is_active", true}};

} // namespace

TEST(InventoryLocationDraftTest, TheEditorSendsEveryKeyTrimmedAndPickupFieldsOnlyWhilePickupIsOn)
{
    InventoryLocationDraft draft = InventoryLocationDraft::from(std::nullopt);
    EXPECT_TRUE(draft.active);
    EXPECT_TRUE(draft.online);
    EXPECT_FALSE(draft.pickupEnabled);
    draft.name = u"  Warehouse  "_s;
    draft.city = u"   "_s;
    draft.countryCode = u" mv  "_s;
    draft.pickupInstructions = u"Ring the bell"_s;
    draft.pickupLeadTime = u"20"_s;
    const Json off = draft.body();
    QStringList keys;
    for (const auto &[key, value] : off.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{u"name"_s, u"phone"_s, u"address1"_s, u"address2"_s, u"city"_s,
                                 u"province"_s, u"zip"_s, u"country"_s, u"province_code"_s,
                                 u"country_code"_s, u"is_active"_s, u"fulfills_online_orders"_s,
                                 u"pickup_enabled"_s, u"pickup_instructions"_s,
                                 u"pickup_lead_time_minutes"_s}));
    EXPECT_EQ(fieldOf(off, "name"), Json("Warehouse"));
    EXPECT_EQ(fieldOf(off, "city"), Json()) << "blank is null";
    EXPECT_EQ(fieldOf(off, "country_code"), Json("MV"));
    EXPECT_EQ(fieldOf(off, "pickup_instructions"), Json()) << "pickup is off";
    EXPECT_EQ(fieldOf(off, "pickup_lead_time_minutes"), Json());

    struct Case {
        const char *leadTime;
        Json sent;
    } cases[] = {
        {"20", Json(20)}, {" 45 ", Json(45)}, {"12.5", Json()}, {"", Json()}, {"soon", Json()}};
    draft.pickupEnabled = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.leadTime);
        draft.pickupLeadTime = QString::fromLatin1(c.leadTime);
        const Json on = draft.body();
        EXPECT_EQ(fieldOf(on, "pickup_lead_time_minutes"), c.sent);
        EXPECT_EQ(fieldOf(on, "pickup_instructions"), Json("Ring the bell"));
    }

    draft.name = u"   "_s;
    EXPECT_FALSE(draft.canSubmit());
    const InventoryLocationDraft read =
        InventoryLocationDraft::from(Json{{"name", "Back"},
                                          {"is_active", false},
                                          {"pickup_enabled", "true"},
                                          {"pickup_lead_time_minutes", 30}});
    EXPECT_FALSE(read.active);
    EXPECT_TRUE(read.online) << "on unless false";
    EXPECT_FALSE(read.pickupEnabled) << "on only when exactly true";
    EXPECT_EQ(read.pickupLeadTime, u"30"_s);
    EXPECT_EQ(inventoryLocationDeleteQuestion(Json{{"city", "Male"}}),
              u"Delete this inventory location?"_s);
    EXPECT_EQ(inventoryLocationsCountText(1), u"Showing 1 to 1 of 1 result"_s);
    EXPECT_EQ(inventoryLocationsCountText(0), u"Showing 1 to 0 of 0 results"_s);
}

TEST(InventoryLocationDraftTest, APreparationTimeThatDoesNotReadIsRefusedWhilePickupIsOn)
{
    InventoryLocationDraft draft = InventoryLocationDraft::from(std::nullopt);
    draft.name = u"Warehouse"_s;
    const struct {
        const char *leadTime;
        std::optional<const char *> problem;
    } cases[] = {
        {"20", std::nullopt},
        {"", std::nullopt},
        {"12.5", "Enter a whole number."},
        {"soon", "Enter a number."},
        {"-5", "Enter 0 or more."},
        {"99999999999", "Enter 1000000000 or less."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.leadTime);
        draft.pickupLeadTime = QString::fromLatin1(c.leadTime);
        draft.pickupEnabled = true;
        const std::optional<QString> problem =
            c.problem ? std::optional(QString::fromLatin1(*c.problem)) : std::nullopt;
        EXPECT_EQ(draft.pickupLeadTimeProblem(), problem);
        EXPECT_EQ(draft.canSubmit(), !problem.has_value());
        // With pickup off the field is not sent, so nothing in it holds the editor back.
        draft.pickupEnabled = false;
        EXPECT_EQ(draft.pickupLeadTimeProblem(), std::nullopt);
        EXPECT_TRUE(draft.canSubmit());
    }
}

TEST_F(InventoryLocationWritesTest, ACreateRefusedOnceIsRetriedWithTheSameKeyAndListedOnce)
{
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    refuseFirstApproval = true;
    AdminSettingsPanelController &controller = open();
    ASSERT_EQ(shownNames(), (QStringList{u"Main floor"_s, u"Back store"_s}));
    await(controller.createInventoryLocation(kKiosk));
    const QList<RecordedRequest> posts = retail.requests("POST", u"/api/v1/inventory/locations"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(prompts, 2) << "asked again after the refusal";
    EXPECT_FALSE(posts[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(notices, QStringList{u"Inventory location created"_s});
    ASSERT_EQ(shownNames(), (QStringList{u"Main floor"_s, u"Back store"_s, u"Airport kiosk"_s}))
        << "the section is loaded again";
    EXPECT_EQ(fieldOf(shownLocations().back(), "inventory_levels_count"), Json(0));

    // Another confirmation is another create.
    await(controller.createInventoryLocation(kKiosk));
    const QList<RecordedRequest> again = retail.requests("POST", u"/api/v1/inventory/locations"_s);
    ASSERT_GE(again.size(), 3);
    EXPECT_NE(again.back().header("idempotency-key"), posts[0].header("idempotency-key"));
    EXPECT_EQ(shownLocations().size(), 4);
}

TEST_F(InventoryLocationWritesTest, AnEditReadsTheLocationFirstAndAFailedReadStillEditsTheRow)
{
    AdminSettingsPanelController &controller = open();
    const Json row = shownLocations().front();
    const std::optional<Json> read = await(controller.inventoryLocationToEdit(row));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(retail.count("GET", u"/api/v1/inventory/locations/loc-11-main"_s), 1);
    EXPECT_FALSE(read->contains("total_stock")) << "the location as the server keeps it";
    EXPECT_FALSE(controller.state().busy);

    Json body = InventoryLocationDraft::from(read).body();
    body["name"] = "Main hall";
    await(controller.updateInventoryLocation(u"loc-11-main"_s, body));
    EXPECT_EQ(notices, QStringList{u"Inventory location updated"_s});
    EXPECT_EQ(prompts, 0) << "held without asking";
    EXPECT_EQ(shownNames().front(), u"Main hall"_s);
    EXPECT_TRUE(shownLocations().front().contains("total_stock")) << "its figures read again";

    retail.onJson("GET", u"/api/v1/inventory/locations/:id"_s,
                  Json{{"message", "Location service is down."}}, 500);
    const std::optional<Json> fallback = await(controller.inventoryLocationToEdit(row));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(*fallback, row);
    EXPECT_TRUE(controller.state().error.has_value());
    EXPECT_FALSE(controller.state().busy);

    retail.clearRequests();
    EXPECT_FALSE(await(controller.inventoryLocationToEdit(Json{{"name", "No id"}})).has_value());
    await(controller.updateInventoryLocation(u" "_s, body));
    await(controller.deleteInventoryLocation(QString()));
    EXPECT_TRUE(retail.requests().isEmpty()) << "a location without an id is left alone";
}

TEST_F(InventoryLocationWritesTest, ADeleteRemovesTheLocationAndAFailedOneKeepsTheList)
{
    AdminSettingsPanelController &controller = open();
    await(controller.deleteInventoryLocation(u"loc-11-back"_s));
    EXPECT_EQ(notices, QStringList{u"Inventory location deleted"_s});
    EXPECT_EQ(shownNames(), QStringList{u"Main floor"_s});

    notices.clear();
    const int reads = retail.count("GET", u"/api/v1/inventory/locations"_s);
    await(controller.deleteInventoryLocation(u"loc-11-back"_s));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(controller.state().error.has_value()) << "already gone: the server says so";
    EXPECT_EQ(retail.count("GET", u"/api/v1/inventory/locations"_s), reads) << "not reloaded";
    EXPECT_FALSE(controller.state().busy);
}

TEST_F(InventoryLocationWritesTest, TheSaveSendsOnlyTheSettingsAndTheInventoryHoldersReadThemAgain)
{
    Subscription held =
        container.listen(inventorySettingsProvider, [](const auto *, const auto &) {});
    const InventorySettings before = await(currentInventorySettings(container));
    EXPECT_EQ(before.text("costing_method"), u"wac"_s);
    AdminSettingsPanelController &controller = open();
    EXPECT_EQ(
        fieldOf(fieldOf(controller.state().sectionData, "capabilities"), "inventory_cost_policy"),
        Json(true));
    controller.replaceSection(chooseInventoryCostingMethod(
        patchInventorySettings(controller.state().sectionData,
                               Json{{"batch_tracking_enabled", false}}),
        u"batch_specific"_s));
    await(controller.save());
    EXPECT_EQ(controller.state().error, std::nullopt);
    const QList<RecordedRequest> puts = retail.requests("PUT", u"/api/v1/inventory/settings"_s);
    ASSERT_EQ(puts.size(), 1);
    EXPECT_EQ(puts[0].json(), (Json{{"batch_tracking_enabled", true},
                                    {"costing_method", "batch_specific"},
                                    {"inventory_cost_policy", "legacy_batch_first"}}))
        << "the settings map alone, batch tracking turned on with the costing";
    const InventorySettings after = await(currentInventorySettings(container));
    EXPECT_EQ(after.text("costing_method"), u"batch_specific"_s)
        << "the inventory holder reads the saved settings";
}
