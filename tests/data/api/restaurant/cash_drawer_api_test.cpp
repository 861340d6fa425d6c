// The cash drawer client over the restaurant connection: each call's method, path, query and
// body (keys in order, optional ones left out), the store it names, ids kept inside their
// segment, and which empty answers are failures.

#include "data/api/restaurant/cash_drawer_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class CashDrawerApiTest : public test::BackendSessionFixture {
protected:
    CashDrawerApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        answerEverything(test::FakeResponse::json(200, Json{{"data", {{"id", "cds-1"}}}}));
    }
    void answerEverything(const test::FakeResponse &answer)
    {
        restaurant.on("*", u"/api/v1/cash-drawer/*"_s, answer);
    }
    CashDrawerApi api(std::optional<QString> storeId = u"21"_s)
    {
        return CashDrawerApi(restaurantClient(), std::move(storeId));
    }
};

} // namespace

TEST_F(CashDrawerApiTest, EveryCallSendsItsPathQueryAndBodyInKeyOrder)
{
    CashDrawerApi drawer = api();
    const Json counts{{"500", 2}, {"100", 0}, {"0.5", 3}};
    test::await(drawer.configuration());
    test::await(drawer.updateConfiguration(
        Json{{"mode", "terminal"},
             {"blind_close", true},
             {"variance_threshold", 5.5},
             {"terminals", Json::array({{{"name", "Bar"}, {"id", "t-1"}}, {{"name", "Patio"}}})}}));
    test::await(drawer.denominations());
    test::await(drawer.currentSession());
    test::await(drawer.currentSession(u"t 1"_s));
    test::await(drawer.openSession(u"MVR"_s, QString(), Money()));
    test::await(drawer.openSession(u"MVR"_s, u"Float"_s, Money::fromCents(150050), counts, u"t-1"_s,
                                   u"key-o"_s));
    test::await(drawer.closeSession(Money::fromCents(150000), std::nullopt, std::nullopt, QString(),
                                    u"cds-1"_s));
    test::await(drawer.closeSession(Money::fromCents(100150), counts, u"0042"_s, u"Short"_s,
                                    u"cds-1"_s, u"key-c"_s));
    test::await(drawer.recordTransaction(Money::fromCents(2000), std::nullopt, u"Ice"_s, u"r-1"_s,
                                         u"cds-1"_s, u"paid_out"_s));
    test::await(drawer.recordTransaction(Money::fromCents(30025), u"safe_drop"_s, u"Safe"_s,
                                         u"r-2"_s, u"cds-1"_s, u"safe_drop"_s));
    test::await(drawer.noSale(u"Change for a guest"_s, u"r-3"_s, u"cds-1"_s));
    test::await(drawer.history(std::nullopt, 2));
    test::await(drawer.history(QDate(2026, 1, 2), 1, u"closed"_s, QDate(2026, 1, 5)));
    test::await(drawer.forceClose(Money(), u"Left open"_s, u"cds/1 x"_s));
    test::await(drawer.xReport(u"cds/1 x"_s));
    test::await(drawer.zReport(u"cds-1"_s));

    struct Expected {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QByteArray body;
        QByteArray idempotencyKey;
    };
    const Expected expected[] = {
        {"GET", "/api/v1/cash-drawer/configuration", "", "", ""},
        {"PUT", "/api/v1/cash-drawer/configuration", "",
         R"({"mode":"terminal","blind_close":true,"variance_threshold":5.5,"terminals":[{"name":"Bar","id":"t-1"},{"name":"Patio"}]})",
         ""},
        {"GET", "/api/v1/cash-drawer/denominations", "", "", ""},
        {"GET", "/api/v1/cash-drawer/session", "", "", ""},
        {"GET", "/api/v1/cash-drawer/session", "terminal_id=t%201", "", ""},
        {"POST", "/api/v1/cash-drawer/open", "",
         R"({"opening_amount":0,"currency":"MVR","notes":""})", ""},
        {"POST", "/api/v1/cash-drawer/open", "",
         R"({"opening_amount":1500.5,"currency":"MVR","notes":"Float","terminal_id":"t-1","opening_denominations":{"500":2,"100":0,"0.5":3}})",
         "key-o"},
        {"POST", "/api/v1/cash-drawer/close", "",
         R"({"closing_amount":1500,"session_id":"cds-1","notes":""})", ""},
        {"POST", "/api/v1/cash-drawer/close", "",
         R"({"closing_amount":1001.5,"session_id":"cds-1","notes":"Short","closing_denominations":{"500":2,"100":0,"0.5":3},"manager_pin":"0042"})",
         "key-c"},
        {"POST", "/api/v1/cash-drawer/transaction", "",
         R"({"type":"paid_out","amount":20,"reason":"Ice","session_id":"cds-1","request_id":"r-1"})",
         ""},
        {"POST", "/api/v1/cash-drawer/transaction", "",
         R"({"type":"safe_drop","amount":300.25,"reason":"Safe","session_id":"cds-1","request_id":"r-2","category":"safe_drop"})",
         ""},
        {"POST", "/api/v1/cash-drawer/no-sale", "",
         R"({"reason":"Change for a guest","session_id":"cds-1","request_id":"r-3"})", ""},
        {"GET", "/api/v1/cash-drawer/history", "page=2&per_page=25", "", ""},
        {"GET", "/api/v1/cash-drawer/history",
         "page=1&per_page=25&start_date=2026-01-02&end_date=2026-01-05&status=closed", "", ""},
        {"POST", "/api/v1/cash-drawer/cds%2F1%20x/force-close", "",
         R"({"closing_amount":0,"reason":"Left open","notes":"Left open"})", ""},
        {"GET", "/api/v1/cash-drawer/cds%2F1%20x/x-report", "", "", ""},
        {"GET", "/api/v1/cash-drawer/cds-1/z-report", "", "", ""},
    };
    const QList<test::RecordedRequest> sent = restaurant.requests();
    ASSERT_EQ(sent.size(), std::size(expected));
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].method, expected[i].method);
        EXPECT_EQ(sent[i].rawPath, expected[i].path);
        EXPECT_EQ(sent[i].rawQuery, expected[i].query);
        EXPECT_EQ(sent[i].body.isEmpty() ? QByteArray()
                                         : QByteArray::fromStdString(sent[i].json().dump()),
                  expected[i].body);
        EXPECT_EQ(sent[i].header("Idempotency-Key"), expected[i].idempotencyKey);
        EXPECT_EQ(sent[i].header("X-Restaurant-Id"), "21");
    }
}

TEST_F(CashDrawerApiTest, OnlyTheConfigurationCallsRefuseAnEmptyAnswer)
{
    answerEverything(test::FakeResponse::empty(204));
    CashDrawerApi drawer = api();
    EXPECT_THROW(test::await(drawer.configuration()), FormatException);
    EXPECT_THROW(test::await(drawer.updateConfiguration(Json::object())), FormatException);
    EXPECT_EQ(test::await(drawer.denominations()), Json::object());
    EXPECT_EQ(test::await(drawer.currentSession()), Json::object());
    EXPECT_EQ(test::await(drawer.noSale(u"r"_s, u"q"_s, u"s"_s)), Json::object());

    // An id that would leave its segment is refused before any request.
    restaurant.clearRequests();
    for (const QString &id : {u""_s, u".."_s}) {
        EXPECT_THROW(test::await(drawer.forceClose(Money(), u"x"_s, id)), InvalidPathArgument);
        EXPECT_THROW(test::await(drawer.xReport(id)), InvalidPathArgument);
        EXPECT_THROW(test::await(drawer.zReport(id)), InvalidPathArgument);
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
