// The demo's protected settings writes as the client meets them: the manager (PIN 1111) lacks
// "settings:write" and is refused, a step-up approval of their own lets that one ability
// through, and what was written is read back.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/interceptors/request_log.h"
#include "data/api/request_failure.h"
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

class DemoAdminSettingsRoutesTest : public BackendSessionFixture {
protected:
    DemoAdminSettingsRoutesTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
    QString approve(Json abilities, const char *pin = demo::kRetailManagerPin)
    {
        const Json answer =
            await(retailClient()->post(
                      u"/api/v1/auth/pos/step-up"_s,
                      Json{{"mode", "manager"}, {"abilities", abilities}, {"manager_pin", pin}}))
                .body;
        return QString::fromStdString(answer["data"]["token"].get<std::string>());
    }
};

} // namespace

TEST_F(DemoAdminSettingsRoutesTest, AWriteNeedsTheAbilityOrAnApprovalOfIt)
{
    const std::exception_ptr refused =
        failureOf(api().updateDocument(AdminSettingsDocument::seo, Json{{"meta_title", "X"}}));
    EXPECT_EQ(failureStatus(refused), 403);
    try {
        std::rethrow_exception(refused);
    } catch (const RequestFailure &failure) {
        ASSERT_TRUE(failure.response().has_value());
        EXPECT_EQ(failure.response()->body["message"], "This action requires settings:write.");
    }

    const QString settings = approve(Json::array({"settings:write"}));
    const QString tax = approve(Json::array({"tax:write"}));
    EXPECT_NE(settings, tax) << "every approval has a token of its own";
    EXPECT_EQ(failureStatus(failureOf(api().updateDocument(AdminSettingsDocument::seo,
                                                           Json{{"meta_title", "X"}}, tax))),
              403);
    const Json saved = await(api().updateDocument(AdminSettingsDocument::seo,
                                                  Json{{"meta_title", "Kelvra Mart"}}, settings));
    EXPECT_EQ(saved["data"]["meta_title"], "Kelvra Mart");
    EXPECT_EQ(await(api().getDocument(AdminSettingsDocument::seo))["data"]["meta_title"],
              "Kelvra Mart");

    // Past its 300 s the approval no longer counts.
    clock.advance(std::chrono::seconds(301));
    EXPECT_EQ(failureStatus(failureOf(api().updateDocument(AdminSettingsDocument::seo,
                                                           Json{{"meta_title", "Y"}}, settings))),
              403);
}

TEST_F(DemoAdminSettingsRoutesTest, TheDemoServesTypesLogsAndCarts)
{
    const Json types = await(api().getNotificationTypes());
    EXPECT_EQ(types["data"]["types"].size(), 15u);
    const Json page = await(api().getNotificationLogs(3));
    EXPECT_EQ(page["data"].size(), 10u);
    EXPECT_EQ(page["meta"]["last_page"], 3);
    EXPECT_EQ(page["meta"]["total"], 60);
    const Json carts = await(api().listAbandonedCarts({{u"per_page"_s, u"25"_s}}));
    EXPECT_EQ(carts["data"].size(), 3u);
    EXPECT_TRUE(await(api().processAbandonedCarts())["data"].contains("processed"))
        << "processing needs no approval";
}

TEST_F(DemoAdminSettingsRoutesTest, TheGeneralSettingsTakeAFormWithBrandImages)
{
    const Json general = fieldOf(await(api().getDocument(AdminSettingsDocument::general)), "data");
    EXPECT_EQ(fieldOf(general, "slug"), Json("demo-mart"));
    const QUrl logo(QString::fromStdString(fieldOf(general, "logo_url").get<std::string>()));
    const HttpResponse served = await(retailClient()->get(logo.path()));
    EXPECT_EQ(served.statusCode, 200);

    const QString token = approve(Json::array({"settings:write"}));
    const Json saved =
        fieldOf(await(api().updateGeneralSettings(
                    Json{{"name", "Kelvra Demo Mart"}, {"slug", "demo-mart"}}, std::nullopt,
                    AdminSettingsUploadFile{u"icon.png"_s, "PNGBYTES"}, token)),
                "data");
    const QString favicon =
        QString::fromStdString(fieldOf(saved, "favicon_url").get<std::string>());
    EXPECT_TRUE(favicon.endsWith(u"icon.png"_s)) << favicon.toStdString();
    EXPECT_EQ(fieldOf(saved, "logo_url"), fieldOf(general, "logo_url")) << "no logo part sent";
    EXPECT_EQ(await(retailClient()->get(QUrl(favicon).path())).body, Json("PNGBYTES"));

    // A null URL removes the image and its path.
    const Json removed =
        fieldOf(await(api().updateGeneralSettings(Json{{"logo_url", nullptr}}, std::nullopt,
                                                  std::nullopt, token)),
                "data");
    EXPECT_EQ(fieldOf(removed, "logo_url"), Json());
    EXPECT_EQ(fieldOf(removed, "logo_path"), Json());

    // Another store's slug is refused.
    EXPECT_EQ(failureStatus(failureOf(api().updateGeneralSettings(
                  Json{{"slug", "demo-outlet"}}, std::nullopt, std::nullopt, token))),
              422);
}

TEST_F(DemoAdminSettingsRoutesTest, TheSlugCheckKnowsTakenAndReservedSlugs)
{
    struct Case {
        const char *slug;
        bool available;
        Json reason;
    };
    const Case cases[] = {{"demo-mart-2", true, Json()},
                          {"demo-outlet", false, Json()},
                          {"admin", false, Json("reserved_word")}};
    for (const Case &c : cases) {
        const Json answer = fieldOf(await(api().checkSlug(QString::fromLatin1(c.slug))), "data");
        EXPECT_EQ(fieldOf(answer, "slug"), Json(c.slug));
        EXPECT_EQ(fieldOf(answer, "available"), Json(c.available)) << c.slug;
        EXPECT_EQ(answer.contains("reason") ? fieldOf(answer, "reason") : Json(), c.reason)
            << c.slug;
    }
}

TEST_F(DemoAdminSettingsRoutesTest, PaymentSecretsAreAnsweredMaskedAndKeptWhenSentBack)
{
    const Json payment = fieldOf(await(api().getDocument(AdminSettingsDocument::payment)), "data");
    const Json stripe = fieldOf(payment, "stripe");
    EXPECT_EQ(fieldOf(stripe, "test_mode"), Json(true));
    EXPECT_EQ(fieldOf(fieldOf(payment, "bank_transfer"), "accounts").size(), 2u);
    EXPECT_TRUE(payment.contains("cod"));
    for (const auto &[gateway, key] :
         {std::pair{"stripe", "secret_key"}, std::pair{"stripe", "webhook_secret"},
          std::pair{"bml_connect", "api_key"}}) {
        const std::string shown = fieldOf(fieldOf(payment, gateway), key).get<std::string>();
        EXPECT_NE(shown.find("••••"), std::string::npos) << key;
    }

    // Sent back unchanged, the masked secrets keep the stored ones; a new one replaces it.
    Json changed = payment;
    changed["bml_connect"]["api_key"] = "bml_new_secret_9999";
    const QString token = approve(Json::array({"settings:write"}));
    const Json saved = fieldOf(
        await(api().updateDocument(AdminSettingsDocument::payment, changed, token)), "data");
    EXPECT_EQ(fieldOf(fieldOf(saved, "stripe"), "secret_key"), fieldOf(stripe, "secret_key"));
    EXPECT_EQ(fieldOf(fieldOf(saved, "bml_connect"), "api_key"), Json("bml••••9999"));
}

TEST_F(DemoAdminSettingsRoutesTest, RedirectsComeInPagesAndACreateIsKeyed)
{
    const Json first =
        await(api().listRecords(AdminSettingsRecord::redirect, {}, {{u"per_page"_s, u"25"_s}}));
    EXPECT_EQ(fieldOf(first, "data").size(), 25u);
    EXPECT_EQ(fieldOf(first, "meta"), (Json{{"current_page", 1},
                                            {"last_page", 2},
                                            {"per_page", 25},
                                            {"from", 1},
                                            {"to", 25},
                                            {"total", 40}}));
    EXPECT_EQ(fieldOf(await(api().listRecords(AdminSettingsRecord::redirect, {},
                                              {{u"per_page"_s, u"25"_s}, {u"page"_s, u"2"_s}})),
                      "data")
                  .size(),
              15u);

    const Json redirect{{"old_path", "/old"},
                        {"new_path", "/new"},
                        {"redirect_type", "temporary"},
                        {"is_active", true}};
    EXPECT_EQ(failureStatus(failureOf(api().createRecord(AdminSettingsRecord::redirect, {},
                                                         redirect, std::nullopt, u"k1"_s))),
              403);
    const QString token = approve(Json::array({"redirects:write"}));
    const Json created =
        await(api().createRecord(AdminSettingsRecord::redirect, {}, redirect, token, u"k1"_s));
    EXPECT_EQ(fieldOf(fieldOf(created, "data"), "http_code"), Json(302));
    EXPECT_EQ(
        await(api().createRecord(AdminSettingsRecord::redirect, {}, redirect, token, u"k1"_s)),
        created)
        << "the same key answers the first result";
    const Json after =
        await(api().listRecords(AdminSettingsRecord::redirect, {}, {{u"per_page"_s, u"25"_s}}));
    EXPECT_EQ(fieldOf(fieldOf(after, "meta"), "total"), Json(41));
    EXPECT_EQ(fieldOf(fieldOf(after, "data")[0], "old_path"), Json("/old"));
    EXPECT_EQ(failureStatus(failureOf(
                  api().createRecord(AdminSettingsRecord::redirect, {}, redirect, token, u"k2"_s))),
              422);
}

TEST_F(DemoAdminSettingsRoutesTest, ThePaymentSecretsNeverReachTheRequestLog)
{
    const Json body{{"stripe",
                     {{"publishable_key", "pk_test_1"},
                      {"secret_key", "sk_test_2"},
                      {"webhook_secret", "whsec_3"}}},
                    {"bml_connect", {{"app_id", "mart"}, {"api_key", "bml_4"}}}};
    const QString logged = RequestLog::formatBody(RequestLog::redact(body)).join(u'\n');
    for (const char *secret : {"sk_test_2", "whsec_3", "bml_4"})
        EXPECT_FALSE(logged.contains(QLatin1String(secret))) << secret;
    EXPECT_EQ(logged.count(RequestLog::marker()), 4) << "the publishable key is a key too";
    EXPECT_TRUE(logged.contains(u"mart"_s));
}
