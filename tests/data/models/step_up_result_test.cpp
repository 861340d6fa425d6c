// Reading an approval answer: where the token sits, what the expiry becomes, and the
// answers that carry no usable token.

#include "data/models/step_up_result.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;

namespace {

const QDateTime kReceived(QDate(2026, 12, 15), QTime(9, 0), Qt::LocalTime);

TEST(StepUpResultTest, ReadsTheTokenAndItsExpiry)
{
    struct Case {
        const char *what;
        Json answer;
        QDateTime expiresAt;
    };
    const QDateTime given = QDateTime(QDate(2026, 12, 15), QTime(7, 5), Qt::UTC).toLocalTime();
    const QDateTime fallback = kReceived.addSecs(300);
    const Case cases[] = {
        {"wrapped in data",
         {{"data", {{"token", "el-1"}, {"expires_at", "2026-12-15T07:05:00Z"}}}},
         given},
        {"at the top level", {{"token", "el-1"}, {"expires_at", "2026-12-15T07:05:00Z"}}, given},
        {"data not an object", {{"data", "x"}, {"token", "el-1"}}, fallback},
        {"no expiry", {{"data", {{"token", "el-1"}}}}, fallback},
        {"unparsable expiry", {{"data", {{"token", "el-1"}, {"expires_at", "soon"}}}}, fallback},
        {"expiry not text", {{"data", {{"token", "el-1"}, {"expires_at", 300}}}}, fallback},
    };
    for (const Case &c : cases) {
        const StepUpResult result = StepUpResult::fromAnswer(c.answer, kReceived);
        EXPECT_EQ(result.token(), QStringLiteral("el-1")) << c.what;
        EXPECT_EQ(result.expiresAt(), c.expiresAt) << c.what;
        EXPECT_EQ(result.expiresAt().timeSpec(), Qt::LocalTime) << c.what;
    }
}

TEST(StepUpResultTest, AnAnswerWithoutAUsableTokenFails)
{
    const Json answers[] = {
        {{"data", {{"token", ""}}}},
        {{"data", {{"expires_at", "2026-12-15T07:05:00Z"}}}},
        {{"data", {{"token", nullptr}}}},
        {{"data", {{"token", 42}}}},
        Json::object(),
    };
    for (const Json &answer : answers) {
        try {
            StepUpResult::fromAnswer(answer, kReceived);
            ADD_FAILURE() << answer.dump();
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "Server did not return a token");
        }
    }
    EXPECT_THROW(StepUpResult(QString(), kReceived), std::invalid_argument);
}

} // namespace
