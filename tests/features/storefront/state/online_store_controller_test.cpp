// What the online store overview says of a setup document, and its loads over a loopback
// backend.

#include "features/storefront/state/online_store_controller.h"

#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QStringList onlineStoreRowTexts(const OnlineStoreOverview &overview)
{
    QStringList out;
    for (const OnlineStoreRow &row : overview.rows)
        out << row.title + u" | "_s + row.description + u" | "_s + row.status;
    return out;
}

} // namespace

TEST(OnlineStoreOverview, AnEmptyDocumentNeedsSettingUp)
{
    for (const Json &document : {Json::object(), Json("not a map"), Json()}) {
        const OnlineStoreOverview overview = onlineStoreOverview(document);
        EXPECT_FALSE(overview.setUp);
        EXPECT_EQ(overview.pill, u"Setup required"_s);
        EXPECT_EQ(overview.subtitle, u"Manage your customer storefront"_s);
        EXPECT_EQ(overview.storefrontUrl, std::nullopt);
        EXPECT_EQ(overview.themeId, std::nullopt);
        EXPECT_EQ(overview.storeKey, u"current-store"_s);
        EXPECT_EQ(
            onlineStoreRowTexts(overview),
            (QStringList{
                u"Visibility | Customers currently see your Coming soon page. | Coming soon"_s,
                u"Domains | Use your included Kelvra subdomain. | Kelvra subdomain"_s,
                u"Theme and branding | Choose a theme, colors and typography. | Not configured"_s,
                u"Pages | Create content, landing, contact, and legal pages. | Manage content"_s,
                u"Store identity | Store - No support email | Configured"_s}));
    }
}

TEST(OnlineStoreOverview, ReadsTheStatusDomainThemeAndStep)
{
    struct Case {
        const char *document;
        const char *pill;
        const char *domains;
        const char *theme;
        int step;
    };
    const Case cases[] = {
        // Completed as text is not set up; live already shows in Visibility.
        {R"({"completed":"true","publication_status":"live","current_step":"2"})", "Setup required",
         "Domains | Use your included Kelvra subdomain. | Kelvra subdomain",
         "Theme and branding | Choose a theme, colors and typography. | Not configured", 2},
        {R"({"completed":true,"publication_status":"live","current_step":"two",
             "domain":{"name":"shop.mv","hostname_status":"verified","ssl_status":"verified",
                       "origin_status":"pending"},"theme":{"id":7}})",
         "Live", "Domains | shop.mv - setup required | Action needed",
         "Theme and branding | Active theme: Default | Configured", 0},
        {R"({"completed":true,"store":{"subdomain_url":"https://mart.kelvra.test"},
             "domain":{"name":"shop.mv","hostname_status":"verified","ssl_status":"verified",
                       "origin_status":"verified"},"theme":{"name":"Harbour"}})",
         "Coming soon", "Domains | shop.mv - connected | Connected",
         "Theme and branding | Active theme: Harbour | Configured", 0},
        {R"({"store":{"subdomain_url":"https://mart.kelvra.test"},"current_step":1})",
         "Setup required", "Domains | https://mart.kelvra.test | Kelvra subdomain",
         "Theme and branding | Choose a theme, colors and typography. | Not configured", 1},
    };
    for (const Case &c : cases) {
        const OnlineStoreOverview overview = onlineStoreOverview(Json::parse(c.document));
        const QStringList rows = onlineStoreRowTexts(overview);
        EXPECT_EQ(overview.pill, QString::fromLatin1(c.pill)) << c.document;
        EXPECT_EQ(rows.value(1), QString::fromLatin1(c.domains)) << c.document;
        EXPECT_EQ(rows.value(2), QString::fromLatin1(c.theme)) << c.document;
        EXPECT_EQ(overview.currentStep, c.step) << c.document;
    }
    const OnlineStoreOverview live =
        onlineStoreOverview(Json::parse(R"({"publication_status":"live","theme":{"id":7},
                        "store":{"slug":"mart","name":"Mart","email":"m@kelvra.test",
                                 "storefront_url":"https://mart.kelvra.test"}})"));
    EXPECT_EQ(onlineStoreRowTexts(live).first(),
              u"Visibility | Your online store is public and accepting customers. | Live"_s);
    EXPECT_EQ(onlineStoreRowTexts(live).last(),
              u"Store identity | Mart - m@kelvra.test | Configured"_s);
    EXPECT_EQ(live.storeKey, u"mart"_s);
    EXPECT_EQ(live.themeId, u"7"_s);
    EXPECT_EQ(live.subtitle, u"https://mart.kelvra.test"_s);
}

namespace {

class OnlineStoreControllerTest : public SessionRestoreFixture {
protected:
    OnlineStoreControllerTest()
    {
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
    }
};

} // namespace

TEST_F(OnlineStoreControllerTest, ALoadKeepsTheDocumentBehindAFailureAndHoldsTheStep)
{
    int changes = 0;
    OnlineStoreController controller(container, [&changes] { ++changes; });
    retail.onJson("GET", u"/api/v1/settings/storefront-setup"_s,
                  Json{{"data", {{"store", {{"id", "11"}}}, {"current_step", 2}}}});
    await(controller.load());
    EXPECT_FALSE(controller.state().loading);
    EXPECT_EQ(controller.overview().currentStep, 2);
    EXPECT_EQ(changes, 2);

    retail.onJson("GET", u"/api/v1/settings/storefront-setup"_s,
                  Json{{"message", "Storefront is down"}}, 422);
    await(controller.load());
    EXPECT_EQ(controller.state().error, u"Storefront is down"_s);
    EXPECT_EQ(controller.overview().storeKey, u"11"_s);

    controller.holdWizardStep(3);
    EXPECT_EQ(storefrontSetupStep(container, u"11"_s), 3);

    // An answer whose "data" is no map is an empty document.
    retail.onJson("GET", u"/api/v1/settings/storefront-setup"_s, Json{{"data", Json::array()}});
    await(controller.load());
    EXPECT_EQ(controller.state().error, std::nullopt);
    EXPECT_EQ(controller.state().document, Json::object());
}
