// The administration panel's flows over a loopback backend on a fake clock: which loads land,
// what a Save sends and when it asks for approval, the section actions, the record writes, and
// what a committed save refreshes elsewhere.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "data/repositories/tax_repository.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/recording_step_up.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Section = AdminSettingsSection;

class AdminSettingsPanelControllerTest : public SessionRestoreFixture {
protected:
    AdminSettingsPanelControllerTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", u"/api/v1/settings/notifications/types"_s,
                      Json{{"data", {{"types", Json::array({Json{{"type", "order_shipped"}}})}}}});
        retail.onJson("GET", u"/api/v1/settings/notifications/logs"_s,
                      Json{{"data", Json::array({Json{{"status", "sent"}}})},
                           {"meta", {{"current_page", 1}}}});
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanelController &open(Section section)
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [this] { return shown; };
        ui.notice = [this](QString text, std::chrono::milliseconds duration) {
            notices << text + (duration.count() ? u" (%1 ms)"_s.arg(duration.count()) : QString());
        };
        ui.stepUp = recordingStepUp(prompts, approve, clock);
        panel = std::make_unique<AdminSettingsPanelController>(container, section, ui);
        return *panel;
    }
    void run(QCoro::Task<> task) { await(std::move(task)); }
    // A record write, its outcome left to the test's own checks.
    void run(QCoro::Task<AdminSettingsWriteOutcome> task) { await(std::move(task)); }
    // Runs `task` without waiting, for a step that happens while it is under way.
    void startRunning(QCoro::Task<> task) { panel->tasks().start(std::move(task), u"test"_s); }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    bool shown = true;
    bool approve = true;
    QList<StepUpPrompt> prompts;
    QStringList notices;
};

} // namespace

TEST_F(AdminSettingsPanelControllerTest, ALoadLandsOnlyInTheSectionAndStoreItWasAskedFor)
{
    // Logs, then Types while the logs answer is still on its way: only the types land.
    retail.on("GET", u"/api/v1/settings/notifications/logs"_s,
              FakeResponse::json(200, Json{{"data", Json::array({Json{{"status", "sent"}}})}})
                  .withDelay(2s));
    AdminSettingsPanelController &controller = open(Section::notificationLogs);
    startRunning(controller.load());
    drainEvents();
    controller.setSection(Section::notificationTypes);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    clock.advance(3s);
    drainEvents();
    EXPECT_EQ(controller.state().sectionData,
              (Json{{"types", Json::array({Json{{"type", "order_shipped"}}})}}));

    // A failure of a section left behind is dropped as its answer would be.
    retail.on("GET", u"/api/v1/settings/notifications/logs"_s,
              FakeResponse::json(500, Json{{"message", "Logs are down"}}).withDelay(2s));
    controller.setSection(Section::notificationLogs);
    drainEvents();
    controller.setSection(Section::notificationTypes);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    clock.advance(3s);
    drainEvents();
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_FALSE(controller.state().sectionData.empty());

    // A store switch mid-load: the content stays, the spinner ends.
    const Json before = controller.state().sectionData;
    retail.on("GET", u"/api/v1/settings/notifications/types"_s,
              FakeResponse::json(200, Json{{"data", {{"types", Json::array()}}}}).withDelay(2s));
    const int typesAsked = retail.count("GET", u"/api/v1/settings/notifications/types"_s);
    startRunning(controller.load());
    ASSERT_TRUE(waitUntil([&] {
        return retail.count("GET", u"/api/v1/settings/notifications/types"_s) > typesAsked;
    }));
    ASSERT_TRUE(controller.state().loading);
    session->set(staffSession(u"12"_s, u"501"_s, {}));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    EXPECT_EQ(controller.state().sectionData, before);

    // The same for a failure that comes back after the switch.
    retail.on("GET", u"/api/v1/settings/notifications/types"_s,
              FakeResponse::json(500, Json{{"message", "Types are down"}}).withDelay(2s));
    const int asked = retail.count("GET", u"/api/v1/settings/notifications/types"_s);
    startRunning(controller.load());
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("GET", u"/api/v1/settings/notifications/types"_s) > asked; }));
    session->set(staffSession(u"11"_s, u"501"_s, {}));
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(controller.state().sectionData, before);
}

TEST_F(AdminSettingsPanelControllerTest, AFailedLoadShowsItsTextAndKeepsWhatWasShown)
{
    AdminSettingsPanelController &controller = open(Section::notificationTypes);
    run(controller.load());
    const Json shownData = controller.state().sectionData;
    retail.onJson("GET", u"/api/v1/settings/notifications/types"_s,
                  Json{{"message", "Types are down"}}, 500);
    run(controller.load());
    EXPECT_EQ(controller.state().error, u"Types are down"_s);
    EXPECT_EQ(controller.state().sectionData, shownData);
    EXPECT_FALSE(controller.state().loading);
}

TEST_F(AdminSettingsPanelControllerTest, ASaveAsksBeforeSendingUnlessThePermissionIsHeld)
{
    retail.onJson("PUT", u"/api/v1/settings/general"_s, Json{{"data", {{"name", "Mart"}}}});
    retail.onJson("PUT", u"/api/v1/tax/settings"_s, Json{{"data", {{"taxes_included", true}}}});
    struct Case {
        const char *what;
        QStringList permissions;
        Section section;
        bool approve;
        int prompts;
        QStringList bearers;
        QStringList notices;
    } cases[] = {
        {"cancelled", {}, Section::general, false, 1, {}, {}},
        {"approved",
         {},
         Section::general,
         true,
         1,
         {u"Bearer T1"_s},
         {u"General Settings saved"_s}},
        {"elevated form held",
         {u"tax:write:elevated"_s},
         Section::tax,
         true,
         0,
         {u"Bearer session-bearer"_s},
         {u"Tax Settings saved"_s}},
        // An administrator without either string is asked like anyone else.
        {"administrator",
         {u"orders:write"_s},
         Section::tax,
         true,
         1,
         {u"Bearer T1"_s},
         {u"Tax Settings saved"_s}},
    };
    int member = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        session->set(
            staffSession(u"11"_s, QString::number(++member), c.permissions,
                         c.section == Section::tax && c.prompts ? u"owner"_s : u"manager"_s));
        retail.clearRequests();
        prompts.clear();
        notices.clear();
        approve = c.approve;
        AdminSettingsPanelController &controller = open(c.section);
        controller.replaceSection(Json{{"name", "Mart"}});
        run(controller.save());
        EXPECT_EQ(prompts.size(), c.prompts);
        if (c.prompts && c.section == Section::general)
            EXPECT_EQ(prompts.front().title, u"General Settings confirmation"_s);
        QStringList bearers;
        for (const RecordedRequest &request : retail.requests())
            bearers << QString::fromUtf8(request.header("authorization"));
        EXPECT_EQ(bearers, c.bearers);
        EXPECT_EQ(notices, c.notices);
        EXPECT_EQ(controller.state().error, std::nullopt);
        EXPECT_FALSE(controller.state().busy);
    }
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_EQ(prompts.front().title, u"Tax Settings confirmation"_s);
    EXPECT_EQ(prompts.front().abilities, QStringList{u"tax:write"_s});
    EXPECT_EQ(prompts.front().message,
              u"This action requires tax:write. Confirm with a manager PIN or your own "
              u"account password to continue."_s);
}

TEST_F(AdminSettingsPanelControllerTest, ARefusedSaveShowsTheBannerAndAsksNothing)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
    retail.onJson("PUT", u"/api/v1/settings/seo"_s,
                  Json{{"message", "This action requires settings:write."}}, 403);
    AdminSettingsPanelController &controller = open(Section::seo);
    controller.replaceSection(Json{{"meta_title", "Mart"}});
    run(controller.save());
    EXPECT_EQ(controller.state().error, u"This action requires settings:write."_s);
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(retail.requests().size(), 1);
    EXPECT_EQ(controller.state().sectionData, (Json{{"meta_title", "Mart"}}));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(AdminSettingsPanelControllerTest, EachSectionSavesItsOwnBody)
{
    struct Case {
        Section section;
        Json data;
        Json body;
    } cases[] = {
        {Section::general,
         Json{{"name", "Mart"},
              {"storefront_url", "u"},
              {"logo_path", "p"},
              {"favicon_path", "f"},
              {"is_active", true},
              {"logo_url", "l"},
              {"slug", "mart"}},
         Json{{"name", "Mart"}, {"logo_url", "l"}, {"slug", "mart"}}},
        {Section::checkout, Json{{"a", 1}, {"customer_custom_fields", Json::array({1})}},
         Json{{"a", 1}}},
        {Section::customerFields, Json{{"a", 1}}, Json{{"customer_custom_fields", Json::array()}}},
        {Section::aiImages, Json{{"style", "studio"}, {"x", 1}, {"enabled", nullptr}},
         Json{{"enabled", nullptr}, {"style", "studio"}}},
        {Section::notifications,
         Json{{"templates", Json::object()},
              {"preferences", {{"a", true}}},
              {"sms_config", nullptr},
              {"channels", {{"email", true}}}},
         Json{{"channels", {{"email", true}}},
              {"preferences", {{"a", true}}},
              {"templates", Json::object()}}},
        {Section::inventory, Json{{"settings", {{"track", true}}}, {"options", Json::array()}},
         Json{{"track", true}}},
        {Section::inventory, Json{{"track", true}, {"options", Json::array()}},
         Json{{"track", true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(adminSettingsSectionText(c.section).toStdString());
        AdminSettingsPanelController &controller = open(c.section);
        controller.replaceSection(c.data);
        EXPECT_EQ(controller.savePayload().dump(), c.body.dump());
    }

    AdminSettingsPanelController &controller = open(Section::customerFields);
    controller.replaceSection(Json{{"a", 1}});
    EXPECT_EQ(controller.formPayload(), (Json{{"customer_custom_fields", Json::array()}}));
}

TEST_F(AdminSettingsPanelControllerTest,
       ACommittedTaxSaveRefreshesTheSellingSideEvenAfterThePanelWent)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"tax:write"_s}));
    retail.onJson("GET", u"/api/v1/tax/settings"_s, Json{{"data", {{"taxes_included", false}}}});
    const std::shared_ptr<TaxRepository> taxes = container.read(taxRepositoryProvider);
    await(taxes->getTaxSettings());
    ASSERT_TRUE(taxes->memorySettings().has_value());

    retail.on("PUT", u"/api/v1/tax/settings"_s,
              FakeResponse::json(200, Json{{"data", {{"taxes_included", true}}}}).withDelay(1s));
    AdminSettingsPanelController &controller = open(Section::tax);
    controller.replaceSection(Json{{"taxes_included", true}});
    startRunning(controller.save());
    ASSERT_TRUE(waitUntil([&] { return retail.count("PUT", u"/api/v1/tax/settings"_s) == 1; }));
    shown = false; // the panel closes while the save is on its way
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !taxes->memorySettings().has_value(); }))
        << "the tax rules held in memory are forgotten";
    EXPECT_TRUE(notices.isEmpty()) << "a closed panel shows nothing";
}

TEST_F(AdminSettingsPanelControllerTest, AnActionGoesWithTheOwnTokenAndReloads)
{
    retail.onJson("POST", u"/api/v1/settings/abandoned-cart/process"_s,
                  Json{{"data", {{"processed", 3}}}});
    retail.onJson("GET", u"/api/v1/settings/abandoned-cart"_s, Json{{"data", {{"enabled", true}}}});
    retail.onJson("GET", u"/api/v1/settings/abandoned-cart/stats"_s,
                  Json{{"data", {{"recovered_carts", 5}}}});
    AdminSettingsPanelController &controller = open(Section::abandonedCart);
    ASSERT_TRUE(controller.sectionAction().has_value());
    EXPECT_EQ(controller.sectionAction()->title, u"Process abandoned carts now"_s);
    run(controller.runAction(controller.sectionAction()->name));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(retail.lastRequest().path, u"/api/v1/settings/abandoned-cart/stats"_s);
    EXPECT_EQ(notices, QStringList{u"Action completed (4000 ms)"_s});
    EXPECT_EQ(controller.state().sectionData, (Json{{"enabled", true}}));
    EXPECT_EQ(controller.state().secondaryData, (Json{{"data", {{"recovered_carts", 5}}}}));
    EXPECT_EQ(controller.secondaryTitle(), u"Recovery Stats"_s);
}

TEST_F(AdminSettingsPanelControllerTest,
       RecordWritesRetryOnceAfterARefusalAndReloadAsTheirSectionSays)
{
    // A held permission refused: one dialog, the write twice, then the section reloads.
    session->set(staffSession(u"11"_s, u"501"_s, {u"tax:write"_s}));
    retail.onJson("GET", u"/api/v1/tax/settings"_s, Json{{"data", {{"taxes_included", true}}}});
    retail.onJson("GET", u"/api/v1/tax/rates"_s, Json{{"data", Json::array()}});
    retail.onSequence(
        "PUT", u"/api/v1/tax/rates/:id"_s,
        {FakeResponse::json(403, Json{{"message", "This action requires tax:write."}}),
         FakeResponse::json(200, Json{{"data", {{"id", "r1"}}}})});
    AdminSettingsPanelController &controller = open(Section::tax);
    run(controller.runTaxRateMutation(
        [](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateRecord(AdminSettingsRecord::taxRate, {u"r1"_s}, Json{{"rate", 8}},
                                     std::move(token));
        },
        u"Tax rate updated"_s));
    const QList<RecordedRequest> writes = retail.requests("PUT", u"/api/v1/tax/rates/:id"_s);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[1].header("authorization"), "Bearer T1");
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.front().title, u"Tax Settings confirmation"_s);
    EXPECT_EQ(notices, QStringList{u"Tax rate updated"_s});
    EXPECT_EQ(retail.count("GET", u"/api/v1/tax/settings"_s), 1) << "reloaded after success";

    // A notification write shows its message and leaves the section as it was.
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
    retail.onJson("POST", u"/api/v1/settings/notifications/test"_s, Json{{"data", {{"ok", true}}}});
    AdminSettingsPanelController &notifications = open(Section::notifications);
    notifications.replaceSection(Json{{"channels", {{"email", true}}}});
    retail.clearRequests();
    run(notifications.runNotificationMutation(
        [](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->sendTestNotification(Json{{"type", "order_shipped"}}, std::move(token));
        },
        u"Test sent"_s));
    EXPECT_EQ(retail.requests().size(), 1);
    EXPECT_EQ(notifications.state().sectionData, (Json{{"channels", {{"email", true}}}}));
}

TEST_F(AdminSettingsPanelControllerTest, EachSectionReadsAndSavesItsOwnEndpoints)
{
    session->set(staffSession(u"11"_s, u"501"_s,
                              {u"settings:write"_s, u"tax:write"_s, u"inventory:write"_s}));
    // Signed in: the inventory writes are keyed by who sends them.
    store->set(StorageKeys::userId, u"1001"_s);
    store->set(StorageKeys::staffId, u"501"_s);
    retail.onJson("*", u"/api/v1/*"_s, Json{{"data", Json::object()}});
    struct Case {
        Section section;
        QStringList reads;
        // Empty for a section without a Save.
        QString save;
    } cases[] = {
        {Section::general, {u"/api/v1/settings/general"_s}, u"PUT /api/v1/settings/general"_s},
        {Section::storefront,
         {u"/api/v1/settings/storefront-setup"_s, u"/api/v1/themes/presets"_s},
         {}},
        {Section::checkout, {u"/api/v1/settings/checkout"_s}, u"PUT /api/v1/settings/checkout"_s},
        {Section::customerFields,
         {u"/api/v1/settings/checkout"_s},
         u"PUT /api/v1/settings/checkout"_s},
        {Section::orders, {u"/api/v1/settings/orders"_s}, u"PUT /api/v1/settings/orders"_s},
        {Section::payment, {u"/api/v1/settings/payment"_s}, u"PUT /api/v1/settings/payment"_s},
        {Section::seo, {u"/api/v1/settings/seo"_s}, u"PUT /api/v1/settings/seo"_s},
        {Section::menu, {u"/api/v1/settings/menu"_s}, u"PUT /api/v1/settings/menu"_s},
        {Section::notifications,
         {u"/api/v1/settings/notifications"_s, u"/api/v1/settings/notifications/types"_s},
         u"PUT /api/v1/settings/notifications"_s},
        {Section::notificationTypes, {u"/api/v1/settings/notifications/types"_s}, {}},
        {Section::notificationLogs,
         {u"/api/v1/settings/notifications/logs?page=1&per_page=25"_s},
         {}},
        {Section::abandonedCart,
         {u"/api/v1/settings/abandoned-cart"_s, u"/api/v1/settings/abandoned-cart/stats"_s},
         u"PUT /api/v1/settings/abandoned-cart"_s},
        {Section::abandonedCarts, {u"/api/v1/carts/abandoned?per_page=25"_s}, {}},
        {Section::social, {u"/api/v1/settings/social-accounts"_s}, {}},
        {Section::meta, {}, {}},
        {Section::tax,
         {u"/api/v1/tax/settings"_s, u"/api/v1/tax/rates"_s},
         u"PUT /api/v1/tax/settings"_s},
        {Section::shipping, {u"/api/v1/shipping/zones"_s}, {}},
        {Section::currencies, {u"/api/v1/currencies/store"_s, u"/api/v1/currencies"_s}, {}},
        {Section::inventory,
         {u"/api/v1/inventory/settings"_s, u"/api/v1/inventory/locations"_s},
         u"PUT /api/v1/inventory/settings"_s},
        {Section::staff, {u"/api/v1/staff?per_page=25"_s, u"/api/v1/staff/current"_s}, {}},
        {Section::redirects, {u"/api/v1/redirects?per_page=25"_s}, {}},
        {Section::aiImages, {u"/api/v1/ai-images/settings"_s}, u"PUT /api/v1/ai-images/settings"_s},
        {Section::posConfig,
         {u"/api/v1/pos/app-config"_s, u"/api/v1/pos/app-config/barcode-settings"_s},
         {}},
    };
    // What went out since the last look; `writes` leaves out the reads a committed save may
    // start elsewhere (the selling side's tax rules read again).
    const auto sent = [this](bool writes) {
        QStringList out;
        for (const RecordedRequest &request : retail.requests()) {
            if (writes && request.method == "GET")
                continue;
            out << QString::fromUtf8(request.method) + u' ' + request.path +
                       (request.rawQuery.isEmpty() ? QString()
                                                   : u'?' + QString::fromUtf8(request.rawQuery));
        }
        retail.clearRequests();
        return out;
    };
    QList<Section> covered;
    for (const Case &c : cases) {
        SCOPED_TRACE(adminSettingsSectionText(c.section).toStdString());
        covered << c.section;
        AdminSettingsPanelController &controller = open(c.section);
        retail.clearRequests();
        run(controller.load());
        QStringList reads;
        for (const QString &path : c.reads)
            reads << u"GET "_s + path;
        EXPECT_EQ(sent(false), reads);
        EXPECT_EQ(controller.state().error, std::nullopt);
        controller.replaceSection(Json{{"name", "Mart"}});
        run(controller.save());
        EXPECT_EQ(controller.state().error, std::nullopt);
        EXPECT_EQ(sent(true), c.save.isEmpty() ? QStringList() : QStringList{c.save});
        EXPECT_EQ(controller.meta().canSave, !c.save.isEmpty());
    }
    EXPECT_EQ(covered, adminSettingsSections()) << "every section, in order";
    EXPECT_TRUE(prompts.isEmpty());
}
