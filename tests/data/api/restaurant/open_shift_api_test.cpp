// The open shift client over the restaurant connection on loopback: the paged list read one
// page after another and stopped by "last_page", a page cap or a repeating page; malformed
// pages refused whole; and each write's method, path and body (none, {} or the fixed reason).

#include "data/api/restaurant/open_shift_api.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kOpenShiftListPath = u"/api/v1/restaurants/21/open-shifts"_s;

class OpenShiftApiTest : public test::BackendSessionFixture {
protected:
    OpenShiftApiTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
    }
    OpenShiftApi api() { return OpenShiftApi(restaurantClient()); }

    // Page n answers pages[n - 1] (the last one for any later page).
    void servePages(QList<Json> pages)
    {
        restaurant.on("GET", kOpenShiftListPath,
                      [pages](const test::RecordedRequest &request, const test::RouteParams &) {
                          const int page = request.queryValue(u"page"_s).toInt();
                          const int at = std::clamp(page - 1, 0, int(pages.size()) - 1);
                          return test::FakeResponse::json(200, pages.at(at));
                      });
    }
    QStringList pagesAsked() const
    {
        QStringList out;
        for (const test::RecordedRequest &sent : restaurant.requests("GET", kOpenShiftListPath))
            out << QString::fromUtf8(sent.rawQuery);
        return out;
    }
};

Json openShiftPage(std::initializer_list<const char *> ids, Json lastPage)
{
    Json data = Json::array();
    for (const char *id : ids)
        data.push_back(Json{{"id", id}});
    Json page{{"data", data}};
    if (!lastPage.is_discarded())
        page["last_page"] = std::move(lastPage);
    return page;
}

Json openShiftIds(const Json &list)
{
    Json ids = Json::array();
    for (const Json &item : list.at("data"))
        ids.push_back(item.at("id"));
    return ids;
}

} // namespace

TEST_F(OpenShiftApiTest, TheListReadsEveryPageInOrderUntilTheLastOne)
{
    const Json none(Json::value_t::discarded);
    struct Case {
        const char *name;
        QList<Json> pages;
        QStringList asked;
        Json ids;
    };
    const QList<Case> cases{
        {"three pages",
         {openShiftPage({"a", "b"}, 3), openShiftPage({"c"}, 3), openShiftPage({"d"}, 3.7)},
         {u"page=1"_s, u"page=2"_s, u"page=3"_s},
         Json::array({"a", "b", "c", "d"})},
        {"no last_page", {openShiftPage({"a"}, none)}, {u"page=1"_s}, Json::array({"a"})},
        {"null last_page", {openShiftPage({"a"}, nullptr)}, {u"page=1"_s}, Json::array({"a"})},
        // A server that keeps answering its first page is read once, not to the cap.
        {"a repeating page",
         {openShiftPage({"a"}, 9), openShiftPage({"a"}, 9)},
         {u"page=1"_s, u"page=2"_s},
         Json::array({"a"})},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        servePages(c.pages);
        EXPECT_EQ(openShiftIds(test::await(api().list(u"21"_s))), c.ids) << c.name;
        EXPECT_EQ(pagesAsked(), c.asked) << c.name;
    }

    // A huge "last_page" stops at the cap, each page distinct.
    restaurant.clearRequests();
    restaurant.on(
        "GET", kOpenShiftListPath,
        [](const test::RecordedRequest &request, const test::RouteParams &) {
            return test::FakeResponse::json(
                200,
                Json{{"data",
                      Json::array({Json{{"id", request.queryValue(u"page"_s).toStdString()}}})},
                     {"last_page", 1e9}});
        });
    const Json capped = test::await(api().list(u"21"_s));
    EXPECT_EQ(capped.at("data").size(), std::size_t(OpenShiftApi::maxListPages));
    EXPECT_EQ(pagesAsked().size(), OpenShiftApi::maxListPages);
    EXPECT_EQ(pagesAsked().last(), u"page=%1"_s.arg(OpenShiftApi::maxListPages));
}

TEST_F(OpenShiftApiTest, AMalformedPageFailsTheWholeList)
{
    struct Case {
        const char *name;
        QList<Json> pages;
    };
    const QList<Case> cases{
        {"no data", {Json{{"items", Json::array()}}}},
        {"data not a list", {Json{{"data", Json{{"id", "a"}}}}}},
        {"an array answer", {Json::array({Json{{"id", "a"}}})}},
        {"a later page without a list", {openShiftPage({"a"}, 2), Json{{"data", "none"}}}},
        {"last_page as text", {openShiftPage({"a"}, "3")}},
    };
    for (const Case &c : cases) {
        servePages(c.pages);
        try {
            test::await(api().list(u"21"_s));
            ADD_FAILURE() << c.name << ": a malformed list was taken";
        } catch (const FormatException &error) {
            EXPECT_EQ(error.message(), u"Invalid open shift list."_s) << c.name;
        }
    }
    // An empty body is no list either.
    restaurant.on("GET", kOpenShiftListPath, test::FakeResponse::empty(204));
    EXPECT_THROW(test::await(api().list(u"21"_s)), FormatException);
}

TEST_F(OpenShiftApiTest, EachWriteGoesToItsPathWithItsBody)
{
    restaurant.on("*", u"/api/v1/restaurants/21/open-shifts/*"_s,
                  test::FakeResponse::json(200, Json{{"ok", true}}));
    restaurant.on("POST", kOpenShiftListPath, test::FakeResponse::empty(204));
    OpenShiftApi shifts = api();
    struct Case {
        std::function<QCoro::Task<Json>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray body;
        Json answer;
    };
    const QByteArray base = "/api/v1/restaurants/21/open-shifts";
    const QList<Case> cases{
        {[&] {
             return shifts.create(u"21"_s, Json{{"required_role", "server"}});
         },
         "POST", base, R"({"required_role":"server"})", Json::object()},
        {[&] {
             return shifts.update(u"21"_s, u"os 1"_s, Json{{"notes", "x"}});
         },
         "PUT", base + "/os%201", R"({"notes":"x"})", Json{{"ok", true}}},
        {[&] { return shifts.cancel(u"21"_s, u"os-1"_s); }, "POST", base + "/os-1/cancel", "{}",
         Json{{"ok", true}}},
        {[&] { return shifts.claim(u"21"_s, u"os-1"_s); }, "POST", base + "/os-1/claim", "{}",
         Json{{"ok", true}}},
        {[&] { return shifts.approveClaim(u"21"_s, u"os-1"_s, u"c/1"_s); }, "POST",
         base + "/os-1/claims/c%2F1/approve", "", Json{{"ok", true}}},
        {[&] { return shifts.rejectClaim(u"21"_s, u"os-1"_s, u"c-1"_s); }, "POST",
         base + "/os-1/claims/c-1/reject", R"({"reason":"Declined by manager"})",
         Json{{"ok", true}}},
        {[&] { return shifts.withdrawClaim(u"21"_s, u"os-1"_s, u"c-1"_s); }, "POST",
         base + "/os-1/claims/c-1/withdraw", "", Json{{"ok", true}}},
        {[&] { return shifts.available(u"21"_s); }, "GET", base + "/available", "",
         Json{{"ok", true}}},
    };
    for (const Case &c : cases) {
        restaurant.clearRequests();
        // An empty answer is an empty object.
        EXPECT_EQ(test::await(c.call()), c.answer) << c.path.constData();
        const test::RecordedRequest sent = restaurant.lastRequest();
        EXPECT_EQ(sent.method, c.method) << c.path.constData();
        EXPECT_EQ(sent.rawPath, c.path);
        EXPECT_EQ(sent.body, c.body) << c.path.constData();
    }
    restaurant.clearRequests();
    EXPECT_THROW(test::await(shifts.claim(u"21"_s, QString())), InvalidPathArgument);
    EXPECT_THROW(test::await(shifts.approveClaim(u"21"_s, u"os-1"_s, QString())),
                 InvalidPathArgument);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

} // namespace kelvra
