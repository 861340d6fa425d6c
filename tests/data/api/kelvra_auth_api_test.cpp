#include "data/api/endpoints/kelvra_auth_api.h"

#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/failure_of.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QLoggingCategory>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Key order matters to the service, so bodies are compared as written.
std::string bodyOf(const RecordedRequest &request)
{
    return request.json().dump();
}

std::shared_ptr<HttpConnection> authConnection(const QUrl &baseUrl, Clock &clock)
{
    auto connection = std::make_shared<HttpConnection>(baseUrl, clock);
    connection->addInterceptor(std::make_unique<ErrorInterceptor>());
    return connection;
}

template<typename E> E rethrownAuthError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        const QString text = describe(std::current_exception());
        ADD_FAILURE() << "unexpected failure: " << text.toStdString();
        throw;
    }
}

// Debug lines of the client, for the one behaviour that is only a log line.
class AuthDebugLog {
public:
    AuthDebugLog()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("kelvra.KelvraAuth.debug=true"));
        m_previous = qInstallMessageHandler(&AuthDebugLog::handle);
    }
    ~AuthDebugLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines << message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

class KelvraAuthApiTest : public ::testing::Test {
protected:
    FakeBackend backend;
    FakeClock clock;
    KelvraAuthApi api{authConnection(backend.baseUrl(), clock)};
};

} // namespace

TEST_F(KelvraAuthApiTest, SignInSendsTheIdentifierAndTheDeviceName)
{
    const struct {
        QString identifier;
        std::optional<QString> deviceName;
        const char *body;
    } cases[] = {
        {QStringLiteral("aisha@shop.mv"), std::nullopt,
         R"({"identifier":"aisha@shop.mv","password":"s3cret","remember":false,)"
         R"("device_name":"Kelvra POS - windows"})"},
        {QStringLiteral("+9607771234"), QStringLiteral("Front till"),
         R"({"identifier":"+9607771234","password":"s3cret","remember":false,)"
         R"("device_name":"Front till"})"},
    };
    backend.onJson("POST", QStringLiteral("/api/auth/login"),
                   Json{{"access_token", "tok-1"}, {"token_type", "Bearer"}, {"expires_in", 60}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        backend.clearRequests();
        const auto token = await(api.login(c.identifier, QStringLiteral("s3cret"), c.deviceName));
        EXPECT_EQ(token.accessToken, QStringLiteral("tok-1"));
        EXPECT_EQ(token.expiresIn, 60);

        const auto request = backend.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, QStringLiteral("/api/auth/login"));
        EXPECT_EQ(bodyOf(request), c.body);
        EXPECT_FALSE(request.hasHeader("Authorization"));
    }
}

TEST_F(KelvraAuthApiTest, SecondFactorChallengeIsRaisedAndVerified)
{
    backend.onJson("POST", QStringLiteral("/api/auth/login"),
                   Json{{"requires_mfa", true},
                        {"mfa_token", "mfa-77"},
                        {"mfa_method", "SMS"},
                        {"mfa_target_hint", "***1234"}});
    backend.onJson("POST", QStringLiteral("/api/auth/mfa/login/sms/request"), nullptr);
    backend.onJson("POST", QStringLiteral("/api/auth/mfa/login/email/request"), nullptr);
    backend.onJson("POST", QStringLiteral("/api/auth/mfa/login/verify"),
                   Json{{"access_token", "tok-2"}, {"user", {{"id", 5}}}});

    const auto error = failureOf(api.login(QStringLiteral("+9607771234"), QStringLiteral("pw")));
    const auto challenge = rethrownAuthError<KelvraAuthMfaRequiredException>(error).challenge();
    EXPECT_EQ(challenge,
              (KelvraAuthMfaChallenge{QStringLiteral("mfa-77"), KelvraAuthMfaMethod::sms,
                                      QStringLiteral("***1234"), QStringLiteral("+9607771234")}));

    await(api.requestMfaSmsCode(challenge.token));
    EXPECT_EQ(bodyOf(backend.lastRequest()), R"({"mfa_token":"mfa-77"})");
    await(api.requestMfaEmailCode(challenge.token));
    EXPECT_EQ(backend.lastRequest().path, QStringLiteral("/api/auth/mfa/login/email/request"));
    EXPECT_EQ(bodyOf(backend.lastRequest()), R"({"mfa_token":"mfa-77"})");

    const auto token =
        await(api.verifyMfaLogin(QStringLiteral("123456"), challenge.token, std::nullopt, true));
    EXPECT_EQ(token.accessToken, QStringLiteral("tok-2"));
    ASSERT_TRUE(token.user);
    EXPECT_EQ(token.user->id, QStringLiteral("5"));
    const auto verify = backend.lastRequest();
    EXPECT_EQ(verify.path, QStringLiteral("/api/auth/mfa/login/verify"));
    EXPECT_EQ(bodyOf(verify), R"({"mfa_token":"mfa-77","code":"123456","remember_device":true,)"
                              R"("device_name":"Kelvra POS - windows"})");
    EXPECT_EQ(backend.requests().size(), 4);
}

TEST_F(KelvraAuthApiTest, SignInAnswerDecidesBetweenTokenChallengeAndFailure)
{
    enum Outcome { Token, Challenge, BadState, Format };
    const struct {
        Json answer;
        Outcome outcome;
        const char *text; // token, challenge text form, or failure message
    } cases[] = {
        {{{"requires_mfa", true}, {"mfa_token", "m1"}, {"mfa_method", "SMS"}},
         Challenge,
         "KelvraAuthMfaRequiredException(method=sms, hint=kiosk@shop.mv)"},
        {{{"requires_mfa", true}, {"mfa_token", 991}, {"mfa_method", "Email"}},
         Challenge,
         "KelvraAuthMfaRequiredException(method=email, hint=kiosk@shop.mv)"},
        {{{"requires_mfa", true}, {"mfa_token", ""}},
         BadState,
         "Bad state: Auth server returned requires_mfa without mfa_token"},
        {{{"requires_mfa", true}, {"access_token", "unused"}},
         BadState,
         "Bad state: Auth server returned requires_mfa without mfa_token"},
        {{{"requires_mfa", "true"}, {"access_token", "tok-3"}}, Token, "tok-3"},
        {{{"requires_mfa", false}, {"token_type", "Bearer"}}, Format, nullptr},
        {nullptr, Format, nullptr}, // no body at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        backend.onJson("POST", QStringLiteral("/api/auth/login"), c.answer);
        auto task = api.login(QStringLiteral("kiosk@shop.mv"), QStringLiteral("pw"));
        if (c.outcome == Token) {
            EXPECT_EQ(await(std::move(task)).accessToken, QString::fromLatin1(c.text));
            continue;
        }
        const auto error = failureOf(std::move(task));
        switch (c.outcome) {
        case Challenge:
            EXPECT_EQ(rethrownAuthError<KelvraAuthMfaRequiredException>(error).toString(),
                      QString::fromLatin1(c.text));
            break;
        case BadState:
            EXPECT_STREQ(rethrownAuthError<std::logic_error>(error).what(), c.text);
            break;
        default:
            rethrownAuthError<FormatException>(error);
        }
    }
}

TEST_F(KelvraAuthApiTest, FailuresArriveMappedWithTheServersMessage)
{
    const struct {
        int status;
        Json body;
        const char *message;
    } cases[] = {
        {401,
         {{"message", "These credentials do not match our records."}},
         "These credentials do not match our records."},
        {422,
         {{"message", "The identifier field is required."},
          {"errors", {{"identifier", {"The identifier field is required."}}}}},
         "The identifier field is required."},
        {429, {{"message", "Too many attempts."}}, "Too many attempts."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        backend.onJson("POST", QStringLiteral("/api/auth/login"), c.body, c.status);
        const auto error = failureOf(api.login(QStringLiteral("a@b.mv"), QStringLiteral("pw")));
        const auto failure = rethrownAuthError<RequestFailure>(error);
        const auto mapped = rethrownAuthError<ApiException>(failure.error());
        EXPECT_EQ(mapped.message(), QString::fromLatin1(c.message));
        EXPECT_EQ(mapped.statusCode(), c.status);
    }
    backend.onJson("GET", QStringLiteral("/api/auth/me"), Json{{"message", "Unauthenticated."}},
                   401);
    const auto revoked = rethrownAuthError<RequestFailure>(failureOf(api.checkSession("tok")));
    EXPECT_EQ(rethrownAuthError<UnauthorizedException>(revoked.error()).statusCode(), 401);
}

TEST(KelvraAuthApiPaths, SessionIdBecomesOneEncodedSegment)
{
    const struct {
        QString id;
        const char *path; // nullptr: refused
    } cases[] = {
        {QStringLiteral("5f2c"), "/api/auth/sessions/5f2c"},
        {QStringLiteral("a/b"), "/api/auth/sessions/a%2Fb"},
        {QStringLiteral("x?y#z w"), "/api/auth/sessions/x%3Fy%23z%20w"},
        {QString(), nullptr},
        {QStringLiteral(".."), nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        if (c.path)
            EXPECT_EQ(KelvraAuthApi::sessionPath(c.id), QString::fromLatin1(c.path));
        else
            EXPECT_THROW(KelvraAuthApi::sessionPath(c.id), InvalidPathArgument);
    }
}

TEST_F(KelvraAuthApiTest, RevokingASessionEncodesItsIdAndRefusesAnEmptyOne)
{
    backend.on("DELETE", QStringLiteral("/api/auth/sessions/:id"), FakeResponse::empty());
    await(api.revokeSession(QStringLiteral("tok"), QStringLiteral("dev/1")));
    const auto request = backend.lastRequest();
    EXPECT_EQ(request.rawPath, "/api/auth/sessions/dev%2F1");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok");

    backend.clearRequests();
    rethrownAuthError<InvalidPathArgument>(failureOf(api.revokeSession("tok", QString())));
    drainEvents();
    EXPECT_TRUE(backend.requests().isEmpty());
}

// Every other call: its method, path, bearer and body, keys in the order sent.
TEST_F(KelvraAuthApiTest, EachCallSendsItsRequest)
{
    using Call = std::function<QCoro::Task<>(KelvraAuthApi &)>;
    const auto ignore = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const struct {
        const char *name;
        Call call;
        QByteArray method;
        const char *path;
        const char *body; // nullptr: none
        bool bearer;
    } cases[] = {
        {"register with e-mail",
         [](KelvraAuthApi &a) {
             return a.registerAccount("a@b.mv", "Aisha", "Ali", "pw1", "pw1", QString(), "+960");
         },
         "POST", "/api/auth/register",
         R"({"password":"pw1","password_confirmation":"pw1","email":"a@b.mv",)"
         R"("first_name":"Aisha","last_name":"Ali"})",
         false},
        {"register with phone",
         [](KelvraAuthApi &a) {
             return a.registerAccount("", "", "Ali", "pw1", "pw1", "7771234", "+960");
         },
         "POST", "/api/auth/register",
         R"({"password":"pw1","password_confirmation":"pw1","phone_number":"7771234",)"
         R"("phone_country_code":"+960","last_name":"Ali"})",
         false},
        {"register with phone, no country",
         [](KelvraAuthApi &a) { return a.registerAccount("", "", "", "p", "p", "7771234", ""); },
         "POST", "/api/auth/register",
         R"({"password":"p","password_confirmation":"p","phone_number":"7771234"})", false},
        {"request e-mail verification",
         [&](KelvraAuthApi &a) { return ignore(a.requestEmailVerification("tok")); }, "POST",
         "/api/auth/email/verify/request", nullptr, true},
        {"confirm e-mail verification",
         [](KelvraAuthApi &a) { return a.confirmEmailVerification("tok", "4321"); }, "POST",
         "/api/auth/email/verify/confirm", R"({"code":"4321"})", true},
        {"request phone verification",
         [](KelvraAuthApi &a) { return a.requestPhoneVerification("tok"); }, "POST",
         "/api/auth/phone/verify/request", nullptr, true},
        {"confirm phone verification",
         [](KelvraAuthApi &a) { return a.confirmPhoneVerification("tok", "8765"); }, "POST",
         "/api/auth/phone/verify/confirm", R"({"code":"8765"})", true},
        {"request e-mail change",
         [](KelvraAuthApi &a) { return a.requestEmailChange("tok", "new@b.mv"); }, "POST",
         "/api/auth/email/change", R"({"email":"new@b.mv"})", true},
        {"confirm e-mail change",
         [](KelvraAuthApi &a) { return a.confirmEmailChange("tok", "1111", "new@b.mv"); }, "POST",
         "/api/auth/email/change/confirm", R"({"email":"new@b.mv","code":"1111"})", true},
        {"forgot password",
         [&](KelvraAuthApi &a) { return ignore(a.requestPasswordReset("a@b.mv")); }, "POST",
         "/api/auth/password/forgot", R"({"identifier":"a@b.mv"})", false},
        {"reset password",
         [&](KelvraAuthApi &a) { return ignore(a.resetPassword("n3w", "n3w", "rt-1")); }, "POST",
         "/api/auth/password/reset",
         R"({"reset_token":"rt-1","password":"n3w","password_confirmation":"n3w"})", false},
        {"revoke other sessions", [](KelvraAuthApi &a) { return a.revokeOtherSessions("tok"); },
         "DELETE", "/api/auth/sessions", nullptr, true},
        {"end session", [](KelvraAuthApi &a) { return a.endSession("tok"); }, "POST",
         "/api/auth/logout", nullptr, true},
    };
    backend.onJson("*", QStringLiteral("*"), Json::object());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        await(c.call(api));
        ASSERT_EQ(backend.requests().size(), 1);
        const auto request = backend.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.path, QString::fromLatin1(c.path));
        if (c.body)
            EXPECT_EQ(bodyOf(request), c.body);
        else
            EXPECT_TRUE(request.body.isEmpty());
        EXPECT_EQ(request.header("Authorization"), c.bearer ? "Bearer tok" : "");
    }
}

TEST_F(KelvraAuthApiTest, ShortAnswersAreReadStrictlyOrWithTheirDefaults)
{
    const QString email = QStringLiteral("/api/auth/email/verify/request");
    for (const auto &[answer, verified] : std::initializer_list<std::pair<Json, bool>>{
             {{{"already_verified", true}}, true},
             {{{"already_verified", "true"}}, false},
             {Json::object(), false},
             {nullptr, false},
         }) {
        backend.onJson("POST", email, answer);
        EXPECT_EQ(await(api.requestEmailVerification("tok")), verified) << answer.dump();
    }

    const QString forgot = QStringLiteral("/api/auth/password/forgot");
    backend.onJson("POST", forgot, Json{{"message", "Code sent to ***1234."}});
    EXPECT_EQ(await(api.requestPasswordReset("a@b.mv")), QStringLiteral("Code sent to ***1234."));
    backend.onJson("POST", forgot, Json{{"message", nullptr}});
    EXPECT_EQ(await(api.requestPasswordReset("a@b.mv")),
              QStringLiteral("If an account exists, a password reset code has been sent."));

    backend.onJson("POST", QStringLiteral("/api/auth/password/reset"), nullptr);
    EXPECT_EQ(
        await(api.resetPassword("n", "n", "rt")),
        QStringLiteral("Password reset successfully. Please sign in with your new password."));
}

TEST_F(KelvraAuthApiTest, ResetTokenOrTheServersReasonForNone)
{
    const QString path = QStringLiteral("/api/auth/password/verify-otp");
    backend.onJson("POST", path, Json{{"reset_token", "rt-9"}});
    EXPECT_EQ(await(api.verifyPasswordResetOtp("a@b.mv", "654321")), QStringLiteral("rt-9"));
    EXPECT_EQ(bodyOf(backend.lastRequest()), R"({"identifier":"a@b.mv","otp":"654321"})");

    const struct {
        Json answer;
        const char *plainMessage; // nullptr: a format failure
    } cases[] = {
        {{{"reset_token", ""}, {"message", "Code expired."}}, "Code expired."},
        {{{"success", false}}, "Server did not return a reset token. Please try again."},
        {{{"reset_token", 42}}, nullptr},
        {{{"message", false}}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        backend.onJson("POST", path, c.answer);
        const auto error = failureOf(api.verifyPasswordResetOtp("a@b.mv", "1"));
        if (c.plainMessage)
            EXPECT_EQ(failureTextForm(error), QStringLiteral("Exception: ") + c.plainMessage);
        else
            rethrownAuthError<FormatException>(error);
    }
}

TEST_F(KelvraAuthApiTest, SessionCheckNeedsSuccessAndAUser)
{
    const QString me = QStringLiteral("/api/auth/me");
    backend.onJson("GET", me, Json{{"success", true}, {"user", {{"id", 1}}}});
    await(api.checkSession("tok-me"));
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok-me");

    for (const Json &answer : {Json{{"success", false}, {"user", {{"id", 1}}}},
                               Json{{"success", "true"}, {"user", {{"id", 1}}}},
                               Json{{"success", true}, {"user", "u1"}}, Json()}) {
        SCOPED_TRACE(answer.dump());
        backend.onJson("GET", me, answer);
        EXPECT_EQ(rethrownAuthError<FormatException>(failureOf(api.checkSession("tok"))).message(),
                  QStringLiteral("Invalid account session response."));
    }
}

TEST_F(KelvraAuthApiTest, SessionListKeepsTheAnswersOrderAndFailsWhole)
{
    const QString path = QStringLiteral("/api/auth/sessions");
    backend.onJson("GET", path, Json::parse(R"({"success":true,"sessions":[
        {"id":"s2","is_current":true,"device_name":"Till 1","expires_at":"2027-01-01T00:00:00Z"},
        {"id":"s1","is_current":false,"name":"Office PC"},
        {"id":"s0","is_current":false}]})"));
    const auto list = await(api.sessions("tok"));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].id, QStringLiteral("s2"));
    EXPECT_TRUE(list[0].isCurrent);
    EXPECT_EQ(list[0].expiresAt, QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(list[1].deviceName, QStringLiteral("Office PC"));
    EXPECT_EQ(list[2].deviceName, QStringLiteral("Unknown device"));
    EXPECT_EQ(backend.lastRequest().header("Authorization"), "Bearer tok");

    const struct {
        const char *answer;
        const char *message;
    } cases[] = {
        {R"({"success":false,"sessions":[]})", "Invalid account sessions response."},
        {R"({"success":true,"sessions":{"id":"s1"}})", "Invalid account sessions response."},
        {R"({"success":true,"sessions":[{"id":"s1","is_current":true},7]})",
         "Invalid account session response."},
        {R"({"success":true,"sessions":[{"id":"s1","is_current":true},)"
         R"({"id":"","is_current":true}]})",
         "Invalid account session response."},
        {R"({"success":true,"sessions":[{"id":"s1","is_current":"false"}]})",
         "Invalid account session response."},
        {R"({"success":true,"sessions":[{"id":"s1","is_current":true,"expires_at":99}]})",
         "Invalid account session timestamp."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        backend.onJson("GET", path, Json::parse(c.answer));
        EXPECT_EQ(rethrownAuthError<FormatException>(failureOf(api.sessions("tok"))).message(),
                  QString::fromLatin1(c.message));
    }
}

TEST_F(KelvraAuthApiTest, LogoutSwallowsRequestFailuresButEndSessionDoesNot)
{
    backend.onJson("POST", QStringLiteral("/api/auth/logout"), Json{{"message", "Down."}}, 503);
    rethrownAuthError<RequestFailure>(failureOf(api.endSession("tok-secret")));

    AuthDebugLog log;
    await(api.logout("tok-secret"));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Central logout could not be confirmed: badResponse (503).")))
        << log.lines().join(QLatin1Char('\n')).toStdString();

    // A service nobody listens on: no answer, so no status.
    const ClosedPort gone;
    KelvraAuthApi unreachable{authConnection(gone.url(), clock)};
    await(unreachable.logout("tok-secret"));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("Central logout could not be confirmed: connectionError (null).")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("tok-secret")));
}

TEST(KelvraAuthApiProvider, SendsToTheAuthenticationService)
{
    FakeBackend auth;
    auth.onJson("POST", QStringLiteral("/api/auth/login"), Json{{"access_token", "tok-p"}});
    ProviderContainer container;
    container.overrideProvider(envConfigProvider, [&](Ref &) {
        EnvConfig config;
        config.authBaseUrl = auth.baseUrl().toString();
        return config;
    });
    const auto api = container.read(kelvraAuthApiProvider);
    EXPECT_EQ(container.read(kelvraAuthApiProvider), api);
    EXPECT_EQ(await(api->login("a@b.mv", "pw")).accessToken, QStringLiteral("tok-p"));
}
