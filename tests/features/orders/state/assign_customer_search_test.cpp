// The assign-customer search over loopback: a search overtaken by a newer one lands nowhere,
// even when its answer comes last; the busy mark stays until every search has ended; a short
// text clears the hits and sends nothing; the Search button waits for the search out, Enter
// does not.

#include "features/orders/state/assign_customer_search.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kAssignSearchPath = u"/api/v1/customers/search"_s;

class AssignCustomerSearchTest : public SessionRestoreFixture {
protected:
    AssignCustomerSearchTest()
    {
        overrideAuth(container, retailStaffSession({"orders:write"}));
        store->set(u"auth_token"_s, u"staff-token"_s);
        // "al" is slow, "ali" quick: the older search answers last.
        retail.on("GET", kAssignSearchPath,
                  [](const RecordedRequest &request, const RouteParams &) {
                      const QString query = request.queryValue(u"q"_s);
                      if (query == u"bad"_s)
                          return FakeResponse::json(500, {{"message", "Down"}});
                      const FakeResponse answer = FakeResponse::json(
                          200, {{"data",
                                 {{"customers", Json::array({Json{{"id", query.toStdString()},
                                                                  {"first_name", "A"}}})}}}});
                      return query == u"al"_s ? answer.withDelay(5s) : answer;
                  });
        search.onResults = [this] { ++resultChanges; };
        search.onFailure = [this](const QString &text) { failures.append(text); };
    }
    bool settled() const { return search.tasks().isIdle(); }

    AssignCustomerSearch search{container};
    int resultChanges = 0;
    QStringList failures;
};

} // namespace

TEST_F(AssignCustomerSearchTest, OnlyTheLatestSearchLandsAndTheBusyMarkWaitsForAll)
{
    search.search(u"al"_s, true);
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }));
    search.search(u"ali"_s, false);
    EXPECT_EQ(retail.count("GET", kAssignSearchPath), 1) << "the button waits for the search out";
    search.search(u"ali"_s, true);
    ASSERT_TRUE(waitUntil([&] { return search.results().size() == 1; }));
    EXPECT_EQ(search.results()[0].id(), "ali");
    EXPECT_TRUE(search.isSearching()) << "the older search is still out";

    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    EXPECT_FALSE(search.isSearching());
    ASSERT_EQ(search.results().size(), 1);
    EXPECT_EQ(search.results()[0].id(), "ali") << "the overtaken answer lands nowhere";

    search.select(0);
    ASSERT_TRUE(search.selected());
    search.select(5);
    EXPECT_EQ(search.selected()->id(), "ali") << "out of range changes nothing";

    search.search(u"bad"_s, false);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(u"Customer search failed: "_s));
    EXPECT_EQ(search.results().size(), 1) << "a failure keeps the hits shown";

    const int sent = retail.count("GET", kAssignSearchPath);
    search.search(u" a"_s, false);
    EXPECT_TRUE(search.results().isEmpty());
    EXPECT_EQ(retail.count("GET", kAssignSearchPath), sent);
}
