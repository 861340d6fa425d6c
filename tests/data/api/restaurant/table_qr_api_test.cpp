// The table code and guest request client over the restaurant connection: the bodies and
// paths as sent (ids as one encoded segment, an empty one never sent), lists that keep only
// objects, and a code answer without its object failing.

#include "data/api/restaurant/table_qr_api.h"
#include "data/api/restaurant/table_qr_api_provider.h"

#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class TableQrApiTest : public test::BackendSessionFixture {
protected:
    TableQrApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }

    TableQrApi &api() { return *(m_api ? m_api : (m_api = container.read(tableQrApiProvider))); }
    test::RecordedRequest last() const { return restaurant.lastRequest(); }

private:
    std::shared_ptr<TableQrApi> m_api;
};

} // namespace

TEST_F(TableQrApiTest, TheSwitchAndTheReplacementSendBothFlagsToTheTablesCode)
{
    restaurant.onJson("PUT", u"/api/v1/tables/:id/qr"_s,
                      Json{{"data", {{"enabled", false}, {"url", "https://o.test/t1"}}}});
    struct Case {
        bool enabled;
        bool rotate;
        const char *body;
    };
    const Case cases[] = {
        {false, false, R"({"enabled":false,"rotate":false})"},
        {true, true, R"({"enabled":true,"rotate":true})"},
    };
    for (const Case &c : cases) {
        const Json answer = test::await(api().update(u"T1"_s, c.enabled, c.rotate));
        EXPECT_EQ(last().method, "PUT");
        EXPECT_EQ(last().path, u"/api/v1/tables/T1/qr"_s);
        EXPECT_EQ(last().body.toStdString(), c.body);
        EXPECT_EQ(fieldOf(answer, "url"), "https://o.test/t1");
    }
}

TEST_F(TableQrApiTest, IdsTravelAsOneEncodedSegmentAndAnEmptyOneIsNeverSent)
{
    restaurant.onJson("GET", u"/api/v1/tables/:id/qr"_s, Json{{"data", {{"enabled", true}}}});
    restaurant.onJson("POST", u"/api/v1/guest-requests/:session/:request/acknowledge"_s,
                      Json{{"success", true}});

    test::await(api().qr(u"a/../b"_s));
    EXPECT_EQ(last().rawPath, "/api/v1/tables/a%2F..%2Fb/qr");
    test::await(api().acknowledge(u"S1"_s, u"R1"_s));
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().rawPath, "/api/v1/guest-requests/S1/R1/acknowledge");
    EXPECT_TRUE(last().body.isEmpty());

    const int sent = int(restaurant.requests().size());
    EXPECT_NE(test::failureOf(api().acknowledge(QString(), u"R1"_s)), nullptr);
    EXPECT_NE(test::failureOf(api().qr(QString())), nullptr);
    EXPECT_EQ(int(restaurant.requests().size()), sent);
}

TEST_F(TableQrApiTest, ListsKeepTheirObjectsAndACodeWithoutOneFails)
{
    restaurant.onJson("GET", u"/api/v1/tables"_s,
                      Json{{"data", Json::array({Json{{"id", 7}, {"name", "T7"}}, "junk", 3})}});
    restaurant.onJson("GET", u"/api/v1/guest-requests"_s, Json{{"message", "none"}});
    restaurant.onJson("GET", u"/api/v1/tables/:id/qr"_s, Json{{"data", Json::array()}});

    const QList<Json> tables = test::await(api().tables(u"fp 1"_s));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(fieldOf(tables.first(), "name"), "T7");
    EXPECT_EQ(last().queryValue(u"floor_plan_id"_s), u"fp 1"_s);
    EXPECT_TRUE(test::await(api().requests()).isEmpty());
    EXPECT_NE(test::failureOf(api().qr(u"T1"_s)), nullptr);
}

} // namespace kelvra
