// The back office's customer list over the real repository on loopback: pages of 25, the
// search 300 ms after the last key (fake clock), answers overtaken by a newer operation
// dropped, refresh in both modes, upsert from the writes' controller (and over an answer read
// before it), and the permission entries.

#include "features/customers/state/customer_admin_provider.h"

#include "features/auth/state/auth_provider.h"
#include "features/customers/state/customer_crud_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kCustomerAdminListRoute = QStringLiteral("/api/v1/customers");
const QString kCustomerAdminSearchRoute = QStringLiteral("/api/v1/customers/search");
const QString kCustomerAdminOneRoute = QStringLiteral("/api/v1/customers/:id");

Json customerAdminJson(int id, const QString &first)
{
    return Json{{"id", id}, {"first_name", first.toStdString()}, {"last_name", "Test"}};
}

// Page `page` of a book of `total` customers, 25 a page; ids 1.. in order.
Json customerAdminPage(int page, int total)
{
    Json rows = Json::array();
    for (int id = (page - 1) * 25 + 1; id <= std::min(total, page * 25); ++id)
        rows.push_back(customerAdminJson(id, QStringLiteral("Row%1").arg(id)));
    return Json{{"data", rows},
                {"meta", {{"total", total}, {"last_page", (total + 24) / 25}, {"page", page}}}};
}

Json customerAdminHits(std::initializer_list<int> ids)
{
    Json rows = Json::array();
    for (int id : ids)
        rows.push_back(customerAdminJson(id, QStringLiteral("Hit%1").arg(id)));
    return Json{{"data", {{"customers", rows}}}};
}

class CustomerListNotifierTest : public SessionRestoreFixture {
protected:
    CustomerListNotifierTest()
        : session(overrideAuth(container,
                               AuthState({.status = AuthStatus::staffLoggedIn,
                                          .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                          .selectedStoreBackend = StoreBackend::retail})))
    {
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        retail.on("GET", kCustomerAdminListRoute,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      const int page =
                          request.queryValue(QStringLiteral("page")) == QStringLiteral("2") ? 2 : 1;
                      FakeResponse answer = FakeResponse::json(200, customerAdminPage(page, 60));
                      return slowPages.count() ? answer.withDelay(slowPages) : answer;
                  });
        retail.on("GET", kCustomerAdminSearchRoute,
                  [this](const RecordedRequest &request, const RouteParams &) {
                      const bool abc =
                          request.queryValue(QStringLiteral("q")) == QStringLiteral("abc");
                      FakeResponse answer = FakeResponse::json(200, abc ? customerAdminHits({7, 8})
                                                                        : customerAdminHits({9}));
                      return slowSearches.count() ? answer.withDelay(slowSearches) : answer;
                  });
        watching = container.listen(customerListProvider, [](const auto *, const auto &) {});
    }

    std::shared_ptr<CustomerListNotifier> list()
    {
        return container.notifier(customerListProvider);
    }
    CustomerListState state() { return container.read(customerListProvider); }
    bool idle()
    {
        drainEvents();
        return list()->tasks().isIdle() && !state().isLoading && !state().isRefreshing;
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return idle(); }));
    }
    QStringList ids()
    {
        QStringList out;
        for (const CustomerModel &customer : state().customers)
            out << customer.id();
        return out;
    }
    int searches() { return retail.count("GET", kCustomerAdminSearchRoute); }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<ConnectivityService> connectivity;
    std::chrono::milliseconds slowPages{0};
    std::chrono::milliseconds slowSearches{0};
    Subscription watching;
};

using CustomerAdminPermissionsTest = CustomerListNotifierTest;

} // namespace

TEST_F(CustomerListNotifierTest, PagesOfTwentyFiveAppendUntilTheLastPage)
{
    settle();
    EXPECT_EQ(state().customers.size(), 25);
    EXPECT_EQ(state().total, 60);
    EXPECT_EQ(state().lastPage, 3);
    EXPECT_TRUE(retail.lastRequest().rawQuery.contains("per_page=25"));

    const CustomerListState firstPage = state();
    await(list()->loadNextPage());
    EXPECT_EQ(state().page, 2);
    EXPECT_EQ(state().customers.size(), 50);
    EXPECT_EQ(ids()[25], QStringLiteral("26"));
    EXPECT_EQ(&state().customers.at(24), &firstPage.customers.at(24))
        << "the rows held are not copied for the next page";
}

TEST_F(CustomerListNotifierTest, TypingTwoThenThreeLettersSendsOneSearchForThree)
{
    settle();
    list()->setQuery(QStringLiteral("ab"));
    clock.advance(200ms);
    list()->setQuery(QStringLiteral("abc"));
    clock.advance(299ms);
    drainEvents();
    EXPECT_EQ(searches(), 0);
    clock.advance(1ms);
    settle();
    ASSERT_EQ(searches(), 1);
    EXPECT_TRUE(retail.lastRequest().rawQuery.contains("q=abc&limit=50"));
    EXPECT_TRUE(state().isSearchMode);
    EXPECT_EQ(ids(), (QStringList{"7", "8"}));
    EXPECT_EQ(state().total, 2);

    // In search mode there are no further pages.
    await(list()->loadNextPage());
    EXPECT_EQ(retail.count("GET", kCustomerAdminListRoute), 1);

    // The same text again does nothing; other spacing waits again for the same letters.
    list()->setQuery(QStringLiteral("abc"));
    list()->setQuery(QStringLiteral(" abc "));
    EXPECT_EQ(state().query, QStringLiteral(" abc "));
    clock.advance(300ms);
    settle();
    EXPECT_EQ(searches(), 2);
    EXPECT_TRUE(retail.lastRequest().rawQuery.contains("q=abc&"));

    // One letter goes back to page 1 without searching.
    list()->setQuery(QStringLiteral("a"));
    settle();
    EXPECT_EQ(searches(), 2);
    EXPECT_FALSE(state().isSearchMode);
    EXPECT_EQ(state().customers.size(), 25);
}

TEST_F(CustomerListNotifierTest, AStalePageOneNeverReplacesANewerSearch)
{
    settle();
    // A reload of page 1 that is slow, then a search that answers first.
    slowPages = 5s;
    list()->setQuery(QStringLiteral("zz"));
    clock.advance(300ms);
    settle();
    list()->setQuery(QStringLiteral("z"));
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kCustomerAdminListRoute) == 2; }));
    list()->setQuery(QStringLiteral("abc"));
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return state().isSearchMode && ids() == QStringList{"7", "8"}; }));
    clock.advance(5s);
    settle();
    EXPECT_TRUE(state().isSearchMode);
    EXPECT_EQ(ids(), (QStringList{"7", "8"}));
}

TEST_F(CustomerListNotifierTest, ASearchAbandonedByClearingTheQueryIsDropped)
{
    settle();
    list()->setQuery(QStringLiteral("zz"));
    clock.advance(300ms);
    settle();
    slowSearches = 5s;
    list()->setQuery(QStringLiteral("abc"));
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return searches() == 2; }));
    list()->setQuery(QString());
    ASSERT_TRUE(waitUntil([&] { return !state().isLoading; }))
        << "the reloaded page ends the loading state";
    EXPECT_FALSE(state().isSearchMode);
    clock.advance(5s);
    settle();
    EXPECT_FALSE(state().isSearchMode);
    EXPECT_EQ(state().customers.size(), 25);
}

TEST_F(CustomerListNotifierTest, AFailedPageKeepsTheRowsAndTheErrorUntilAnOperationClearsIt)
{
    settle();
    retail.onJson("GET", kCustomerAdminListRoute, Json{{"message", "down"}}, 500);
    await(list()->loadNextPage());
    EXPECT_EQ(state().customers.size(), 25);
    ASSERT_TRUE(state().error.has_value());
    EXPECT_TRUE(state().error->startsWith(QStringLiteral("Exception: Failed to fetch customers: ")))
        << state().error->toStdString();

    retail.on("GET", kCustomerAdminListRoute, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(200, customerAdminPage(2, 60));
    });
    await(list()->loadNextPage());
    EXPECT_EQ(state().customers.size(), 50);
    EXPECT_TRUE(state().error.has_value()) << "a next page does not clear the error";
    await(list()->load());
    EXPECT_FALSE(state().error.has_value());
}

TEST_F(CustomerListNotifierTest, RefreshReadsTheCurrentViewAgain)
{
    settle();
    list()->setQuery(QStringLiteral("abc"));
    clock.advance(300ms);
    settle();
    await(list()->refresh());
    EXPECT_EQ(searches(), 2);
    EXPECT_TRUE(state().isSearchMode);
    EXPECT_EQ(state().page, 1);
    EXPECT_EQ(state().lastPage, 1);

    list()->setQuery(QStringLiteral("a"));
    settle();
    const int pages = retail.count("GET", kCustomerAdminListRoute);
    await(list()->refresh());
    EXPECT_EQ(retail.count("GET", kCustomerAdminListRoute), pages + 1);
    EXPECT_FALSE(state().isSearchMode);
}

TEST_F(CustomerListNotifierTest, WritesPutTheirCustomerIntoTheList)
{
    settle();
    retail.on("PUT", kCustomerAdminOneRoute, [](const RecordedRequest &, const RouteParams &p) {
        return FakeResponse::json(
            200, Json{{"data", customerAdminJson(p.value("id").toInt(), QStringLiteral("New"))}});
    });
    auto crud = container.notifier(customerCrudControllerProvider);

    CustomerWrite write;
    write.note = QStringLiteral("x");
    await(crud->updateCustomer(QStringLiteral("3"), write));
    EXPECT_EQ(state().total, 60) << "a listed customer is replaced in place";
    EXPECT_EQ(state().customers[2].firstName(), QStringLiteral("New"));

    await(crud->updateCustomer(QStringLiteral("99"), write));
    EXPECT_EQ(state().total, 61);
    EXPECT_EQ(ids().first(), QStringLiteral("99"));
    await(crud->updateCustomer(QStringLiteral("99"), write));
    EXPECT_EQ(state().total, 61);
    EXPECT_EQ(state().customers.size(), 26);

    retail.onJson("PUT", kCustomerAdminOneRoute, Json{{"message", "no"}}, 422);
    EXPECT_ANY_THROW(await(crud->updateCustomer(QStringLiteral("4"), write)));
    EXPECT_EQ(container.read(customerCrudControllerProvider).status, CustomerCrudStatus::error);
    EXPECT_EQ(state().customers.size(), 26);
}

TEST_F(CustomerListNotifierTest, ACustomerTakenInWhileAPageIsOnItsWayOutlivesItsAnswer)
{
    settle();
    slowPages = 2s;
    const int pages = retail.count("GET", kCustomerAdminListRoute);
    auto refreshing = list()->refresh();
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("GET", kCustomerAdminListRoute) == pages + 1; }));
    list()->upsert(CustomerModel::fromJson(customerAdminJson(99, QStringLiteral("Created"))));
    list()->upsert(CustomerModel::fromJson(customerAdminJson(3, QStringLiteral("Renamed"))));
    clock.advance(2s);
    await(std::move(refreshing));
    ASSERT_EQ(ids().mid(0, 4), (QStringList{"99", "1", "2", "3"}));
    EXPECT_EQ(state().customers[3].firstName(), QStringLiteral("Renamed"));
    EXPECT_EQ(state().total, 61);

    // A read begun after them is the server's word alone.
    slowPages = 0ms;
    await(list()->refresh());
    EXPECT_EQ(ids().first(), QStringLiteral("1"));
    EXPECT_EQ(state().customers[2].firstName(), QStringLiteral("Row3"));
    EXPECT_EQ(state().total, 60);
}

TEST_F(CustomerAdminPermissionsTest, PermissionEntriesReadThePermissionListAlone)
{
    struct Case {
        QStringList permissions;
        bool manage, power, limit;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{"customers:create"}, true, false, false},
        {{"customers:write"}, true, true, false},
        {{"customers:credit_limit"}, false, false, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.permissions.join(u',').toStdString());
        session->set(AuthState({.status = AuthStatus::staffLoggedIn,
                                .selectedStore = StoreModel({.id = "s1", .name = "Mart"}),
                                .selectedStoreBackend = StoreBackend::retail,
                                .permissions = row.permissions}));
        EXPECT_EQ(container.read(canManageCustomersProvider), row.manage);
        EXPECT_EQ(container.read(canWriteCustomerPowerFieldsProvider), row.power);
        EXPECT_EQ(container.read(canSetCustomerCreditLimitProvider), row.limit);
    }
}
