// The restaurant's customer book over the restaurant connection: the query carries only what
// was given, a name is split into first and last name unless a first name is given, and an
// empty answer is an empty map.

#include "data/api/restaurant/customer_api.h"
#include "data/api/restaurant/customer_api_provider.h"

#include "support/backend_session_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class CustomerApiTest : public test::BackendSessionFixture {
protected:
    CustomerApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"7"_s);
    }
    CustomerApi &customers() { return *container.read(customerApiProvider); }
};

} // namespace

TEST_F(CustomerApiTest, AListAsksOnlyForWhatWasGiven)
{
    restaurant.onJson("GET", u"/api/v1/customers"_s,
                      Json{{"data", Json::array({{{"id", 4}, {"phone", "+960 777 1201"}}})},
                           {"meta", {{"last_page", 3}}}});
    const Json page = test::await(customers().list(50, u"+960 777"_s, 2));
    EXPECT_EQ(fieldOf(fieldOf(page, "meta"), "last_page"), 3);
    EXPECT_EQ(fieldOf(fieldOf(page, "data")[0], "phone"), "+960 777 1201");
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"search"_s), u"+960 777"_s)
        << "a plus travels encoded";
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"page"_s), u"2"_s);
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"per_page"_s), u"50"_s);

    test::await(customers().list(5, u""_s));
    EXPECT_FALSE(restaurant.lastRequest().hasQueryItem(u"search"_s));
    EXPECT_FALSE(restaurant.lastRequest().hasQueryItem(u"page"_s));
    EXPECT_EQ(restaurant.lastRequest().queryValue(u"per_page"_s), u"5"_s);
}

TEST_F(CustomerApiTest, ANameIsSentAsFirstAndLastNameUnlessAFirstNameIsGiven)
{
    struct Case {
        Json given;
        Json sent;
    };
    const Case cases[] = {
        {{{"name", "  Ann  Marie   Lee "}, {"phone", "1"}},
         {{"phone", "1"}, {"first_name", "Ann"}, {"last_name", "Marie Lee"}}},
        {{{"name", "Cher"}}, {{"first_name", "Cher"}, {"last_name", ""}}},
        {{{"name", "Ann Lee"}, {"first_name", "Annie"}}, {{"first_name", "Annie"}}},
        // A name that is no text is dropped, never sent.
        {{{"name", 5}, {"email", "a@b.mv"}}, {{"email", "a@b.mv"}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CustomerApi::createBody(c.given), c.sent) << c.given.dump();

    restaurant.on("POST", u"/api/v1/customers"_s,
                  [](const test::RecordedRequest &, const test::RouteParams &) {
                      return test::FakeResponse{.status = 201};
                  });
    EXPECT_EQ(test::await(customers().create(Json{{"name", "Ann Lee"}})), Json::object());
    EXPECT_EQ(restaurant.lastRequest().json(), (Json{{"first_name", "Ann"}, {"last_name", "Lee"}}));
}

TEST_F(CustomerApiTest, OneCustomersCallsGoToTheirPathsWithTheBodiesTheyNeed)
{
    restaurant.onJson("GET", u"/api/v1/customers/:id"_s, Json{{"data", {{"id", "c/1"}}}});
    EXPECT_EQ(fieldOf(fieldOf(test::await(customers().show(u"c/1"_s)), "data"), "id"), "c/1");
    EXPECT_EQ(restaurant.lastRequest().rawPath, "/api/v1/customers/c%2F1")
        << "an id is one segment";

    restaurant.onJson("PUT", u"/api/v1/customers/c1"_s, Json{{"data", {{"id", "c1"}}}});
    test::await(customers().update(u"c1"_s, Json{{"name", "Ana Maria Silva"}, {"notes", ""}}));
    EXPECT_EQ(restaurant.lastRequest().json(),
              (Json{{"notes", ""}, {"first_name", "Ana"}, {"last_name", "Maria Silva"}}));

    restaurant.on("POST", u"/api/v1/customers/c1/toggle-vip"_s, test::FakeResponse::empty());
    EXPECT_EQ(test::await(customers().toggleVip(u"c1"_s)), Json::object());
    EXPECT_TRUE(restaurant.lastRequest().body.isEmpty()) << "the server flips the mark";

    restaurant.onJson("POST", u"/api/v1/customers/c1/loyalty/add"_s,
                      Json{{"data", Json::object()}});
    test::await(customers().addLoyaltyPoints(u"c1"_s, 25, std::nullopt, u"key-1"_s));
    EXPECT_EQ(restaurant.lastRequest().body, QByteArray(R"({"points":25})"));
    EXPECT_EQ(restaurant.lastRequest().header("idempotency-key"), "key-1");
    test::await(customers().addLoyaltyPoints(u"c1"_s, 5, u"Birthday"_s));
    EXPECT_EQ(restaurant.lastRequest().json(), (Json{{"points", 5}, {"reason", "Birthday"}}));
    EXPECT_FALSE(restaurant.lastRequest().hasHeader("idempotency-key"));

    restaurant.onJson("POST", u"/api/v1/customers/c1/loyalty/redeem"_s, Json::object());
    test::await(customers().redeemPoints(u"c1"_s, 40, std::nullopt));
    EXPECT_EQ(restaurant.lastRequest().body, QByteArray(R"({"points":40})"));
    test::await(customers().redeemPoints(u"c1"_s, 40, u"r-9"_s));
    EXPECT_EQ(restaurant.lastRequest().json(), (Json{{"points", 40}, {"reward_id", "r-9"}}));

    restaurant.on("DELETE", u"/api/v1/customers/c1"_s, test::FakeResponse::empty());
    test::await(customers().remove(u"c1"_s));
    EXPECT_EQ(restaurant.lastRequest().method, "DELETE");

    // An empty id sends nothing: no request can reach the collection itself.
    const int sent = restaurant.requests().size();
    EXPECT_ANY_THROW(test::await(customers().remove(QString())));
    EXPECT_ANY_THROW(test::await(customers().orders(QString())));
    EXPECT_EQ(restaurant.requests().size(), sent);
}

} // namespace kelvra
