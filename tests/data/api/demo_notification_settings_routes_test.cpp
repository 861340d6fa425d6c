// The demo's notification settings as the client meets them: the gateway key masked in every
// answer and kept when sent back masked, the template reset to the server's default, the
// preview filling the placeholders, and the test send, each under "settings:write".

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoNotificationSettingsRoutesTest : public BackendSessionFixture {
protected:
    DemoNotificationSettingsRoutesTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        token = approve();
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
    QString approve()
    {
        const Json answer =
            await(retailClient()->post(u"/api/v1/auth/pos/step-up"_s,
                                       Json{{"mode", "manager"},
                                            {"abilities", Json::array({"settings:write"})},
                                            {"manager_pin", demo::kRetailManagerPin}}))
                .body;
        return QString::fromStdString(answer["data"]["token"].get<std::string>());
    }
    Json settings()
    {
        return fieldOf(await(api().getDocument(AdminSettingsDocument::notifications)), "data");
    }
    QString token;
};

} // namespace

TEST_F(DemoNotificationSettingsRoutesTest, TheGatewayKeyIsMaskedAndKeptWhenSentBackMasked)
{
    Json document = settings();
    const Json &owl = fieldOf(fieldOf(fieldOf(document, "sms_config"), "providers"), "msgowl");
    EXPECT_EQ(fieldOf(owl, "access_key"), "owl••••7c2e");
    const Json &templates = fieldOf(document, "templates");
    ASSERT_FALSE(templates.empty());
    EXPECT_NE(fieldOf(templates.at(0), "body").get<std::string>().find("{{#order.items}}"),
              std::string::npos);

    document["sms_config"]["providers"]["msgowl"]["sender_id"] = "MART";
    EXPECT_EQ(failureStatus(
                  failureOf(api().updateDocument(AdminSettingsDocument::notifications, document))),
              403);
    const Json saved =
        await(api().updateDocument(AdminSettingsDocument::notifications, document, token));
    EXPECT_EQ(saved["data"]["sms_config"]["providers"]["msgowl"]["access_key"], "owl••••7c2e");
    EXPECT_EQ(saved["data"]["sms_config"]["providers"]["msgowl"]["sender_id"], "MART");

    // A new key replaces the stored one; the answer still shows it masked.
    document["sms_config"]["providers"]["msgowl"]["access_key"] = "owl_new_key_0001";
    const Json changed =
        await(api().updateDocument(AdminSettingsDocument::notifications, document, token));
    EXPECT_EQ(changed["data"]["sms_config"]["providers"]["msgowl"]["access_key"], "owl••••0001");
}

TEST_F(DemoNotificationSettingsRoutesTest, ResetPutsTheServerDefaultInPlace)
{
    EXPECT_EQ(failureStatus(failureOf(api().deleteNotificationTemplate(u"101"_s))), 403);
    await(api().deleteNotificationTemplate(u"101"_s, token));
    const Json after = settings();
    const Json &templates = fieldOf(after, "templates");
    ASSERT_EQ(templates.size(), 2u);
    const Json &reset = templates.at(0);
    EXPECT_NE(fieldOf(reset, "id"), 101);
    EXPECT_EQ(fieldOf(reset, "notification_type"), "order_confirmation");
    EXPECT_EQ(fieldOf(reset, "channel"), "mail");
    EXPECT_EQ(fieldOf(reset, "locale"), "default");
    EXPECT_EQ(failureStatus(failureOf(api().deleteNotificationTemplate(u"101"_s, token))), 404);
}

TEST_F(DemoNotificationSettingsRoutesTest, PreviewFillsThePlaceholdersAndTestsSend)
{
    const Json preview = await(api().previewNotificationTemplate(
        Json{{"channel", "mail"},
             {"format", "html"},
             {"subject", "Hi {{ customer.name }}"},
             {"body", "<table>{{#order.items}}<tr><td>{{ item.full_title }}</td></tr>"
                      "{{/order.items}}</table><p>{{ order.total }}</p>"}},
        token));
    const Json &data = fieldOf(preview, "data");
    EXPECT_EQ(fieldOf(data, "subject"), "Hi Aishath Nazeera");
    EXPECT_EQ(fieldOf(data, "body"), "<table><tr><td>Coconut Oil 500 ml</td></tr><tr><td>"
                                     "Basmati Rice 5 kg</td></tr></table><p>MVR 300.40</p>");
    EXPECT_EQ(fieldOf(data, "format"), "html");
    EXPECT_EQ(failureStatus(failureOf(api().previewNotificationTemplate(
                  Json{{"channel", "mail"}, {"format", "text"}, {"subject", nullptr}, {"body", ""}},
                  token))),
              422);

    const Json sent =
        await(api().sendTestNotification(Json{{"type", "low_stock"}, {"channel", "mail"}}, token));
    EXPECT_EQ(fieldOf(fieldOf(sent, "data"), "sent"), true);
    EXPECT_EQ(failureStatus(failureOf(
                  api().sendTestNotification(Json{{"type", "low_stock"}, {"channel", "mail"}}))),
              403);
}
