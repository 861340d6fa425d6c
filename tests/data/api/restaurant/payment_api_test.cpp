// The payment client over the restaurant connection on loopback: the list's query in its
// order, the refund body in its key order, ids as single path segments, and the answers it
// refuses.

#include "data/api/restaurant/payment_api.h"

#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class PaymentApiTest : public test::BackendSessionFixture {
protected:
    PaymentApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    PaymentApi api() { return PaymentApi(restaurantClient()); }

    template<typename T> QString formatFailure(QCoro::Task<T> task)
    {
        try {
            test::await(std::move(task));
        } catch (const FormatException &error) {
            return error.message();
        }
        return u"no failure"_s;
    }
};

} // namespace

TEST_F(PaymentApiTest, ListSendsTheSetFiltersInOrderAndAlwaysThePage)
{
    restaurant.onJson("GET", u"/api/v1/payments"_s,
                      Json{{"data", Json::array()}, {"meta", {{"last_page", 1}, {"total", 0}}}});
    PaymentApi payments = api();
    PaymentListQuery all;
    all.from = u"2026-12-01"_s;
    all.to = u"2026-12-07"_s;
    all.method = u"gift_card"_s;
    all.status = u"refunded"_s;
    all.search = u"42 +1"_s;
    all.page = 3;
    test::await(payments.list(all));
    PaymentListQuery blank;
    blank.search = QString();
    test::await(payments.list(blank));

    const QList<test::RecordedRequest> sent = restaurant.requests("GET", u"/api/v1/payments"_s);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].rawQuery, "from=2026-12-01&to=2026-12-07&method=gift_card&status=refunded&"
                                "search=42%20%2B1&page=3&per_page=25");
    EXPECT_EQ(sent[1].rawQuery, "page=1&per_page=25");
    EXPECT_EQ(sent[0].header("X-Restaurant-Id"), "21");
}

TEST_F(PaymentApiTest, RefundBodyKeepsItsKeyOrderAndIdsStayOneSegment)
{
    restaurant.onJson("POST", u"/api/v1/payments/:id/refund"_s, Json{{"success", true}});
    PaymentApi payments = api();
    test::await(payments.refund(u"pay 1/../x"_s, Money::fromCents(3000), Money::fromCents(500),
                                u"Cold food"_s, u"rq-1"_s));
    test::await(payments.refund(u"pay-2"_s, Money::fromCents(750), Money(), u"Wrong dish"_s,
                                u"rq-2"_s, {{u"oi-1"_s, 2, true}, {u"oi-2"_s, 1, false}}));

    const QList<test::RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].rawPath, "/api/v1/payments/pay%201%2F..%2Fx/refund");
    EXPECT_EQ(sent[0].body, R"({"amount":30.0,"tip_amount":5.0,"reason":"Cold food",)"
                            R"("request_id":"rq-1","external_refund_confirmed":true})");
    EXPECT_EQ(sent[1].body,
              R"({"amount":7.5,"tip_amount":0.0,"reason":"Wrong dish","request_id":"rq-2",)"
              R"("external_refund_confirmed":true,"return_items":[{"order_item_id":"oi-1",)"
              R"("quantity":2,"restock":true},{"order_item_id":"oi-2","quantity":1,)"
              R"("restock":false}]})");
}

TEST_F(PaymentApiTest, AnswersItRefuses)
{
    PaymentApi payments = api();
    restaurant.on("GET", u"/api/v1/payments"_s, test::FakeResponse::empty(204));
    EXPECT_EQ(formatFailure(payments.list({})), u"No payment list returned."_s);
    restaurant.on("GET", u"/api/v1/payments/p1"_s, test::FakeResponse::empty(204));
    EXPECT_EQ(formatFailure(payments.show(u"p1"_s)), u"No payment details returned."_s);

    restaurant.onJson("POST", u"/api/v1/payments/p1/refund"_s, Json{{"data", Json::object()}});
    EXPECT_EQ(
        formatFailure(payments.refund(u"p1"_s, Money::fromCents(100), Money(), u"r"_s, u"id"_s)),
        u"Refund recording was not confirmed."_s);

    restaurant.onJson("GET", u"/api/v1/payments/p1/returnable-items"_s,
                      Json{{"data", Json::object()}});
    EXPECT_EQ(formatFailure(payments.returnableItems(u"p1"_s)),
              u"Invalid returnable items response."_s);
    restaurant.onJson("GET", u"/api/v1/payments/p1/returnable-items"_s,
                      Json{{"data", Json::array({{{"order_item_id", "oi-1"},
                                                  {"name", "Soup"},
                                                  {"remaining_quantity", 1.5},
                                                  {"stock_tracked", true}}})}});
    EXPECT_EQ(formatFailure(payments.returnableItems(u"p1"_s)), u"Invalid returnable item."_s);
}

} // namespace kelvra
