// The storefront section's writes over a loopback backend: what each sends, which answer
// becomes the section data, the messages, the permission asked for, the preset's key through
// the retry, and which addresses open.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/external_url_opener.h"
#include "support/json_fields.h"
#include "support/recording_step_up.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kStorefrontSetupPath = u"/api/v1/settings/storefront-setup"_s;

Json storefrontSetupAnswer(const char *name)
{
    return Json{{"data",
                 {{"store", {{"id", "11"}, {"name", name}}},
                  {"domain", Json::object()},
                  {"current_step", 1}}}};
}

class AdminSettingsStorefrontTest : public SessionRestoreFixture {
protected:
    AdminSettingsStorefrontTest()
    {
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, permissions));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        retail.onJson("GET", kStorefrontSetupPath, storefrontSetupAnswer("Loaded"));
        retail.onJson("GET", u"/api/v1/themes/presets"_s,
                      Json{{"data", {{"presets", Json::array({Json{{"key", "atoll"}}})}}}});
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return opens;
            };
        });
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    AdminSettingsPanelController &open()
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [this] { return shown; };
        ui.notice = [this](QString text, std::chrono::milliseconds) { notices << text; };
        ui.stepUp = recordingStepUp(prompts, clock);
        panel = std::make_unique<AdminSettingsPanelController>(
            container, AdminSettingsSection::storefront, ui);
        await(panel->load());
        return *panel;
    }
    void setPermissions(QStringList held)
    {
        session->set(staffSession(u"11"_s, u"501"_s, std::move(held)));
    }

    QStringList permissions{u"settings:write"_s, u"themes:write"_s};
    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    bool shown = true;
    bool opens = true;
    QList<StepUpPrompt> prompts;
    QStringList notices;
    QStringList opened;
};

} // namespace

TEST_F(AdminSettingsStorefrontTest, ASavedSetupBecomesTheSectionDataWithItsMessage)
{
    AdminSettingsPanelController &controller = open();
    ASSERT_EQ(fieldOf(controller.state().sectionData, "store"),
              (Json{{"id", "11"}, {"name", "Loaded"}}));

    retail.onJson("PUT", kStorefrontSetupPath, storefrontSetupAnswer("Saved"));
    int completedCalls = 0;
    const Json payload{{"name", "Saved"}, {"completed", false}};
    EXPECT_TRUE(await(controller.saveStorefrontSetup(payload, [&] { ++completedCalls; })));
    EXPECT_EQ(retail.lastRequest().json(), payload);
    // The whole document, not only its store: the wizard reads domain and steps from it.
    EXPECT_EQ(controller.state().sectionData, fieldOf(storefrontSetupAnswer("Saved"), "data"));
    EXPECT_EQ(completedCalls, 0);

    EXPECT_TRUE(await(
        controller.saveStorefrontSetup(Json{{"completed", true}}, [&] { ++completedCalls; })));
    EXPECT_EQ(completedCalls, 1);
    // Without a callback a completed save still succeeds.
    EXPECT_TRUE(await(controller.saveStorefrontSetup(Json{{"completed", true}})));
    EXPECT_EQ(notices, (QStringList{u"Storefront progress saved"_s, u"Storefront setup completed"_s,
                                    u"Storefront setup completed"_s}));
    EXPECT_TRUE(prompts.isEmpty());
}

TEST_F(AdminSettingsStorefrontTest, DomainWritesSendTheirBodiesAndKeepDataWithoutAStore)
{
    AdminSettingsPanelController &controller = open();
    const Json before = controller.state().sectionData;
    // An answer without a "store" map leaves the section data as it was.
    retail.onJson("POST", u"/api/v1/settings/storefront-setup/domain"_s,
                  Json{{"data", {{"queued", true}}}});
    EXPECT_TRUE(await(controller.requestStorefrontDomain(u" shop.mart.mv "_s)));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"domain", " shop.mart.mv "}}));
    EXPECT_EQ(controller.state().sectionData, before);

    retail.onJson("POST", u"/api/v1/settings/storefront-setup/domain/verify"_s,
                  storefrontSetupAnswer("Verified"));
    EXPECT_TRUE(await(controller.verifyStorefrontDomain()));
    EXPECT_EQ(fieldOf(fieldOf(controller.state().sectionData, "store"), "name"), Json("Verified"));

    retail.onJson("DELETE", u"/api/v1/settings/storefront-setup/domain"_s,
                  Json{{"message", "Domain could not be removed"}}, 422);
    EXPECT_FALSE(await(controller.removeStorefrontDomain()));
    EXPECT_EQ(controller.state().error, u"Domain could not be removed"_s);
    EXPECT_FALSE(controller.state().busy);
    EXPECT_EQ(notices, (QStringList{u"Domain added. Complete the DNS records next."_s,
                                    u"Domain status refreshed"_s}));
}

TEST_F(AdminSettingsStorefrontTest, APresetAsksForThemesWriteAndKeepsOneKeyThroughTheRetry)
{
    setPermissions({u"settings:write"_s});
    AdminSettingsPanelController &controller = open();
    // The first approval is refused by the server; the second goes through.
    int answered = 0;
    retail.on("POST", u"/api/v1/themes/install/preset"_s,
              [&answered](const RecordedRequest &, const RouteParams &) {
                  return ++answered == 1 ? FakeResponse::json(403, Json{{"message", "Denied"}})
                                         : FakeResponse::json(201, Json{{"data", {{"id", 101}}}});
              });
    const int loads = retail.count("GET", kStorefrontSetupPath);
    EXPECT_TRUE(await(controller.installStorefrontPreset(u"atoll"_s)));

    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts.front().abilities, QStringList{u"themes:write"_s});
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/themes/install/preset"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].json(), (Json{{"preset", "atoll"}, {"activate", true}}));
    const QByteArray key = sent[0].header("idempotency-key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(sent[1].header("idempotency-key"), key);
    EXPECT_EQ(sent[1].header("authorization"), QByteArray("Bearer T2"));
    EXPECT_EQ(notices, QStringList{u"Theme installed and activated"_s});
    // The section is read again, presets with it.
    EXPECT_EQ(retail.count("GET", kStorefrontSetupPath), loads + 1);

    // The next press is a new install with a key of its own.
    EXPECT_TRUE(await(controller.installStorefrontPreset(u"atoll"_s)));
    EXPECT_NE(retail.lastRequest().header("idempotency-key"), key);
}

TEST_F(AdminSettingsStorefrontTest, OnlyServerAddressesOpen)
{
    AdminSettingsPanelController &controller = open();
    struct Case {
        const char *address;
        std::optional<QString> failure;
    };
    const Case cases[] = {
        {"https://shop.test:8443/a?b=1", std::nullopt},
        {"javascript:alert(1)", u"The supplied URL is invalid."_s},
        {"shop.test", u"The supplied URL is invalid."_s},
        {"", u"The supplied URL is invalid."_s},
        {"http://shop.test/", u"The supplied URL is invalid."_s},
        {"http://127.0.0.1:9000/theme-preview", u"The supplied URL is invalid."_s},
        {"file:///etc/passwd", u"The supplied URL is invalid."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(controller.launchExternal(QString::fromLatin1(c.address)), c.failure)
            << c.address;
    EXPECT_EQ(opened, QStringList{u"https://shop.test:8443/a?b=1"_s});

    opens = false;
    EXPECT_EQ(controller.launchExternal(u"https://shop.test/"_s),
              u"Unable to open the supplied URL."_s);
    EXPECT_EQ(controller.state().error, std::nullopt);
}

TEST_F(AdminSettingsStorefrontTest, ADevelopmentBuildAlsoOpensTheLoopbackBackend)
{
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.environment = Environment::development;
        config.apiBaseUrl = retail.baseUrl().toString();
        config.authBaseUrl = auth.baseUrl().toString();
        config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
        return config;
    });
    AdminSettingsPanelController &controller = open();
    EXPECT_EQ(controller.launchExternal(u"http://127.0.0.1:9000/theme-preview"_s), std::nullopt);
    EXPECT_EQ(controller.launchExternal(u"http://shop.test/"_s), u"The supplied URL is invalid."_s);
}
