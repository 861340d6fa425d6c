// The operational report over the restaurant connection: the query holds only the arguments
// given, an answer without a "data" map is no report, and a section's CSV comes back byte for
// byte, refused when it is not a CSV, with a JSON refusal's own message.

#include "data/api/restaurant/restaurant_reports_api.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/operational_report_answer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

class RestaurantReportsApiTest : public test::BackendSessionFixture {
protected:
    RestaurantReportsApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }

    RestaurantReportsApi &reports() { return *container.read(restaurantReportsApiProvider); }

    QCoro::Task<QByteArray> exportDaily()
    {
        return reports().exportOperational(u"2024-03-01"_s, u"2024-03-07"_s, u"daily"_s,
                                           std::nullopt, u"s1"_s);
    }

    void answerExport(test::FakeResponse response)
    {
        restaurant.on("GET", u"/api/v1/reports/operational/export"_s, std::move(response));
    }

    template<typename Failure> QString messageOf(std::exception_ptr failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const Failure &caught) {
            if constexpr (std::is_same_v<Failure, RequestFailure>)
                return caught.message().value_or(QString());
            else
                return QString::fromUtf8(caught.what());
        } catch (...) {
            ADD_FAILURE() << "another failure";
        }
        return {};
    }
};

} // namespace

TEST_F(RestaurantReportsApiTest, TheReportAsksOnlyForWhatIsGivenAndNeedsADataMap)
{
    restaurant.onJson("GET", u"/api/v1/reports/operational"_s,
                      Json{{"data", test::operationalReportAnswer()}});
    OperationalReportQuery query;
    query.from = u"2024-03-01"_s;
    query.serverId = u"s1"_s;
    const OperationalReport report = test::await(reports().operational(query));
    EXPECT_EQ(report.restaurantId, u"21"_s);
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "from=2024-03-01&server_id=s1");
    EXPECT_EQ(restaurant.lastRequest().header("x-restaurant-id"), "21");

    test::await(reports().operational({}));
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "") << "the server picks today";

    for (const Json &answer : {Json{{"data", "report"}}, Json{{"ok", true}}}) {
        restaurant.onJson("GET", u"/api/v1/reports/operational"_s, answer);
        EXPECT_EQ(messageOf<FormatException>(test::failureOf(reports().operational({}))),
                  OperationalReport::missingMessage());
    }
    Json spoiled = test::operationalReportAnswer();
    spoiled["version"] = 2;
    restaurant.onJson("GET", u"/api/v1/reports/operational"_s, Json{{"data", spoiled}});
    EXPECT_EQ(messageOf<FormatException>(test::failureOf(reports().operational({}))),
              OperationalReport::invalidMessage());
}

TEST_F(RestaurantReportsApiTest, ASectionsCsvComesBackByteForByteOnlyWhenItIsACsv)
{
    const QByteArray csv = "date,net\r\n2024-03-01,\"1,250.00\"\r\n\xEF\xBB\xBF";
    test::FakeResponse file;
    file.rawBody = csv;
    file.contentType = "TEXT/CSV; charset=utf-8";
    answerExport(file);
    EXPECT_EQ(test::await(exportDaily()), csv);
    const test::RecordedRequest &sent = restaurant.lastRequest();
    EXPECT_EQ(sent.rawQuery, "from=2024-03-01&to=2024-03-07&section=daily&server_id=s1");
    EXPECT_EQ(sent.header("accept"), "application/json");

    file.contentType = "text/plain";
    answerExport(file);
    EXPECT_EQ(messageOf<FormatException>(test::failureOf(exportDaily())),
              RestaurantReportsApi::notCsvMessage());

    test::FakeResponse empty;
    empty.contentType = "text/csv";
    answerExport(empty);
    EXPECT_EQ(messageOf<std::logic_error>(test::failureOf(exportDaily())),
              RestaurantReportsApi::noCsvMessage());

    test::FakeResponse moved;
    moved.status = 302;
    moved.rawBody = "elsewhere";
    moved.contentType = "text/csv";
    moved.headers = {{"Location", "https://elsewhere.test/report.csv"}};
    answerExport(moved);
    EXPECT_THROW(std::rethrow_exception(test::failureOf(exportDaily())), RequestFailure)
        << "a redirect is never followed";
    EXPECT_EQ(restaurant.requests().size(), 4);
}

TEST_F(RestaurantReportsApiTest, AJsonRefusalOfAnExportCarriesItsOwnMessage)
{
    test::FakeResponse refusal;
    refusal.status = 422;
    refusal.body = Json{{"message", "Too long"}};
    answerExport(refusal);
    const std::exception_ptr said = test::failureOf(exportDaily());
    EXPECT_EQ(messageOf<RequestFailure>(said), u"Too long"_s);

    refusal.body = Json{{"error", "range"}};
    answerExport(refusal);
    const QString own = messageOf<RequestFailure>(test::failureOf(exportDaily()));
    EXPECT_NE(own, u"Too long"_s);
    EXPECT_FALSE(own.isEmpty()) << "the failure keeps its own message";
}

} // namespace kelvra
