#include "data/api/interceptors/request_log.h"

#include "data/api/interceptors/logging_interceptor.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/json_fields.h"
#include "support/log_capture.h"

#include <QtCore/QUrl>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

TEST(RequestLog, SecretKeysAreFoundByWord)
{
    const std::pair<const char *, bool> cases[] = {
        {"password", true},    {"pin_confirmation", true}, {"reset_token", true},
        {"accessToken", true}, {"X-Api-Key", true},        {"Token", true},
        {"APIKey", true},      {"mfa_token", true},        {"otp", true},
        {"code", true},        {"authorization", true},    {"client-secret", true},
        {"credentials", true}, {"card_cvv", true},         {"pos_pin", true},
        {"tokens", false},     {"shipping", false},        {"identifier", false},
        {"pinned", false},     {"store_id", false},        {"name", false},
    };
    for (const auto &[key, secret] : cases)
        EXPECT_EQ(RequestLog::isSecretKey(QString::fromLatin1(key)), secret) << key;
    EXPECT_EQ(RequestLog::keyWords(QStringLiteral("newPIN2Code")),
              QStringList({"new", "pin2", "code"}));
}

TEST(RequestLog, RequestEntryHasItsFrameAndRedactsHeadersQueryAndBody)
{
    HttpRequest request;
    request.method = "POST";
    request.baseUrl = QUrl(QStringLiteral("https://api.example.test"));
    request.path = QStringLiteral("/api/v1/login");
    request.queryParameters = {{QStringLiteral("token"), QStringLiteral("q-secret")},
                               {QStringLiteral("page"), QStringLiteral("2")}};
    request.setHeader("authorization", "Bearer abc");
    request.setHeader("accept", "application/json");
    request.body = Json{{"identifier", "ali@example.test"},
                        {"password", "p"},
                        {"user", {{"pin", "1234"}, {"name", "Ali"}}}};

    const QString rule = QString(57, QChar(0x2500));
    const QStringList expected = {
        QStringLiteral("┌") + rule,
        QStringLiteral("│ REQUEST"),
        QStringLiteral("├") + rule,
        QStringLiteral("│ POST https://api.example.test/api/v1/login?token=[REDACTED]&page=2"),
        QStringLiteral("│ Headers:"),
        QStringLiteral("│   accept: application/json"),
        QStringLiteral("│   authorization: [REDACTED]"),
        QStringLiteral("│ Query Parameters:"),
        QStringLiteral("│   token: [REDACTED]"),
        QStringLiteral("│   page: 2"),
        QStringLiteral("│ Body:"),
        QStringLiteral("│   {"),
        QStringLiteral("│     \"identifier\": \"ali@example.test\","),
        QStringLiteral("│     \"password\": \"[REDACTED]\","),
        QStringLiteral("│     \"user\": {"),
        QStringLiteral("│       \"pin\": \"[REDACTED]\","),
        QStringLiteral("│       \"name\": \"Ali\""),
        QStringLiteral("│     }"),
        QStringLiteral("│   }"),
        QStringLiteral("└") + rule,
    };
    EXPECT_EQ(RequestLog::requestEntry(request), expected);
}

TEST(RequestLog, SmsGatewayCredentialsNeverReachTheLog)
{
    const Json settings = Json::parse(R"({"sms_config": {"provider": "msgowl", "providers":
        {"msgowl": {"access_key": "owl-live-8841", "sender_id": "KELVRA"}}}})");
    const QString lines = RequestLog::formatBody(RequestLog::redact(settings)).join(u'\n');
    EXPECT_FALSE(lines.contains(QStringLiteral("owl-live-8841"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("\"access_key\": \"[REDACTED]\"")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("KELVRA")));
}

TEST(RequestLog, ResponseBodyIsCutAtFiftyLines)
{
    HttpRequest request;
    request.method = "GET";
    request.baseUrl = QUrl(QStringLiteral("https://api.example.test"));
    request.path = QStringLiteral("/api/v1/products");
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'000'000);
    request.extra["startTime"] = now.toMSecsSinceEpoch() - 250;
    HttpResponse response;
    response.statusCode = 200;
    response.body = Json::array();
    for (int i = 0; i < 118; ++i) // "[", 118 lines, "]"
        response.body.push_back(i);

    const QStringList lines = RequestLog::responseEntry(response, request, now);
    EXPECT_EQ(lines[3], QStringLiteral("│ 200 GET https://api.example.test/api/v1/products"));
    EXPECT_EQ(lines[4], QStringLiteral("│ Time: 250ms"));
    EXPECT_EQ(lines[5], QStringLiteral("│ Body:"));
    EXPECT_EQ(lines[6], QStringLiteral("│   ["));
    EXPECT_EQ(lines[55], QStringLiteral("│     48,"));
    EXPECT_EQ(lines[56], QStringLiteral("│   ... (70 more lines)"));
    EXPECT_EQ(lines.size(), 58);

    request.extra = Json::object();
    response.body = "plain text";
    const QStringList untimed = RequestLog::responseEntry(response, request, now);
    EXPECT_EQ(untimed[4], QStringLiteral("│ Time: N/A"));
    EXPECT_EQ(untimed[6], QStringLiteral("│   plain text"));

    // A file asked for as bytes: its size, never its rows.
    response.body = Json();
    response.bytes = QByteArrayLiteral("order,total\nR-1,12.50\n");
    const QString file = RequestLog::responseEntry(response, request, now).join(u'\n');
    EXPECT_TRUE(file.contains(QStringLiteral("│ Body: 22 bytes"))) << qPrintable(file);
    EXPECT_FALSE(file.contains(QStringLiteral("R-1"))) << qPrintable(file);
}

TEST(RequestLog, CardNumbersAreMaskedInBodiesQueriesAndAnswers)
{
    HttpRequest request;
    request.method = "POST";
    request.baseUrl = QUrl(QStringLiteral("https://api.example.test"));
    request.path = QStringLiteral("/api/v1/orders/7/payments");
    request.queryParameters = {{QStringLiteral("reference"), QStringLiteral("4111111111111111")}};
    request.body = Json{{"method", "card"},
                        {"reference", "4111 1111 1111 1111"},
                        {"note", "card 5555-5555-5555-4444 declined once"},
                        {"amount", 12.5}};
    const QString entry = RequestLog::requestEntry(request).join(QLatin1Char('\n'));
    EXPECT_FALSE(entry.contains(QStringLiteral("4111"))) << qPrintable(entry);
    EXPECT_FALSE(entry.contains(QStringLiteral("5555"))) << qPrintable(entry);
    EXPECT_TRUE(entry.contains(QStringLiteral("\"amount\": 12.5"))) << qPrintable(entry);
    EXPECT_TRUE(entry.contains(QStringLiteral("\"note\": \"card [REDACTED] declined once\"")))
        << qPrintable(entry);

    HttpResponse response;
    response.statusCode = 201;
    response.body = Json{{"data", {{"reference", "4111111111111111"}, {"id", "9"}}}};
    const QStringList answer = RequestLog::responseEntry(response, request, QDateTime());
    EXPECT_FALSE(answer.join(QLatin1Char('\n')).contains(QStringLiteral("4111")));
    EXPECT_TRUE(answer.join(QLatin1Char('\n')).contains(QStringLiteral("\"id\": \"9\"")));
}

TEST(RequestLog, ASignedLinkInAnAnswerShowsItsPlainQueryButNotItsSignature)
{
    HttpRequest request;
    request.method = "GET";
    request.baseUrl = QUrl(QStringLiteral("https://api.example.test"));
    request.path = QStringLiteral("/api/v1/themes/7/preview-url");
    const std::string link = "https://shop.example.test/"
                             "theme-preview?theme=7&page=home&expires=99&signature=ab%2Fc9#top";
    HttpResponse response;
    response.statusCode = 200;
    response.body = Json{{"data", {{"url", link}, {"note", "plain? no link = here"}}}};
    const QString expected =
        QStringLiteral("https://shop.example.test/"
                       "theme-preview?theme=7&page=home&expires=99&signature=[REDACTED]#top");
    // The cut form of an answer and the whole form of a failure's answer.
    const QString answer = RequestLog::responseEntry(response, request, QDateTime()).join(u'\n');
    const QString whole = RequestLog::formatBody(response.body).join(u'\n');
    for (const QString &logged : {answer, whole}) {
        EXPECT_FALSE(logged.contains(QStringLiteral("ab%2Fc9"))) << qPrintable(logged);
        EXPECT_TRUE(logged.contains(expected)) << qPrintable(logged);
        EXPECT_TRUE(logged.contains(QStringLiteral("plain? no link = here"))) << qPrintable(logged);
    }
    // A link without a secret key is logged as it came.
    const Json plain = Json{{"url", "https://shop.example.test/p?id=1&sort=asc"}};
    EXPECT_EQ(RequestLog::redact(plain), plain);
}

TEST(RequestLog, CutBodyIsTheWholeFormsFirstLinesAndCountsTheRest)
{
    const Json page = {
        {"data",
         Json::array({Json{{"id", "p-1"},
                           {"price", 2.0},
                           {"variants", Json::array({Json{{"sku", "A"}, {"barcode", nullptr}},
                                                     Json::object()})},
                           {"api_key", {{"nested", Json::array({1, 2, 3})}}},
                           {"tags", Json::array()}},
                      Json{{"title", "Line\nbreak \"quoted\" Malé"}, {"pin", 1234}}})},
        {"meta", {{"current_page", 1}, {"last_page", 1000}}}};
    const Json bodies[] = {page, Json::array({Json::array(), Json::object(), 1.5, "x"}),
                           Json::object(), Json{{"access_token", {{"a", 1}}}}, "plain\ntext"};
    for (const Json &body : bodies) {
        const QStringList whole = RequestLog::formatBody(body);
        for (const qsizetype maxLines : {1, 3, 7, 12, 50}) {
            SCOPED_TRACE(body.dump() + " cut at " + std::to_string(maxLines));
            qsizetype total = -1;
            EXPECT_EQ(RequestLog::formatBody(body, maxLines, total), whole.mid(0, maxLines));
            EXPECT_EQ(total, whole.size());
        }
    }
}

TEST(RequestLog, MultipartFieldsAreRedactedAndFileContentsNeverShown)
{
    MultipartForm form;
    form.addField(QStringLiteral("pin"), QStringLiteral("9876"))
        .addField(QStringLiteral("note"), QStringLiteral("count"))
        .addFile(QStringLiteral("file"), QStringLiteral("stock.csv"), "text/csv", "sku,qty\n");
    const QString text = RequestLog::formatBody(form).join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("9876")));
    EXPECT_FALSE(text.contains(QStringLiteral("sku,qty")));
    EXPECT_TRUE(text.contains(QStringLiteral("pin: [REDACTED]")));
    EXPECT_TRUE(text.contains(QStringLiteral("note: count")));
    EXPECT_TRUE(text.contains(QStringLiteral("file: file stock.csv (text/csv, 8 bytes)")));
}

class RequestLogThroughConnectionTest : public BackendSessionFixture {
protected:
    RequestLogThroughConnectionTest() { logEnabled = true; }
};

TEST_F(RequestLogThroughConnectionTest, SignInShowsNoSecretInAnyForm)
{
    store->set(QStringLiteral("auth_token_retail"), QStringLiteral("stored-bearer-77"));
    retail.onJson("POST", QStringLiteral("/api/v1/auth/login"),
                  Json{{"access_token", "answer-token-55"}, {"user", {{"name", "Ali"}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/reset"), Json::object());
    const Json body = {
        {"identifier", "ali@example.test"},
        {"password", "pw-secret-1"},
        {"pin", "pin-value-8"},
        {"otp", "otp-998877"},
        {"code", "code-665544"},
        {"mfa_token", "mfa-secret-2"},
        {"reset_token", "reset-secret-3"},
        {"pin_confirmation", "pin-value-8"},
        {"device", {{"name", "Till 1"}, {"credentials", {{"user", "u"}, {"pass", "cred-4"}}}}},
        {"factors", Json::array({{{"type", "totp"}, {"secret", "totp-secret-5"}}})},
    };
    LogCapture capture("kelvra.HTTP");
    await(retailClient()->post(
        QStringLiteral("/api/v1/auth/login"), body,
        RequestOptions{{{"Authorization", "Bearer step-up-66"}}, Json::object(), std::nullopt}));
    await(retailClient()->get(QStringLiteral("/api/v1/reset"),
                              {{QStringLiteral("token"), QStringLiteral("query-secret+7")}}));

    const QString log = capture.all();
    for (const char *secret :
         {"pw-secret-1", "pin-value-8", "otp-998877", "code-665544", "mfa-secret-2",
          "reset-secret-3", "cred-4", "totp-secret-5", "stored-bearer-77", "step-up-66",
          "answer-token-55", "query-secret", "query-secret%2B7"}) {
        EXPECT_FALSE(log.contains(QString::fromLatin1(secret))) << secret;
    }
    EXPECT_TRUE(log.contains(QStringLiteral("ali@example.test")));
    EXPECT_TRUE(log.contains(QStringLiteral("[HTTP] │   authorization: [REDACTED]")));
    EXPECT_TRUE(log.contains(QStringLiteral("[HTTP] │   token: [REDACTED]")));
    // The caller's step-up token still went out.
    EXPECT_EQ(retail.requests().first().header("Authorization"), "Bearer step-up-66");
    EXPECT_EQ(capture.entries().size(), 4); // two requests, two answers
}

TEST_F(RequestLogThroughConnectionTest, FailuresAreLoggedAfterMappingAndRejectionsNotAtAll)
{
    restaurant.onJson("GET", QStringLiteral("/api/v1/orders"), Json{{"message", "Gone"}}, 404);
    LogCapture capture("kelvra.HTTP");
    EXPECT_THROW(await(restaurantClient()->get(QStringLiteral("/api/v1/orders"))), RequestFailure);
    ASSERT_EQ(capture.entries().size(), 2);
    const QString error = capture.entries().last();
    EXPECT_TRUE(error.contains(QStringLiteral("[HTTP] │ ERROR")));
    EXPECT_TRUE(error.contains(QStringLiteral("[HTTP] │ Type: badResponse")));
    EXPECT_TRUE(error.contains(QStringLiteral("[HTTP] │ Message: Gone")));
    EXPECT_TRUE(error.contains(QStringLiteral("[HTTP] │ Status: 404")));

    // Rejected before sending: no entry at all.
    store->set(QStringLiteral("restaurant_staff_session"), QStringLiteral("{broken"));
    EXPECT_THROW(await(restaurantClient()->get(QStringLiteral("/api/v1/orders"))), RequestFailure);
    EXPECT_EQ(capture.entries().size(), 2);
}

TEST(LoggingInterceptor, WritesNothingWhenSwitchedOffAndChangesNothing)
{
    FakeClock clock;
    int entries = 0;
    LoggingInterceptor step(clock, false,
                            [&](LoggingInterceptor::Level, const QStringList &) { ++entries; });
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/x");
    const HttpRequest passed = await(step.onRequest(request));
    EXPECT_EQ(fieldOf(passed.extra, "startTime"), clock.now().toMSecsSinceEpoch());
    EXPECT_EQ(passed.headers, request.headers);
    await(step.onError(RequestFailure(passed, FailureKind::Unknown)));
    EXPECT_EQ(entries, 0);

    step.setEnabled(true);
    await(step.onRequest(request));
    EXPECT_EQ(entries, 1);
}

} // namespace
