// The customer book's holder over the demo bistro on loopback: searches, a selection's three
// reads (a lost section shows empty, a customer-less answer fails the selection, the newest of
// two lands), the writes with their reloads, a points entry resent under its key counting once,
// the saved customer as the server stored them, a write outlived by the clear-all landing
// nowhere, and rows without an id sending nothing.

#include "features/restaurant/guests/state/customers_provider.h"

#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

class CustomersProviderTest : public test::BackendSessionFixture {
protected:
    CustomersProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        test::registerDemoRestaurantCustomerRoutes(restaurant);
    }

    CustomersNotifier &book() { return *container.notifier(customersProvider); }
    const CustomersState state() { return container.read(customersProvider); }
    int sent(const QString &path) { return restaurant.count("GET", path); }
};

} // namespace

TEST_F(CustomersProviderTest, ASearchAsksForAHundredAndRowsReadTheBooksFigures)
{
    test::await(book().load(u"Lee"_s));
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "search=Lee&per_page=100");
    ASSERT_EQ(state().customers.size(), 1);
    const RestaurantCustomerRecord ann = state().customers.first();
    EXPECT_EQ(ann.name, u"Ann Marie Lee"_s);
    EXPECT_EQ(ann.points, 35);
    EXPECT_EQ(ann.spentCents, 18750);

    test::await(book().load(QString()));
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "per_page=100") << "an empty search sends none";
    EXPECT_EQ(state().customers.size(), 12);
    EXPECT_TRUE(state().customers.at(1).vip);
    test::await(book().load());
    EXPECT_EQ(state().query, QString()) << "a reload keeps the stored search";
}

TEST_F(CustomersProviderTest, ASelectionReadsThreeAnswersAndALostSectionShowsEmpty)
{
    test::await(book().select(u"rc-1"_s));
    ASSERT_TRUE(state().selected);
    EXPECT_EQ(state().selected->id, u"rc-1"_s);
    EXPECT_EQ(state().selectedOrders.size(), 30);
    EXPECT_EQ(state().selectedOrders.first().totalCents, 4550);
    EXPECT_EQ(state().selectedReservations.size(), 1);

    restaurant.on("GET", u"/api/v1/customers/:id/orders"_s, test::FakeResponse::empty(500));
    test::await(book().select(u"rc-2"_s));
    EXPECT_EQ(state().selected->id, u"rc-2"_s);
    EXPECT_TRUE(state().selectedOrders.isEmpty());
    EXPECT_FALSE(state().error) << "a lost orders section is no failure";

    // A show without a customer fails the selection: never one customer's header over
    // another's lists.
    restaurant.onJson("GET", u"/api/v1/customers/:id"_s, Json{{"data", "gone"}});
    test::await(book().select(u"rc-5"_s));
    EXPECT_TRUE(state().error);
    EXPECT_EQ(state().selected->id, u"rc-2"_s);
    EXPECT_EQ(state().selectedReservations.size(), 2) << "rc-2's lists stay";
    EXPECT_FALSE(state().isLoadingDetail);
}

TEST_F(CustomersProviderTest, OfTwoOverlappingSelectionsTheNewestLands)
{
    restaurant.onFilter("GET", u"/api/v1/customers/:id"_s,
                        [](const test::RecordedRequest &, const test::RouteParams &params,
                           const test::FakeBackend::Next &next) {
                            const test::FakeResponse answer = next();
                            return params.value(u"id"_s) == u"rc-3"_s ? answer.withDelay(500ms)
                                                                      : answer;
                        });
    auto slow = book().select(u"rc-3"_s);
    test::await(book().select(u"rc-4"_s));
    clock.advance(600ms);
    test::await(std::move(slow));
    ASSERT_TRUE(state().selected);
    EXPECT_EQ(state().selected->id, u"rc-4"_s);
}

TEST_F(CustomersProviderTest, WritesReloadAndAPointsEntryResentUnderItsKeyCountsOnce)
{
    test::await(book().load());
    test::await(book().select(u"rc-3"_s));
    const int lists = sent(u"/api/v1/customers"_s);
    ASSERT_TRUE(test::await(book().addLoyaltyPoints(u"rc-3"_s, 20, std::nullopt, u"k-1"_s)));
    ASSERT_TRUE(test::await(book().addLoyaltyPoints(u"rc-3"_s, 20, std::nullopt, u"k-1"_s)));
    EXPECT_EQ(state().selected->points, 105 + 20) << "the same entry counts once";
    EXPECT_EQ(sent(u"/api/v1/customers"_s), lists + 2) << "each write reloads the list";

    EXPECT_FALSE(test::await(book().redeemPoints(u"rc-3"_s, 5000, std::nullopt, u"k-2"_s)));
    EXPECT_EQ(state().error, u"Not enough points."_s);
    book().clearError();

    // The header shows the customer as stored: an emptied e-mail is not sent, so it stays.
    ASSERT_TRUE(test::await(
        book().update(u"rc-3"_s, CustomersNotifier::fieldsFrom(u" Aminath  Shifa Ali "_s, u""_s,
                                                               u" "_s, u""_s))));
    EXPECT_EQ(restaurant.lastRequest().method, "GET") << "the reload came after";
    EXPECT_EQ(state().selected->name, u"Aminath Shifa Ali"_s);
    EXPECT_EQ(state().selected->email, u"shifa@example.mv"_s);

    ASSERT_TRUE(test::await(book().toggleVip(u"rc-3"_s)));
    EXPECT_TRUE(state().selected->vip);
    ASSERT_TRUE(test::await(book().remove(u"rc-3"_s)));
    EXPECT_FALSE(state().selected) << "the shown customer went with the deletion";
    EXPECT_EQ(state().customers.size(), 11);
}

TEST_F(CustomersProviderTest, AWriteOutlivedByTheClearAllLandsNowhereAndReloadsNothing)
{
    test::await(book().load());
    restaurant.onFilter(
        "POST", u"/api/v1/customers/:id/toggle-vip"_s,
        [](const test::RecordedRequest &, const test::RouteParams &,
           const test::FakeBackend::Next &next) { return next().withDelay(500ms); });
    auto toggling = book().toggleVip(u"rc-3"_s);
    ASSERT_TRUE(test::waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    EXPECT_TRUE(state().isSaving);
    const int lists = sent(u"/api/v1/customers"_s);
    book().forget();
    clock.advance(600ms);
    EXPECT_FALSE(test::await(std::move(toggling)));
    EXPECT_EQ(state(), CustomersState{});
    EXPECT_EQ(sent(u"/api/v1/customers"_s), lists) << "no reload for a book forgotten";
}

TEST_F(CustomersProviderTest, ARowWithoutAnIdSendsNothing)
{
    const int before = restaurant.requests().size();
    EXPECT_FALSE(test::await(book().remove(QString())));
    EXPECT_FALSE(test::await(book().toggleVip(QString())));
    EXPECT_FALSE(test::await(book().addLoyaltyPoints(QString(), 5, std::nullopt, u"k"_s)));
    test::await(book().select(QString()));
    EXPECT_EQ(restaurant.requests().size(), before);
}

} // namespace kelvra
