// The retail sign-in calls as they go over the wire, and what a caller gets back.

#include "data/api/endpoints/auth_api.h"

#include "data/api/request_failure.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/fake_backend.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class AuthApiTest : public ::testing::Test {
protected:
    AuthApiTest()
    {
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = backend.baseUrl().toString();
            return config;
        });
        backend.on("*", QStringLiteral("/api/v1/*"),
                   FakeResponse::json(200, Json{{"data", {{"ok", true}}}}));
    }

    AuthApi &api() { return *container.read(authApiProvider); }

    FakeBackend backend;
    ProviderContainer container;
};

} // namespace

TEST_F(AuthApiTest, EachCallSendsItsRequest)
{
    const struct {
        const char *label;
        std::function<QCoro::Task<Json>(AuthApi &)> call;
        QByteArray method;
        QString path;
        const char *body; // null: no body
        QByteArray storeSlugHeader;
    } cases[] = {
        {"exchange with slug and device",
         [](AuthApi &a) {
             return a.ssoExchange("acc-1", "Kelvra POS - Windows", QStringLiteral("male-mart"));
         },
         "POST",
         "/api/v1/auth/sso/exchange",
         R"({"access_token":"acc-1","store_slug":"male-mart",)"
         R"("device_name":"Kelvra POS - Windows"})",
         {}},
        {"exchange without slug or device",
         [](AuthApi &a) { return a.ssoExchange("acc-1", QString(), QString()); },
         "POST",
         "/api/v1/auth/sso/exchange",
         R"({"access_token":"acc-1"})",
         {}},
        {"PIN sign-in",
         [](AuthApi &a) { return a.posLogin("1234"); },
         "POST",
         "/api/v1/auth/pos/login",
         R"({"pin":"1234"})",
         {}},
        {"manager step-up",
         [](AuthApi &a) {
             return a.posStepUp({"refund", "void"}, "manager", QStringLiteral("9999"), QString(),
                                QStringLiteral("Damaged"));
         },
         "POST",
         "/api/v1/auth/pos/step-up",
         R"({"mode":"manager","abilities":["refund","void"],)"
         R"("manager_pin":"9999","reason":"Damaged"})",
         {}},
        {"self step-up",
         [](AuthApi &a) {
             return a.posStepUp({"refund"}, "self", std::nullopt, QStringLiteral("pw"));
         },
         "POST",
         "/api/v1/auth/pos/step-up",
         R"({"mode":"self","abilities":["refund"],"password":"pw"})",
         {}},
        {"retail sign-out",
         [](AuthApi &a) { return a.logout(); },
         "POST",
         "/api/v1/auth/logout",
         nullptr,
         {}},
        {"current user for a store",
         [](AuthApi &a) { return a.getCurrentUser(QStringLiteral("male-mart")); }, "GET",
         "/api/v1/auth/user", nullptr, "male-mart"},
        {"current user",
         [](AuthApi &a) { return a.getCurrentUser(); },
         "GET",
         "/api/v1/auth/user",
         nullptr,
         {}},
        {"current staff",
         [](AuthApi &a) { return a.getCurrentStaff(); },
         "GET",
         "/api/v1/staff/current",
         nullptr,
         {}},
        {"set a PIN",
         [](AuthApi &a) { return a.setStaffPin("4321", "st 9"); },
         "PUT",
         "/api/v1/staff/st 9/pin",
         R"({"pin":"4321"})",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        backend.clearRequests();
        const Json answer = await(c.call(api()));
        EXPECT_EQ(answer, (Json{{"data", {{"ok", true}}}}));
        const RecordedRequest request = backend.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, c.path);
        if (c.body)
            EXPECT_EQ(request.json().dump(), c.body);
        else
            EXPECT_TRUE(request.body.isEmpty());
        EXPECT_EQ(request.header("X-Store-Slug"), c.storeSlugHeader);
    }
    EXPECT_EQ(backend.lastRequest().rawPath, "/api/v1/staff/st%209/pin");
}

TEST_F(AuthApiTest, AnswersWithoutAnObjectAndRefusalsFail)
{
    backend.on("POST", QStringLiteral("/api/v1/auth/logout"), FakeResponse::empty(204));
    EXPECT_THROW(await(api().logout()), FormatException);
    backend.on("GET", QStringLiteral("/api/v1/staff/current"),
               FakeResponse::raw(200, "<html>", "text/html"));
    EXPECT_THROW(await(api().getCurrentStaff()), FormatException);

    backend.onJson("POST", QStringLiteral("/api/v1/auth/pos/login"),
                   Json{{"message", "Invalid PIN"}}, 401);
    try {
        await(api().posLogin("0000"));
        ADD_FAILURE() << "expected a refusal";
    } catch (const RequestFailure &failure) {
        try {
            std::rethrow_exception(failure.error());
        } catch (const UnauthorizedException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Invalid PIN"));
        }
    }

    const int before = int(backend.requests().size());
    EXPECT_THROW(await(api().setStaffPin("1234", QString())), InvalidPathArgument);
    EXPECT_EQ(backend.requests().size(), before);
}
