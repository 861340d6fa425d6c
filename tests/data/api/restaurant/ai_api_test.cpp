// The assistant's calls over the restaurant connection: the chat body holds the conversation
// id only when one is given, a dismissal posts an empty object to the insight's own path, the
// lists ask with no query, and an empty or non-object answer is an empty map.

#include "data/api/request_failure.h"
#include "data/api/restaurant/menu_image_api.h"
#include "data/api/restaurant/menu_image_api_provider.h"

#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class AiApiTest : public test::BackendSessionFixture {
protected:
    AiApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    AiApi &ai() { return *container.read(aiApiProvider); }
};

} // namespace

TEST_F(AiApiTest, ChatSendsTheConversationIdOnlyWhenOneIsHeld)
{
    restaurant.onJson("POST", u"/api/v1/ai/chat"_s, Json{{"data", {{"message", "Hello"}}}});
    const Json first = test::await(ai().chat(u"How were sales?"_s, std::nullopt));
    EXPECT_EQ(first, (Json{{"data", {{"message", "Hello"}}}}));
    EXPECT_EQ(restaurant.lastRequest().json(), (Json{{"message", "How were sales?"}}));
    EXPECT_EQ(restaurant.lastRequest().header("x-restaurant-id"), "21");
    EXPECT_FALSE(restaurant.lastRequest().header("idempotency-key").isEmpty());

    test::await(ai().chat(u"And labour?"_s, u"42"_s));
    const Json sent = restaurant.lastRequest().json();
    EXPECT_EQ(sent, (Json{{"message", "And labour?"}, {"conversation_id", "42"}}));
    EXPECT_TRUE(sent["conversation_id"].is_string()) << "the id is text, never a number";
}

TEST_F(AiApiTest, ListsAskWithoutAQueryAndADismissalPostsAnEmptyObject)
{
    restaurant.onJson("GET", u"/api/v1/ai/insights"_s, Json{{"data", Json::array()}});
    restaurant.onJson("GET", u"/api/v1/ai/suggestions"_s, Json::array({1, 2}));
    restaurant.on("POST", u"/api/v1/ai/insights/:id/dismiss"_s, test::FakeResponse::empty(204));

    EXPECT_EQ(test::await(ai().insights()), (Json{{"data", Json::array()}}));
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "");
    EXPECT_EQ(test::await(ai().suggestions()), Json::object()) << "a list answer is no map";
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "");

    EXPECT_EQ(test::await(ai().dismissInsight(u"in 7"_s)), Json::object());
    const test::RecordedRequest dismissal = restaurant.lastRequest();
    EXPECT_EQ(dismissal.path, u"/api/v1/ai/insights/in 7/dismiss"_s);
    EXPECT_EQ(dismissal.body, "{}");
}

TEST_F(AiApiTest, ARefusalPassesUnchanged)
{
    restaurant.onJson("POST", u"/api/v1/ai/insights/:id/dismiss"_s,
                      Json{{"message", "Insight not found."}}, 404);
    const std::exception_ptr failure = test::failureOf(ai().dismissInsight(u"gone"_s));
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &caught) {
        ASSERT_TRUE(caught.response());
        EXPECT_EQ(caught.response()->statusCode, 404);
        EXPECT_EQ(caught.message(), u"Insight not found."_s);
    } catch (...) {
        ADD_FAILURE() << "another failure";
    }
}

} // namespace kelvra
