// The general, payment and redirect flows of the administration panel over a loopback backend
// on a fake clock: the slug check after a pause and the Save's guard, brand images pending
// until the Save, a refused field text holding the Save back, the payment slug, a redirect
// create keeping one Idempotency-Key through its step-up retry, and the other areas' holders
// read again after a committed save.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/json_fields.h"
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

class AdminSettingsGeneralTest : public SessionRestoreFixture {
protected:
    AdminSettingsGeneralTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", u"/api/v1/settings/general"_s,
                      Json{{"data",
                            {{"name", "Mart"},
                             {"slug", "demo-mart"},
                             {"logo_url", "https://cdn.example/logo.png"},
                             {"logo_path", "brand/logo.png"},
                             {"favicon_url", nullptr},
                             {"is_active", true}}}});
        retail.on("GET", u"/api/v1/check-slug"_s,
                  [](const RecordedRequest &request, const RouteParams &) {
                      const QString slug = request.queryValue(u"slug"_s);
                      Json answer{{"slug", slug.toStdString()}, {"available", slug != u"admin"_s}};
                      if (slug == u"admin"_s)
                          answer["reason"] = "reserved_word";
                      return FakeResponse::json(200, Json{{"data", answer}});
                  });
        retail.on("PUT", u"/api/v1/settings/general"_s,
                  [](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", {{"name", "Mart"}}}});
                  });
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanelController &open(Section section)
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds duration) {
            notices << text + (duration.count() ? u" (%1 ms)"_s.arg(duration.count()) : QString());
        };
        ui.stepUp = recordingStepUp(prompts, clock);
        panel = std::make_unique<AdminSettingsPanelController>(container, section, ui);
        return *panel;
    }
    void run(QCoro::Task<> task) { await(std::move(task)); }
    int slugChecks() const { return retail.count("GET", u"/api/v1/check-slug"_s); }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    QList<StepUpPrompt> prompts;
    QStringList notices;
};

} // namespace

TEST_F(AdminSettingsGeneralTest, AChangedSlugIsCheckedOnceAfterAPauseAndGuardsTheSave)
{
    AdminSettingsPanelController &controller = open(Section::general);
    run(controller.load());
    EXPECT_EQ(controller.slugState().status().text, u"Current slug."_s);

    controller.changeSlug(u"Demo Mart 2"_s);
    EXPECT_EQ(controller.slugState().current, u"demo-mart-2"_s);
    clock.advance(300ms);
    controller.changeSlug(u"demo-mart-3"_s);
    clock.advance(449ms);
    drainEvents();
    EXPECT_EQ(slugChecks(), 0) << "typing on within the pause sends nothing";

    // Save while the answer is on its way.
    retail.on(
        "GET", u"/api/v1/check-slug"_s,
        FakeResponse::json(200, Json{{"data", {{"slug", "demo-mart-3"}, {"available", true}}}})
            .withDelay(2s));
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return controller.state().slugChecking; }));
    ASSERT_TRUE(waitUntil([&] { return slugChecks() == 1; }));
    EXPECT_EQ(retail.lastRequest().queryValue(u"slug"_s), u"demo-mart-3"_s);
    run(controller.save());
    EXPECT_EQ(controller.state().error, u"Wait for the slug availability check to finish."_s);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 0);
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().slugChecking; }));
    EXPECT_EQ(controller.slugState().status().text, u"Available."_s);
    EXPECT_EQ(slugChecks(), 1);

    run(controller.save());
    EXPECT_EQ(controller.state().error, std::nullopt);
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 1);
    EXPECT_EQ(fieldOf(retail.lastRequest().json(), "slug"), Json("demo-mart-3"));
    EXPECT_EQ(notices, QStringList{u"General Settings saved"_s});
}

TEST_F(AdminSettingsGeneralTest, AnUnavailableOrUncheckedSlugStopsTheSave)
{
    AdminSettingsPanelController &controller = open(Section::general);
    run(controller.load());

    controller.changeSlug(u"admin"_s);
    clock.advance(450ms);
    ASSERT_TRUE(waitUntil([&] { return controller.slugState().result.has_value(); }));
    EXPECT_EQ(controller.slugState().status().text, u"Not available: reserved word."_s);
    run(controller.save());
    EXPECT_EQ(controller.state().error, u"This store URL slug is not available: reserved word."_s);

    // A failed check counts as not available.
    retail.onJson("GET", u"/api/v1/check-slug"_s, Json{{"message", "Down"}}, 500);
    controller.changeSlug(u"shop-2"_s);
    clock.advance(450ms);
    ASSERT_TRUE(waitUntil([&] { return controller.slugState().result.has_value(); }));
    EXPECT_EQ(controller.slugState().status().text, u"Not available: check failed."_s);
    EXPECT_FALSE(controller.state().slugChecking);
    run(controller.save());
    EXPECT_EQ(controller.state().error, u"This store URL slug is not available: check failed."_s);

    // Back to the loaded slug: no check, and the save may go.
    const int asked = slugChecks();
    controller.changeSlug(u"demo-mart"_s);
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(slugChecks(), asked);
    run(controller.save());
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 1);
}

TEST_F(AdminSettingsGeneralTest, ALateAnswerForAnOlderSlugIsDropped)
{
    AdminSettingsPanelController &controller = open(Section::general);
    run(controller.load());
    retail.on("GET", u"/api/v1/check-slug"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  return FakeResponse::json(
                             200, Json{{"data",
                                        {{"slug", request.queryValue(u"slug"_s).toStdString()},
                                         {"available", true}}}})
                      .withDelay(2s);
              });
    controller.changeSlug(u"shop-a"_s);
    clock.advance(450ms);
    ASSERT_TRUE(waitUntil([&] { return slugChecks() == 1; }));
    controller.changeSlug(u"shop-b"_s);
    // The answer about shop-a comes while shop-b's own check is under way.
    clock.advance(2100ms);
    ASSERT_TRUE(waitUntil([&] { return slugChecks() == 2; }));
    drainEvents();
    EXPECT_EQ(controller.slugState().result, std::nullopt);
    EXPECT_TRUE(controller.state().slugChecking);
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().slugChecking; }));
    EXPECT_EQ(controller.slugState().result->slug, u"shop-b"_s);
    EXPECT_EQ(controller.slugState().status().text, u"Available."_s);
}

TEST_F(AdminSettingsGeneralTest, BrandImagesWaitForTheSaveAndOversizedOnesAreRefused)
{
    AdminSettingsPanelController &controller = open(Section::general);
    run(controller.load());

    controller.pickedBrandAsset(BrandAssetKind::logo, u"huge.png"_s, kBrandAssetMaxBytes + 1,
                                QByteArray());
    EXPECT_EQ(controller.state().error, u"huge.png is larger than 5 MB."_s);
    EXPECT_EQ(controller.state().pendingLogo, std::nullopt);
    controller.pickedBrandAsset(BrandAssetKind::logo, u"empty.png"_s, 0, QByteArray());
    EXPECT_EQ(controller.state().error, u"Could not read empty.png."_s);

    controller.pickedBrandAsset(BrandAssetKind::favicon, u"icon.png"_s, 3, "PNG");
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 0);
    run(controller.save());
    ASSERT_EQ(retail.count("PUT", u"/api/v1/settings/general"_s), 1);
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(sent.body.contains("name=\"favicon\"; filename=\"icon.png\""));
    EXPECT_FALSE(sent.body.contains("name=\"logo\""));
    EXPECT_EQ(controller.state().pendingFavicon, std::nullopt);

    // "Remove current" goes as a null URL in JSON; the path is not sent.
    run(controller.load());
    controller.removeBrandAsset(BrandAssetKind::logo);
    EXPECT_EQ(fieldOf(controller.state().sectionData, "logo_path"), Json());
    run(controller.save());
    const Json body = retail.lastRequest().json();
    ASSERT_TRUE(body.contains("logo_url"));
    EXPECT_EQ(fieldOf(body, "logo_url"), Json());
    EXPECT_FALSE(body.contains("logo_path"));
    EXPECT_FALSE(body.contains("is_active"));
}

TEST_F(AdminSettingsGeneralTest, ARefusedFieldTextHoldsTheSaveBack)
{
    retail.onJson("GET", u"/api/v1/settings/orders"_s, Json{{"data", {{"auto_archive_days", 30}}}});
    retail.onJson("PUT", u"/api/v1/settings/orders"_s, Json{{"data", {{"auto_archive_days", 45}}}});
    AdminSettingsPanelController &controller = open(Section::orders);
    run(controller.load());
    controller.setFieldError(u"auto_archive_days"_s, u"Enter a whole number."_s);
    run(controller.save());
    EXPECT_EQ(controller.state().error, u"Enter a whole number."_s);
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/orders"_s), 0);

    controller.setFieldError(u"auto_archive_days"_s, std::nullopt);
    controller.mergeIntoSection(Json{{"auto_archive_days", 45}});
    run(controller.save());
    EXPECT_EQ(retail.count("PUT", u"/api/v1/settings/orders"_s), 1);
    EXPECT_EQ(fieldOf(retail.lastRequest().json(), "auto_archive_days"), Json(45));
}

TEST_F(AdminSettingsGeneralTest, ThePaymentSlugPrefersTheSelectedStore)
{
    AuthState withSlug = staffSession(u"11"_s, u"501"_s, {u"settings:write"_s});
    AdminSettingsPanelController &controller = open(Section::payment);
    controller.replaceSection(Json{{"slug", " member-slug "}});
    EXPECT_EQ(controller.paymentStoreSlug(), u"member-slug"_s);
    session->set(AuthState(
        {.status = AuthStatus::staffLoggedIn,
         .selectedStore = StoreModel({.id = u"11"_s, .name = u"Mart"_s, .slug = u" shop1 "_s}),
         .staff = withSlug.staff(),
         .selectedStoreBackend = StoreBackend::retail,
         .permissions = withSlug.permissions()}));
    EXPECT_EQ(controller.paymentStoreSlug(), u"shop1"_s);
}

TEST_F(AdminSettingsGeneralTest, ARedirectCreateKeepsItsKeyThroughTheRetry)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"redirects:write"_s}));
    retail.onJson("GET", u"/api/v1/redirects"_s, Json{{"data", Json::array()}});
    int posts = 0;
    retail.on("POST", u"/api/v1/redirects"_s,
              [&posts](const RecordedRequest &, const RouteParams &) {
                  // Refused once although the permission is held, then taken.
                  if (++posts == 1)
                      return FakeResponse::json(403, Json{{"message", "Denied."}});
                  return FakeResponse::json(201, Json{{"data", {{"id", posts}}}});
              });
    AdminSettingsPanelController &controller = open(Section::redirects);
    const Json redirect{{"old_path", "/old"},
                        {"new_path", "/new"},
                        {"redirect_type", "permanent"},
                        {"is_active", true}};
    run(controller.createRedirect(redirect));
    QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/redirects"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(prompts.size(), 1);
    EXPECT_EQ(sent[1].header("authorization"), "Bearer T1");
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_EQ(sent[1].json(), redirect);
    EXPECT_EQ(notices, QStringList{u"Redirect created (4000 ms)"_s});
    EXPECT_EQ(retail.count("GET", u"/api/v1/redirects"_s), 1) << "reloaded after success";

    // Another confirmation is another write.
    run(controller.createRedirect(redirect));
    sent = retail.requests("POST", u"/api/v1/redirects"_s);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_NE(sent[2].header("idempotency-key"), sent[1].header("idempotency-key"));
}

TEST_F(AdminSettingsGeneralTest, ACommittedSaveReloadsTheInventoryAndImageHolders)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"settings:write"_s, u"inventory:write"_s}));
    retail.onJson("GET", u"/api/v1/inventory/settings"_s,
                  Json{{"data", {{"costing_method", "fifo"}}}});
    retail.onJson("PUT", u"/api/v1/inventory/settings"_s,
                  Json{{"data", {{"costing_method", "wac"}}}});
    retail.onJson("GET", u"/api/v1/ai-images/settings"_s, Json{{"data", {{"enabled", true}}}});
    retail.onJson("GET", u"/api/v1/ai-images/styles"_s,
                  Json{{"data", {{"styles", Json::array()}}}});
    retail.onJson("PUT", u"/api/v1/ai-images/settings"_s, Json{{"data", {{"enabled", false}}}});
    Subscription inventory =
        container.listen(inventorySettingsProvider, [](const auto *, const auto &) {});
    Subscription images =
        container.listen(aiImageSettingsProvider, [](const auto *, const auto &) {});
    Subscription options =
        container.listen(aiImageOptionsProvider, [](const auto *, const auto &) {});
    const auto reads = [this](const char *path) {
        return retail.count("GET", QString::fromLatin1(path));
    };
    ASSERT_TRUE(waitUntil([&] {
        return reads("/api/v1/inventory/settings") == 1 &&
               reads("/api/v1/ai-images/settings") == 1 && reads("/api/v1/ai-images/styles") == 1;
    }));

    // The inventory write itself goes through the stock writes' own frame; what follows it is
    // the same refresh the save runs.
    await(refreshAfterAdminSettingsSave(container, Section::inventory));
    // Their next reader reads again.
    ASSERT_TRUE(waitUntil([&] {
        container.read(inventorySettingsProvider);
        return reads("/api/v1/inventory/settings") == 2;
    }));

    AdminSettingsPanelController &controller = open(Section::aiImages);
    run(controller.load());
    const int imageReads = reads("/api/v1/ai-images/settings");
    controller.replaceSection(Json{{"enabled", false}});
    run(controller.save());
    ASSERT_TRUE(waitUntil([&] {
        container.read(aiImageSettingsProvider);
        container.read(aiImageOptionsProvider);
        return reads("/api/v1/ai-images/settings") == imageReads + 1 &&
               reads("/api/v1/ai-images/styles") == 2;
    }));
    EXPECT_EQ(reads("/api/v1/inventory/settings"), 2);
}
