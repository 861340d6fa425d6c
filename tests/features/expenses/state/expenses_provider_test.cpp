// The bill list over the real repository on loopback: pages of 25 appended while the meta says
// more, a failed page asked again with its error kept, equal filters sending nothing, a late
// page of an older filter dropped (fake clock delays), the setting lists' setters, and the
// quick figures over the bills loaded (store currency only, this month only, void and unknown
// statuses counted nowhere they do not belong).

#include "features/expenses/state/expenses_provider.h"

#include "data/api/endpoints/expenses_api.h"
#include "data/repositories/expenses_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/entries/expenses_repository_provider.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kExpensesRoute = u"/api/v1/expenses"_s;

// Page `page` of `total` bills, 25 a page, ids "<prefix>1".. in order.
Json expensesPage(int page, int total, const QString &prefix)
{
    Json rows = Json::array();
    for (int n = (page - 1) * 25 + 1; n <= std::min(total, page * 25); ++n)
        rows.push_back(Json{{"id", (prefix + QString::number(n)).toStdString()},
                            {"status", "draft"},
                            {"total", 10}});
    return Json{{"data", rows},
                {"meta", {{"current_page", page}, {"last_page", (total + 24) / 25}}}};
}

class ExpensesListTest : public RetailClientFixture {
protected:
    ExpensesListTest()
    {
        auto repository =
            std::make_shared<ExpensesRepository>(std::make_shared<ExpensesApi>(client));
        container.overrideProvider(expensesRepositoryProvider,
                                   [repository](Ref &) { return repository; });
        backend.on(
            "GET", kExpensesRoute, [this](const RecordedRequest &request, const RouteParams &) {
                const int page = request.queryValue(u"page"_s).toInt();
                if (page == failingPage)
                    return FakeResponse::json(503, Json{{"message", "Busy"}});
                const QString prefix = request.hasQueryItem(u"status"_s) ? u"s"_s : u"e"_s;
                FakeResponse answer = FakeResponse::json(200, expensesPage(page, total, prefix));
                return page == slowPage ? answer.withDelay(5s) : answer;
            });
    }

    void watch()
    {
        watching = container.listen(expensesListProvider, [](const auto *, const auto &) {});
    }
    std::shared_ptr<ExpensesListNotifier> list()
    {
        return container.notifier(expensesListProvider);
    }
    ExpensesListState state() { return container.read(expensesListProvider); }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return list()->tasks().isIdle() && !state().isLoading && !state().isLoadingMore;
        }));
    }
    int pagesAsked() { return backend.count("GET", kExpensesRoute); }
    QStringList ids()
    {
        QStringList out;
        for (const ExpenseModel &bill : state().items)
            out << bill.id();
        return out;
    }

    ProviderContainer container;
    int total = 60;
    int failingPage = 0;
    int slowPage = 0;
    Subscription watching;
};

} // namespace

TEST_F(ExpensesListTest, PagesAppendUntilTheLastAndEqualFiltersSendNothing)
{
    watch();
    settle();
    EXPECT_EQ(pagesAsked(), 1);
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=1");
    list()->setFilter(ExpensesFilter{});
    settle();
    EXPECT_EQ(pagesAsked(), 1) << "an equal filter changes nothing";

    await(list()->loadMore());
    await(list()->loadMore());
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=3");
    EXPECT_EQ(state().items.size(), 60);
    EXPECT_EQ(state().page, 3);
    EXPECT_FALSE(state().hasMore);
    await(list()->loadMore());
    EXPECT_EQ(pagesAsked(), 3) << "no page after the last";
}

TEST_F(ExpensesListTest, AFailedPageIsAskedAgainAndItsErrorStaysUntilARefresh)
{
    watch();
    settle();
    failingPage = 2;
    await(list()->loadMore());
    EXPECT_EQ(state().page, 1);
    EXPECT_TRUE(state().hasMore);
    ASSERT_TRUE(state().error);
    EXPECT_EQ(state().items.size(), 25) << "the rows shown stay";
    failingPage = 0;
    await(list()->loadMore());
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=2") << "the same page again";
    EXPECT_EQ(state().page, 2);
    EXPECT_TRUE(state().error) << "kept until a refresh";
    await(list()->refresh());
    EXPECT_FALSE(state().error);
    EXPECT_EQ(state().items.size(), 25);
}

TEST_F(ExpensesListTest, ARefreshWhileAFurtherPageLoadsDropsThatPage)
{
    watch();
    settle();
    slowPage = 2;
    auto more = list()->loadMore();
    ASSERT_TRUE(waitUntil([&] { return pagesAsked() == 2; }));

    ExpensesFilter approved;
    approved.status = ExpenseStatus::approved;
    list()->setFilter(approved);
    ASSERT_TRUE(waitUntil([&] { return ids().value(0) == "s1" && !state().isLoading; }));
    EXPECT_FALSE(state().isLoadingMore) << "the overtaken page no longer shows as loading";
    clock.advance(5s);
    await(std::move(more));
    settle();
    EXPECT_EQ(state().items.size(), 25) << "the old filter's page 2 is not appended";
    EXPECT_EQ(state().page, 1);
    EXPECT_EQ(ids().back(), "s25");
}

TEST_F(ExpensesListTest, FilterCopiesReplaceClearOrKeepEachField)
{
    ExpensesFilter filter;
    filter.status = ExpenseStatus::draft;
    filter.search = u"EXP"_s;
    ExpensesFilter::Changes unpaid;
    unpaid.clearStatus = true;
    unpaid.paymentStatus = ExpensePaymentStatus::unpaid;
    const ExpensesFilter next = filter.copyWith(unpaid);
    EXPECT_FALSE(next.status);
    EXPECT_EQ(next.paymentStatus, ExpensePaymentStatus::unpaid);
    EXPECT_EQ(next.search, u"EXP"_s) << "a field not named stays";
    ExpensesFilter::Changes approved;
    approved.status = ExpenseStatus::approved;
    EXPECT_EQ(next.copyWith(approved).paymentStatus, ExpensePaymentStatus::unpaid);
}

TEST_F(ExpensesListTest, SettingListsRefreshOnEverySetter)
{
    backend.onJson("GET", u"/api/v1/vendors"_s, Json{{"data", {{{"id", "v1"}, {"name", "A"}}}}});
    Subscription vendors = container.listen(vendorsListProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return !container.read(vendorsListProvider).isLoading; }));
    EXPECT_EQ(container.read(vendorsListProvider).items.size(), 1);
    auto notifier = container.notifier(vendorsListProvider);
    notifier->setSearch(u""_s);
    ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=200&page=1") << "empty search is none";
    notifier->setSearch(u"  "_s);
    ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    EXPECT_EQ(backend.lastRequest().rawQuery, "search=%20%20&per_page=200&page=1");
    notifier->setActiveOnly(true);
    ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    EXPECT_EQ(backend.lastRequest().rawQuery, "search=%20%20&active_only=1&per_page=200&page=1");

    backend.onJson("GET", u"/api/v1/vendors"_s, Json{{"message", "Down"}}, 500);
    await(notifier->refresh());
    EXPECT_TRUE(container.read(vendorsListProvider).error);
    EXPECT_EQ(container.read(vendorsListProvider).items.size(), 1) << "items stay on a failure";
}

TEST(ExpensesQuickStatsTest, FiguresCoverStoreMoneyThisMonthAndKnownStatuses)
{
    const QDateTime now(QDate(2024, 3, 15), QTime(10, 0));
    auto bill = [](Json fields) { return ExpenseModel::fromJson(fields); };
    struct Case {
        const char *what;
        Json bill;
        ExpensesQuickStats expected;
    };
    const Money none = Money::fromCents(0, u"MVR"_s);
    auto mvr = [](qint64 cents) { return Money::fromCents(cents, u"MVR"_s); };
    const Case cases[] = {
        {"unpaid draft dated today",
         {{"status", "draft"},
          {"expense_date", "2024-03-15"},
          {"total", 50},
          {"balance_due", 50},
          {"currency_code", "MVR"}},
         {mvr(5000), 1, 0, 0, 1, mvr(5000)}},
        {"no code counts as the store's",
         {{"status", "pending_approval"},
          {"expense_date", "2024-03-01"},
          {"total", 20},
          {"balance_due", 20}},
         {mvr(2000), 1, 0, 1, 0, mvr(2000)}},
        {"another currency is counted, not added",
         {{"status", "approved"},
          {"expense_date", "2024-03-02"},
          {"total", 30},
          {"balance_due", 30},
          {"currency_code", "EUR"}},
         {none, 1, 0, 0, 0, none}},
        {"dated next month is not this month",
         {{"status", "paid"},
          {"payment_status", "paid"},
          {"expense_date", "2024-04-02"},
          {"total", 30}},
         {none, 0, 0, 0, 0, none}},
        {"paid last month adds nothing",
         {{"status", "paid"},
          {"payment_status", "paid"},
          {"expense_date", "2024-02-10"},
          {"total", 30}},
         {none, 0, 0, 0, 0, none}},
        {"void adds nothing, even unpaid and past due",
         {{"status", "void"},
          {"expense_date", "2024-03-02"},
          {"due_date", "2024-03-03"},
          {"total", 30},
          {"balance_due", 30}},
         {none, 0, 0, 0, 0, none}},
        {"an unknown status is no draft",
         {{"status", "voided"}, {"expense_date", "2024-03-02"}, {"total", 30}, {"balance_due", 30}},
         {mvr(3000), 1, 0, 0, 0, mvr(3000)}},
        {"overdue",
         {{"status", "approved"}, {"due_date", "2024-03-14"}, {"balance_due", 5}},
         {mvr(500), 1, 1, 0, 0, none}},
        {"due today is not yet overdue",
         {{"status", "approved"}, {"due_date", "2024-03-15"}, {"balance_due", 5}},
         {mvr(500), 1, 0, 0, 0, none}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(computeExpensesQuickStats(PagedRows<ExpenseModel>({bill(c.bill)}), now, u"MVR"_s),
                  c.expected)
            << c.what;
    const ExpensesQuickStats empty = computeExpensesQuickStats({}, now, u"USD"_s);
    EXPECT_EQ(empty.unpaidTotal, Money::fromCents(0, u"USD"_s));
    EXPECT_EQ(empty.unpaidCount + empty.draftCount + empty.overdueCount, 0);
}
