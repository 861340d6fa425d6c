#include "data/models/kelvra_auth_models.h"

#include "foundation/config/env_config.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

Json parsedAuthJson(const char *text)
{
    return Json::parse(text);
}

QString formatMessage(const std::function<void()> &read)
{
    try {
        read();
    } catch (const FormatException &e) {
        return e.message();
    }
    ADD_FAILURE() << "expected a format failure";
    return {};
}

} // namespace

// The service sends ids and durations as numbers or as text; both read into one record.
TEST(KelvraAuthModels, TokenResponseReadsEveryFormOfItsMembersAlike)
{
    const KelvraAuthTokenResponse expected{
        QStringLiteral("tok"),
        QStringLiteral("Bearer"),
        3600,
        KelvraAuthUser{QStringLiteral("42"), QStringLiteral("a@b.mv"), std::nullopt,
                       QStringLiteral("Aisha"), std::nullopt, std::nullopt},
    };
    for (const char *answer : {
             R"({"access_token":"tok","token_type":"Bearer","expires_in":3600,
                 "user":{"id":42,"email":"a@b.mv","first_name":"Aisha"}})",
             R"({"access_token":"tok","token_type":"Bearer","expires_in":"3600",
                 "user":{"id":"42","email":"a@b.mv","first_name":"Aisha","last_name":null}})",
             R"({"access_token":"tok","token_type":"Bearer","expires_in":3600.9,
                 "user":{"id":42,"email":"a@b.mv","phone_number":null,"first_name":"Aisha"}})",
         }) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(KelvraAuthTokenResponse::fromJson(parsedAuthJson(answer)), expected);
    }

    const auto bare = KelvraAuthTokenResponse::fromJson(
        parsedAuthJson(R"({"access_token":"tok","token_type":null,"user":"nobody"})"));
    EXPECT_EQ(bare.tokenType, std::nullopt);
    EXPECT_EQ(bare.expiresIn, std::nullopt);
    EXPECT_EQ(bare.user, std::nullopt); // a user that is not an object is ignored
    EXPECT_EQ(KelvraAuthTokenResponse::fromJson(expected.toJson()), expected);
}

TEST(KelvraAuthModels, TokenResponseOfTheWrongShapeIsAFormatFailure)
{
    for (const char *answer : {
             R"({"token_type":"Bearer"})",
             R"({"access_token":null})",
             R"({"access_token":12345})",
             R"({"access_token":"tok","token_type":7})",
             R"({"access_token":"tok","user":{"id":1,"email":false}})",
             R"(["access_token"])",
         }) {
        SCOPED_TRACE(answer);
        EXPECT_THROW(KelvraAuthTokenResponse::fromJson(parsedAuthJson(answer)), FormatException);
    }
}

TEST(KelvraAuthModels, MfaMethodIsReadWithoutRegardToCase)
{
    const struct {
        std::optional<QString> text;
        KelvraAuthMfaMethod method;
        const char *textForm;
    } cases[] = {
        {QStringLiteral("totp"), KelvraAuthMfaMethod::totp, "KelvraAuthMfaMethod.totp"},
        {QStringLiteral("Email"), KelvraAuthMfaMethod::email, "KelvraAuthMfaMethod.email"},
        {QStringLiteral("SMS"), KelvraAuthMfaMethod::sms, "KelvraAuthMfaMethod.sms"},
        {QStringLiteral("push"), KelvraAuthMfaMethod::unknown, "KelvraAuthMfaMethod.unknown"},
        {QString(), KelvraAuthMfaMethod::unknown, "KelvraAuthMfaMethod.unknown"},
        {std::nullopt, KelvraAuthMfaMethod::unknown, "KelvraAuthMfaMethod.unknown"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(kelvraAuthMfaMethodFromText(c.text), c.method);
        EXPECT_EQ(toString(c.method), QString::fromLatin1(c.textForm));
    }
}

TEST(KelvraAuthModels, MfaRequiredTextShowsTheHintElseTheIdentifier)
{
    KelvraAuthMfaChallenge challenge{QStringLiteral("mfa-1"), KelvraAuthMfaMethod::sms,
                                     std::nullopt, QStringLiteral("+9607771234")};
    EXPECT_EQ(KelvraAuthMfaRequiredException(challenge).toString(),
              QStringLiteral("KelvraAuthMfaRequiredException(method=sms, hint=+9607771234)"));

    challenge.hint = QStringLiteral("***1234");
    const KelvraAuthMfaRequiredException withHint(challenge);
    EXPECT_STREQ(withHint.what(), "KelvraAuthMfaRequiredException(method=sms, hint=***1234)");
    EXPECT_EQ(withHint.challenge(), challenge);
    EXPECT_EQ(KelvraAuthMfaChallenge::fromJson(challenge.toJson()), challenge);
}

TEST(KelvraAuthModels, SessionTakesItsDeviceNameFromEitherKey)
{
    const struct {
        const char *answer;
        const char *deviceName;
    } cases[] = {
        {R"({"id":"s1","is_current":true,"device_name":"Till 2","name":"ignored"})", "Till 2"},
        {R"({"id":"s1","is_current":true,"device_name":null,"name":"Office PC"})", "Office PC"},
        {R"({"id":"s1","is_current":true})", "Unknown device"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(AccountSession::fromJson(parsedAuthJson(c.answer)).deviceName,
                  QString::fromLatin1(c.deviceName));
    }
}

TEST(KelvraAuthModels, SessionReadsItsTimesAndRoundTrips)
{
    const auto session = AccountSession::fromJson(parsedAuthJson(R"({
        "id":"s-9","is_current":false,"device_name":"Till 1","ip_address":"10.0.0.5",
        "user_agent":"Kelvra/1.0","created_at":"2026-12-01T08:00:00.000000Z",
        "last_used_at":"2026-12-15T09:30:00+05:00","expires_at":null})"));
    EXPECT_EQ(session.id, QStringLiteral("s-9"));
    EXPECT_FALSE(session.isCurrent);
    EXPECT_EQ(session.ipAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(session.userAgent, QStringLiteral("Kelvra/1.0"));
    EXPECT_EQ(session.createdAt, QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
    EXPECT_EQ(session.lastUsedAt, QDateTime(QDate(2026, 12, 15), QTime(4, 30), Qt::UTC));
    EXPECT_EQ(session.expiresAt, std::nullopt);
    EXPECT_EQ(AccountSession::fromJson(session.toJson()), session);
}

TEST(KelvraAuthModels, SessionOfTheWrongShapeNamesWhatIsWrong)
{
    const QString invalid = QStringLiteral("Invalid account session response.");
    const QString badTime = QStringLiteral("Invalid account session timestamp.");
    const struct {
        const char *answer;
        QString message;
    } cases[] = {
        {R"({"id":"","is_current":true})", invalid},
        {R"({"id":17,"is_current":true})", invalid},
        {R"({"is_current":true})", invalid},
        {R"({"id":"s1","is_current":"true"})", invalid},
        {R"({"id":"s1"})", invalid},
        {R"("s1")", invalid},
        {R"({"id":"s1","is_current":true,"expires_at":1767225600})", badTime},
        {R"({"id":"s1","is_current":true,"created_at":"yesterday"})", badTime},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(formatMessage([&] { AccountSession::fromJson(parsedAuthJson(c.answer)); }),
                  c.message);
    }
}
