// The assistant's holder over the demo bistro on loopback: the conversation and its id as the
// server keeps them, replies in each shape, a reply that comes after "New conversation",
// insights and suggestions read leniently, and a dismissal that lands only once accepted.

#include "features/restaurant/insights/state/ai_provider.h"

#include "data/api/restaurant/menu_image_api_provider.h"
#include "foundation/state/store_scoped_forget.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

class AiProviderTest : public test::BackendSessionFixture {
protected:
    AiProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantAiRoutes(restaurant);
    }
    AiNotifier &ai() { return *container.notifier(aiProvider); }
    AiState state() { return container.read(aiProvider); }
    QList<Json> chats() const
    {
        QList<Json> bodies;
        for (const test::RecordedRequest &request :
             restaurant.requests("POST", u"/api/v1/ai/chat"_s))
            bodies.append(request.json());
        return bodies;
    }
    QStringList idsOf(const QList<AiInsight> &entries)
    {
        QStringList ids;
        for (const AiInsight &entry : entries)
            ids.append(entry.id);
        return ids;
    }
    void delay(const QString &path, const QByteArray &method = "POST")
    {
        restaurant.onFilter(method, path,
                            [](const test::RecordedRequest &, const test::RouteParams &,
                               const test::FakeBackend::Next &next) {
                                test::FakeResponse answer = next();
                                answer.delay = 3s;
                                return answer;
                            });
    }
};

} // namespace

TEST_F(AiProviderTest, AConversationCarriesTheServersIdFromItsSecondMessageOn)
{
    test::await(ai().sendMessage(u"What were my top sellers this week?"_s));
    test::await(ai().sendMessage(u"How is labor cost trending?"_s));
    ASSERT_EQ(chats().size(), 2);
    EXPECT_FALSE(chats()[0].contains("conversation_id")) << "the first message opens one";
    EXPECT_EQ(chats()[1],
              (Json{{"message", "How is labor cost trending?"}, {"conversation_id", "42"}}));
    EXPECT_EQ(state().conversationId, u"42"_s);
    ASSERT_EQ(state().messages.size(), 4);
    EXPECT_EQ(state().messages[0],
              AiChatMessage::fromUser(u"What were my top sellers this week?"_s));
    EXPECT_FALSE(state().messages[1].isUser());
    EXPECT_TRUE(state().messages[3].text.contains(u"Message 2 of this conversation"_s));
    EXPECT_FALSE(state().isSending);

    // Whitespace sends nothing and changes nothing.
    const AiState before = state();
    test::await(ai().sendMessage(u"  \n\t "_s));
    EXPECT_EQ(chats().size(), 2);
    EXPECT_EQ(state(), before);

    ai().newConversation();
    EXPECT_TRUE(state().messages.isEmpty());
    EXPECT_FALSE(state().conversationId);
    test::await(ai().sendMessage(u"When is my next slow hour?"_s));
    EXPECT_FALSE(chats()[2].contains("conversation_id"));
    EXPECT_EQ(state().conversationId, u"43"_s);
}

TEST_F(AiProviderTest, EachReplyShapeGivesItsTextAndId)
{
    const struct {
        Json answer;
        QString text;
        std::optional<QString> id;
    } cases[] = {
        {Json{{"data", {{"response", "From data"}, {"conversation_id", 42}}}}, u"From data"_s,
         u"42"_s},
        {Json{{"message", "Top level"}, {"conversationId", "c-7"}}, u"Top level"_s, u"c-7"_s},
        {Json{{"data", {{"content", "Only content"}}}}, u"Only content"_s, u"held"_s},
        {Json{{"data", "not an object"}}, QString(), u"held"_s},
        {Json{{"data", {{"message", nullptr}, {"response", "Null skipped"}}}}, u"Null skipped"_s,
         u"held"_s},
    };
    for (const auto &c : cases) {
        container.invalidate(aiProvider);
        restaurant.onJson("POST", u"/api/v1/ai/chat"_s,
                          Json{{"data", {{"conversation_id", "held"}}}});
        test::await(ai().sendMessage(u"open"_s));
        restaurant.onJson("POST", u"/api/v1/ai/chat"_s, c.answer);
        test::await(ai().sendMessage(u"ask"_s));
        ASSERT_EQ(state().messages.size(), 4) << c.answer.dump();
        EXPECT_EQ(state().messages.last(), AiChatMessage::fromAssistant(c.text)) << c.answer.dump();
        EXPECT_EQ(state().conversationId, c.id) << c.answer.dump();
    }
}

TEST_F(AiProviderTest, AFailedSendKeepsTheMessageAndTheIdAndShowsTheError)
{
    test::await(ai().sendMessage(u"open"_s));
    restaurant.onJson("POST", u"/api/v1/ai/chat"_s, Json{{"message", "The assistant is busy."}},
                      503);
    test::await(ai().sendMessage(u"again"_s));
    ASSERT_EQ(state().messages.size(), 3);
    EXPECT_EQ(state().messages.last(), AiChatMessage::fromUser(u"again"_s));
    EXPECT_EQ(state().conversationId, u"42"_s);
    EXPECT_FALSE(state().isSending);
    EXPECT_EQ(state().error, u"The assistant is busy."_s);
    ai().clearError();
    EXPECT_FALSE(state().error);
}

TEST_F(AiProviderTest, AReplyAfterNewConversationJoinsNothingAndSetsNoId)
{
    delay(u"/api/v1/ai/chat"_s);
    QCoro::Task<> sending = ai().sendMessage(u"What were my top sellers this week?"_s);
    ASSERT_TRUE(test::waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(state().isSending);
    ai().newConversation();
    EXPECT_FALSE(state().isSending);
    clock.advance(4s);
    test::await(std::move(sending));
    EXPECT_TRUE(state().messages.isEmpty()) << "the old conversation's reply is dropped";
    EXPECT_FALSE(state().conversationId);
    EXPECT_FALSE(state().isSending);
}

TEST_F(AiProviderTest, InsightsAndSuggestionsReadLeniently)
{
    test::await(ai().loadInsights());
    EXPECT_EQ(idsOf(state().insights),
              (QStringList{u"in-1"_s, u"in-2"_s, u"in-3"_s, u"in-4"_s, u"in-5"_s, QString()}));
    EXPECT_EQ(idsOf(state().suggestions), (QStringList{u"sg-1"_s, u"sg-2"_s}))
        << "under their own member";
    EXPECT_EQ(state().insights[1].message,
              u"Tuesday lunch ran two servers over the cover count."_s);
    EXPECT_EQ(state().insights[2].message,
              u"Best Friday of the quarter; the terrace filled by 20:00."_s);
    const AiInsight bare = state().insights[4];
    EXPECT_EQ(bare.title, u"Insight"_s);
    EXPECT_TRUE(bare.message.isEmpty());
    EXPECT_EQ(aiSeverityOf(bare.severity), AiSeverity::info);
    EXPECT_FALSE(state().insights[5].canDismiss());
    EXPECT_FALSE(state().isLoading);

    EXPECT_TRUE(aiInsightsOf(Json{{"data", {{"id", "x"}}}}, "insights").isEmpty())
        << "data that is no list";
    EXPECT_EQ(
        aiInsightsOf(Json{{"insights", {1, "two", {{"id", "x"}}, nullptr}}}, "insights").size(), 1);

    const struct {
        const char *severity;
        AiSeverity shown;
    } severities[] = {{"critical", AiSeverity::urgent}, {"high", AiSeverity::urgent},
                      {"medium", AiSeverity::warning},  {"warning", AiSeverity::warning},
                      {"success", AiSeverity::success}, {"info", AiSeverity::info},
                      {"Critical", AiSeverity::info},   {"", AiSeverity::info}};
    for (const auto &c : severities)
        EXPECT_EQ(aiSeverityOf(QString::fromLatin1(c.severity)), c.shown) << c.severity;

    // A failed load keeps the lists and shows the error.
    restaurant.onJson("GET", u"/api/v1/ai/suggestions"_s, Json{{"message", "Try later."}}, 500);
    test::await(ai().loadInsights());
    EXPECT_EQ(state().insights.size(), 6);
    EXPECT_EQ(state().suggestions.size(), 2);
    EXPECT_EQ(state().error, u"Try later."_s);
}

TEST_F(AiProviderTest, ADismissedEntryLeavesOnlyOnceTheServerAccepted)
{
    test::await(ai().loadInsights());
    // A suggestion goes through the one dismiss call and leaves its own list.
    EXPECT_TRUE(test::await(ai().dismissInsight(u"sg-1"_s)));
    EXPECT_EQ(restaurant.lastRequest().path, u"/api/v1/ai/insights/sg-1/dismiss"_s);
    EXPECT_EQ(restaurant.lastRequest().body, "{}");
    EXPECT_EQ(idsOf(state().suggestions), QStringList{u"sg-2"_s});
    EXPECT_EQ(state().insights.size(), 6);

    // The server refuses one it does not know: the entry stays and the failure shows.
    EXPECT_FALSE(test::await(ai().dismissInsight(u"sg-1"_s)));
    EXPECT_EQ(state().dismissError, u"Insight not found."_s);
    EXPECT_FALSE(state().error) << "the chat tab's banner stays as it was";
    const int sent = int(restaurant.requests().size());
    EXPECT_FALSE(test::await(ai().dismissInsight(QString())));
    EXPECT_EQ(int(restaurant.requests().size()), sent) << "an entry without an id cannot go";

    delay(u"/api/v1/ai/insights/:id/dismiss"_s);
    QCoro::Task<bool> dismissing = ai().dismissInsight(u"in-2"_s);
    ASSERT_TRUE(test::waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(idsOf(state().insights).contains(u"in-2"_s)) << "still listed while on its way";
    EXPECT_FALSE(state().dismissError) << "a new try clears the last failure";
    clock.advance(4s);
    EXPECT_TRUE(test::await(std::move(dismissing)));
    EXPECT_EQ(idsOf(state().insights),
              (QStringList{u"in-1"_s, u"in-3"_s, u"in-4"_s, u"in-5"_s, QString()}));
}

TEST_F(AiProviderTest, TheClearAllForgetsTheConversationAndDropsWhatIsUnderWay)
{
    test::await(ai().sendMessage(u"open"_s));
    test::await(ai().loadInsights());
    delay(u"/api/v1/ai/insights"_s, "GET");
    QCoro::Task<> loading = ai().loadInsights();
    ASSERT_TRUE(test::waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        test::await(step(&container, LifeToken()));
    clock.advance(4s);
    test::await(std::move(loading));
    EXPECT_EQ(state(), AiState{});
}

} // namespace kelvra
