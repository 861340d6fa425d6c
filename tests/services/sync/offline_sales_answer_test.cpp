#include "services/sync/offline_sales_answer.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using namespace Qt::StringLiterals;

const std::vector<QString> kSalesAnswerSent = {u"sale-1"_s, u"sale-2"_s, u"sale-3"_s};

struct SalesAnswerOutcomeCase {
    const char *name;
    std::size_t sent;
    const char *serverId;
    const char *error;
};

// Outcomes follow the answer's order; the sales it does not mention come last.
TEST(OfflineSalesAnswerTest, MapsEachResultToTheSaleItNamesAndFailsTheUnanswered)
{
    const Json answer = json::parse(QByteArrayLiteral(R"({"data":{"results":[
        {"offline_id":"sale-3","success":true,"server_id":9003},
        {"offline_id":"sale-1","success":false,"server_id":null,"error":"Out of stock"}]}})"));
    const OfflineSalesAnswer read = readOfflineSalesAnswer(answer, kSalesAnswerSent);
    EXPECT_FALSE(read.unknownOfflineId);
    const std::vector<SalesAnswerOutcomeCase> expected = {
        {"synced", 2, "9003", ""},
        {"refused", 0, "", "Out of stock"},
        {"unanswered", 1, "", "No response from server"}};
    ASSERT_EQ(read.outcomes.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(read.outcomes[index].sent, expected[index].sent);
        EXPECT_EQ(read.outcomes[index].serverId, QString::fromUtf8(expected[index].serverId));
        EXPECT_EQ(read.outcomes[index].error, QString::fromUtf8(expected[index].error));
    }
}

// An id not sent, or one sent twice, stops the reading there: nothing after it is counted
// as unanswered.
TEST(OfflineSalesAnswerTest, AnUnknownOrAmbiguousIdKeepsOnlyTheResultsBeforeIt)
{
    const Json answer = json::parse(QByteArrayLiteral(R"({"data":{"results":[
        {"offline_id":"sale-1","success":true,"server_id":"9001"},
        {"offline_id":"never-sent","success":true,"server_id":1},
        {"offline_id":"sale-2","success":true,"server_id":9002}]}})"));
    const OfflineSalesAnswer read = readOfflineSalesAnswer(answer, kSalesAnswerSent);
    EXPECT_TRUE(read.unknownOfflineId);
    ASSERT_EQ(read.outcomes.size(), 1u);
    EXPECT_EQ(read.outcomes[0].sent, 0u);
    EXPECT_EQ(read.outcomes[0].serverId, u"9001"_s);

    const OfflineSalesAnswer twice =
        readOfflineSalesAnswer(answer, {u"sale-1"_s, u"sale-1"_s, u"sale-2"_s});
    EXPECT_TRUE(twice.unknownOfflineId);
    EXPECT_TRUE(twice.outcomes.empty());
}

TEST(OfflineSalesAnswerTest, AnAnswerWithoutResultsIsUnreadableUnlessTheyAreAbsent)
{
    for (const char *body : {R"({"status":"ok"})", R"({"data":[]})",
                             R"({"data":{"results":"accepted"}})", "<html></html>"}) {
        SCOPED_TRACE(body);
        EXPECT_THROW(readOfflineSalesAnswer(json::parse(QByteArray(body)), kSalesAnswerSent),
                     SyncUnreadableAnswer);
    }
    const OfflineSalesAnswer none =
        readOfflineSalesAnswer(json::parse(QByteArrayLiteral(R"({"data":{}})")), kSalesAnswerSent);
    ASSERT_EQ(none.outcomes.size(), 3u);
    EXPECT_EQ(none.outcomes[2].error, u"No response from server"_s);
}

TEST(OfflineSalesAnswerTest, TheCreatedIdIsTheDataIdAsText)
{
    EXPECT_EQ(readCreatedServerId(json::parse(QByteArrayLiteral(R"({"data":{"id":501}})"))),
              u"501"_s);
    EXPECT_EQ(readCreatedServerId(json::parse(QByteArrayLiteral(R"({"data":{"id":"c900"}})"))),
              u"c900"_s);
    EXPECT_TRUE(
        readCreatedServerId(json::parse(QByteArrayLiteral(R"({"data":{"id":null}})"))).isEmpty());
    EXPECT_TRUE(readCreatedServerId(json::parse(QByteArrayLiteral(R"({"data":"ok"})"))).isEmpty());
}

} // namespace
} // namespace kelvra
