// The Meta integration's calls of the store settings client as they reach a loopback backend:
// paths, queries and bodies, ids and the sign-in state as one encoded segment, the step-up
// token only on writes, and the sign-in state never in the request log.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class AdminSettingsMetaApiTest : public BackendSessionFixture {
protected:
    AdminSettingsMetaApiTest()
    {
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
};

} // namespace

TEST_F(AdminSettingsMetaApiTest, EachCallGoesToItsPathWithItsBodyAndOnlyWritesCarryTheToken)
{
    retail.onJson("*", u"/api/v1/integrations/meta/*"_s, Json{{"status", "pending"}});
    const Json choice{{"connection_id", "c-1"},
                      {"pages", Json::array({Json{{"id", "ig-1"}, {"type", "instagram"}}})}};
    struct Case {
        const char *name;
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray rawPath;
        QByteArray rawQuery;
        QByteArray body;
        QByteArray bearer;
    } cases[] = {
        {"connect", [&] { return api().startMetaConnection(u"T1"_s); }, "GET",
         "/api/v1/integrations/meta/connect", "client=native", "", "Bearer T1"},
        {"status", [&] { return api().getMetaConnectionStatus(u"st/a te?1"_s); }, "GET",
         "/api/v1/integrations/meta/connections/st%2Fa%20te%3F1", "", "", "Bearer session-bearer"},
        {"choice", [&] { return api().selectMetaPages(choice, u"T2"_s); }, "POST",
         "/api/v1/integrations/meta/select-pages", "",
         R"({"connection_id":"c-1","pages":[{"id":"ig-1","type":"instagram"}]})", "Bearer T2"},
        {"update",
         [&] {
             return api().updateRecord(AdminSettingsRecord::metaAccount, {u"7/8"_s},
                                       Json{{"is_active", false}});
         },
         "PUT", "/api/v1/integrations/meta/accounts/7%2F8", "", R"({"is_active":false})",
         "Bearer session-bearer"},
        {"disconnect",
         [&] { return api().deleteRecord(AdminSettingsRecord::metaAccount, {u"9"_s}, u"T3"_s); },
         "DELETE", "/api/v1/integrations/meta/accounts/9", "", "", "Bearer T3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(await(c.call()), Json({{"status", "pending"}}));
        const RecordedRequest sent = retail.lastRequest();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.rawPath, c.rawPath);
        EXPECT_EQ(sent.rawQuery, c.rawQuery);
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.header("authorization"), c.bearer);
    }

    retail.clearRequests();
    EXPECT_THROW(std::rethrow_exception(failureOf(api().getMetaConnectionStatus(QString()))),
                 InvalidPathArgument);
    EXPECT_THROW(std::rethrow_exception(
                     failureOf(api().deleteRecord(AdminSettingsRecord::metaAccount, {u".."_s}))),
                 InvalidPathArgument);
    drainEvents();
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(AdminSettingsMetaApiTest, TheSignInStateNeverReachesTheRequestLog)
{
    logEnabled = true;
    const QString state = u"Secret State/42"_s;
    retail.onJson(
        "GET", u"/api/v1/integrations/meta/connect"_s,
        Json{{"authorization_url",
              "https://www.facebook.com/dialog/oauth?client_id=5&state=Secret%20State%2F42"},
             {"state", state.toStdString()},
             {"expires_in", 600}});
    retail.onJson("GET", u"/api/v1/integrations/meta/connections/:state"_s,
                  Json{{"message", "No connection Secret State/42."}}, 404);
    LogCapture capture("kelvra.HTTP");
    const Json answer = await(api().startMetaConnection());
    EXPECT_EQ(answer.value("state", ""), state.toStdString()) << "the caller still gets it";
    EXPECT_THROW(await(api().getMetaConnectionStatus(state)), RequestFailure);

    const QString log = capture.all();
    for (const QString &form : {state, u"Secret%20State%2F42"_s, u"Secret State"_s})
        EXPECT_FALSE(log.contains(form)) << form.toStdString();
    EXPECT_TRUE(log.contains(u"/api/v1/integrations/meta/connections/[REDACTED]"_s))
        << log.toStdString();
    EXPECT_TRUE(log.contains(u"\"expires_in\": 600"_s)) << "the rest of the answer is shown";
}
