// The theme library's reads and writes over a loopback backend, and its address and colour
// rules.

#include "features/storefront/state/theme_library_controller.h"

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

TEST(ThemeLibraryAddresses, PreviewKeepsOnlyTheStorefrontsOriginAndTheTheme)
{
    EXPECT_EQ(themePreviewAddress(u"https://shop.test:8443/a?b=1"_s, u"7"_s),
              QUrl(u"https://shop.test:8443/theme-preview?theme=7"_s));
    EXPECT_EQ(themePreviewAddress(u"https://shop.test"_s, u"a b"_s),
              QUrl(u"https://shop.test/theme-preview?theme=a%20b"_s));
    EXPECT_EQ(themePreviewAddress(QString(), u"7"_s), std::nullopt);
    EXPECT_EQ(themePreviewAddress(u"not an address"_s, u"7"_s), std::nullopt);
}

TEST(ThemeLibraryAddresses, APreviewImagePathIsOnTheBackend)
{
    const QString base = u"https://api.kelvra.test/api"_s;
    EXPECT_EQ(themePreviewImageUrl(u"themes/a.png"_s, base),
              QUrl(u"https://api.kelvra.test/themes/a.png"_s));
    EXPECT_EQ(themePreviewImageUrl(u"/themes/a.png"_s, base),
              QUrl(u"https://api.kelvra.test/themes/a.png"_s));
    EXPECT_EQ(themePreviewImageUrl(u"https://cdn.test/x.png"_s, base),
              QUrl(u"https://cdn.test/x.png"_s));
    EXPECT_EQ(themePreviewImageUrl(QString(), base), std::nullopt);
}

TEST(ThemeLibraryColours, TheSeedComesFromTheNamesUnits)
{
    EXPECT_EQ(themeSeedColour(u"Theme"_s).rgba(), 0xFF0369A1u); // 499 % 7 == 2
    EXPECT_EQ(themeSeedColour(QString()).rgba(), 0xFF1F6E20u);
    EXPECT_EQ(themeSeedColour(u"AB"_s).rgba(), 0xFF334155u); // 131 % 7 == 5
}

namespace {

class ThemeLibraryControllerTest : public SessionRestoreFixture {
protected:
    ThemeLibraryControllerTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", u"/api/v1/themes"_s,
                      Json{{"data", Json::array({Json{{"id", 7}, {"is_active", true}}, "x"})}});
        retail.onJson("GET", u"/api/v1/themes/presets"_s,
                      Json{{"data", {{"presets", Json::array({Json{{"key", "atoll"}}})}}}});
    }
    ThemeLibraryController &open()
    {
        ThemeLibraryUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text) { notices << text; };
        ui.stepUp = recordingStepUp(prompts, approve, clock);
        library = std::make_unique<ThemeLibraryController>(container, ui);
        return *library;
    }
    void TearDown() override
    {
        library.reset();
        SessionRestoreFixture::TearDown();
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<ThemeLibraryController> library;
    QList<StepUpPrompt> prompts;
    QStringList notices;
    bool approve = true;
};

} // namespace

TEST_F(ThemeLibraryControllerTest, BothReadsStartTogetherAndKeepOnlyMaps)
{
    retail.on(
        "GET", u"/api/v1/themes"_s,
        FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", 7}}, "x"})}}).withDelay(2s));
    ThemeLibraryController &controller = open();
    controller.tasks().start(controller.load(), u"test"_s);
    // The catalogue is asked for while the themes are still on their way.
    ASSERT_TRUE(
        waitUntil([this] { return retail.count("GET", u"/api/v1/themes/presets"_s) == 1; }));
    EXPECT_TRUE(controller.state().loading);
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().loading; }));
    EXPECT_EQ(controller.state().installed.size(), 1);
    EXPECT_EQ(controller.state().presets.size(), 1);
}

TEST_F(ThemeLibraryControllerTest, InstallAsksForThemesWriteKeepsItsKeyAndShowsTheInstalledTab)
{
    int answered = 0;
    retail.on("POST", u"/api/v1/themes/install/preset"_s,
              [&answered](const RecordedRequest &, const RouteParams &) {
                  return ++answered == 1 ? FakeResponse::json(403, Json{{"message", "Denied"}})
                                         : FakeResponse::json(201, Json{{"data", {{"id", 9}}}});
              });
    ThemeLibraryController &controller = open();
    await(controller.load());
    controller.setTab(1);
    EXPECT_TRUE(await(controller.install(u"k"_s)));
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts.front().abilities, QStringList{u"themes:write"_s});
    EXPECT_EQ(prompts.front().title, u"Theme management confirmation"_s);
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/themes/install/preset"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json().dump(), R"({"preset":"k","activate":false})");
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), sent[0].header("idempotency-key"));
    EXPECT_EQ(notices, QStringList{u"Theme installed. Activate it when you are ready."_s});
    EXPECT_EQ(controller.state().tab, 0);
    EXPECT_FALSE(controller.state().busy);

    // The approval is kept while usable; once expired a cancelled one sends nothing and
    // leaves the tab.
    clock.advance(301s);
    approve = false;
    controller.setTab(1);
    EXPECT_FALSE(await(controller.install(u"k"_s)));
    EXPECT_EQ(retail.count("POST", u"/api/v1/themes/install/preset"_s), 2);
    EXPECT_EQ(controller.state().tab, 1);
}

TEST_F(ThemeLibraryControllerTest, WritesNameTheirThemeAndShowTheSecondRefusal)
{
    session->set(staffSession(u"11"_s, u"501"_s, {u"themes:write:elevated"_s}));
    retail.onJson("POST", u"/api/v1/themes/8/activate"_s, Json{{"data", {{"id", 8}}}});
    retail.onJson("DELETE", u"/api/v1/themes/8"_s, Json{{"message", "Theme uninstalled."}});
    ThemeLibraryController &controller = open();
    EXPECT_TRUE(await(controller.activate(Json{{"id", 8}})));
    EXPECT_TRUE(await(controller.uninstall(Json{{"id", 8}, {"name", "Lagoon"}})));
    EXPECT_TRUE(prompts.isEmpty());
    EXPECT_EQ(notices, (QStringList{u"this theme is now active"_s, u"Lagoon uninstalled"_s}));

    session->set(staffSession(u"11"_s, u"501"_s, {}));
    int refusals = 0;
    retail.on("POST", u"/api/v1/themes/8/activate"_s,
              [&refusals](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(
                      403, Json{{"message", ++refusals == 1 ? "First refusal" : "Second refusal"}});
              });
    EXPECT_FALSE(await(controller.activate(Json{{"id", 8}})));
    EXPECT_EQ(controller.state().error, u"Second refusal"_s);
    EXPECT_FALSE(controller.state().busy);
}
