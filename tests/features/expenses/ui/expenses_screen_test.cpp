// The bill list offscreen against the demo bills on loopback: the hub's first page reused, the
// filter pills combining status and payment in one reload each, the search sent once 350 ms
// after the last key (fake clock), the date range and its clear, the tiles of a void bill,
// paging near the end, and a failed first load against a refresh that keeps the bills shown.

#include "features/expenses/ui/expenses_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expenses_hub_screen.h"
#include "features/expenses/ui/expenses_list_view.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kExpensesScreenRoute = u"/api/v1/expenses"_s;

class ExpensesScreenTest : public SessionRestoreFixture {
protected:
    ExpensesScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token"_s, u"staff-token"_s);
        StaffModel staff({.id = "4", .name = "Aisha", .role = "owner"});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = "MVR"}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail}));
        container.overrideProvider(builtScreensProvider, [](Ref &) {
            return BuiltScreens(QSet<QString>{u"ExpensesHubScreen"_s, u"ExpensesScreen"_s});
        });
        registerDemoExpenseRoutes(retail);
        retail.onFilter(
            "GET", kExpensesScreenRoute,
            [this](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                if (listFails)
                    return FakeResponse::json(503, Json{{"message", "Server resting"}});
                return next();
            });
        router = makeAppRouter({}, {}, u"/backoffice/expenses"_s);
    }
    ~ExpensesScreenTest() override
    {
        screen.reset();
        hub.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void show()
    {
        screen = std::make_unique<ExpensesScreen>(container, *router);
        screen->resize(900, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            const ExpensesListState &state = container.read(expensesListProvider);
            return !state.isLoading && !state.isLoadingMore;
        }));
        drainEvents();
    }
    QPushButton *pill(const QString &label)
    {
        for (QPushButton *candidate : screen->filterPills()) {
            if (candidate->text() == label)
                return candidate;
        }
        ADD_FAILURE() << label.toStdString();
        return nullptr;
    }
    QStringList checkedPills()
    {
        QStringList labels;
        for (QPushButton *candidate : screen->filterPills()) {
            if (candidate->isChecked())
                labels << candidate->text();
        }
        return labels;
    }
    int listRequests() { return retail.count("GET", kExpensesScreenRoute); }
    QByteArray lastQuery() { return retail.requests("GET", kExpensesScreenRoute).last().rawQuery; }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<ExpensesHubScreen> hub;
    std::unique_ptr<ExpensesScreen> screen;
    bool listFails = false;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ExpensesScreenTest, TheHubsFirstPageServesTheListAndPillsCombineInOneReloadEach)
{
    hub = std::make_unique<ExpensesHubScreen>(container, *router);
    hub->show();
    settle();
    ASSERT_EQ(listRequests(), 1);
    EXPECT_EQ(lastQuery(), "per_page=25&page=1");
    show();
    EXPECT_EQ(listRequests(), 1) << "the list reuses the hub's page";
    EXPECT_EQ(screen->content(), ExpensesScreen::Content::list);
    EXPECT_EQ(checkedPills(), QStringList{u"All"_s});
    saveSnapshot(screen.get(), u"expenses_list"_s);

    struct Step {
        const char *pill;
        QByteArray query;
        QStringList checked;
    };
    const Step steps[] = {
        {"Unpaid", "payment_status=unpaid&per_page=25&page=1", {u"Unpaid"_s}},
        {"Approved",
         "status=approved&payment_status=unpaid&per_page=25&page=1",
         {u"Approved"_s, u"Unpaid"_s}},
        {"All", "per_page=25&page=1", {u"All"_s}},
        {"Drafts", "status=draft&per_page=25&page=1", {u"Drafts"_s}},
        {"Partial", "payment_status=partial&per_page=25&page=1", {u"Partial"_s}},
    };
    for (const Step &step : steps) {
        const int before = listRequests();
        pill(QString::fromLatin1(step.pill))->click();
        settle();
        EXPECT_EQ(listRequests(), before + 1) << step.pill;
        EXPECT_EQ(lastQuery(), step.query) << step.pill;
        EXPECT_EQ(checkedPills(), step.checked) << step.pill;
    }
    const int before = listRequests();
    pill(u"Partial"_s)->click();
    settle();
    EXPECT_EQ(listRequests(), before) << "the pill already chosen asks nothing";
    EXPECT_EQ(checkedPills(), QStringList{u"Partial"_s});
    saveSnapshot(screen.get(), u"expenses_list_partial"_s);
}

TEST_F(ExpensesScreenTest, TheSearchGoesOutOnce350MsAfterTheLastKey)
{
    show();
    const int before = listRequests();
    for (const char *key : {"R", "e", "f"}) {
        QTest::keyClicks(screen->searchField(), QString::fromLatin1(key));
        clock.advance(200ms);
        drainEvents();
    }
    EXPECT_EQ(listRequests(), before) << "still typing";
    EXPECT_TRUE(screen->clearSearchAction()->isVisible());
    clock.advance(150ms);
    settle();
    ASSERT_EQ(listRequests(), before + 1);
    EXPECT_EQ(lastQuery(), "search=Ref&per_page=25&page=1");

    screen->clearSearchAction()->trigger();
    EXPECT_FALSE(screen->clearSearchAction()->isVisible());
    clock.advance(349ms);
    drainEvents();
    EXPECT_EQ(listRequests(), before + 1);
    clock.advance(1ms);
    settle();
    EXPECT_EQ(lastQuery(), "per_page=25&page=1") << "the cleared search is unset";

    QTest::keyClicks(screen->searchField(), u"   "_s);
    clock.advance(350ms);
    settle();
    EXPECT_EQ(listRequests(), before + 2) << "blanks are no search: the filter is unchanged";
}

TEST_F(ExpensesScreenTest, ADateRangeIsSentAsDaysAndItsClearUnsetsBothInOneReload)
{
    show();
    EXPECT_EQ(screen->dateRangeChip()->text(), u"Date range"_s);
    EXPECT_FALSE(screen->clearDateRangeButton()->isVisible());
    screen->dateRangeChip()->click();
    DateRangeDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->findChild<DateRangeDialog *>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->startEdit()->minimumDate(), QDate(demoToday().year() - 5, 1, 1));
    EXPECT_EQ(dialog->endEdit()->maximumDate(), QDate(demoToday().year() + 1, 1, 1));
    dialog->startEdit()->setDate(QDate(2026, 11, 5));
    dialog->endEdit()->setDate(QDate(2026, 12, 3));
    const int before = listRequests();
    dialog->accept();
    settle();
    ASSERT_EQ(listRequests(), before + 1);
    EXPECT_EQ(lastQuery(), "from=2026-11-05&to=2026-12-03&per_page=25&page=1");
    EXPECT_EQ(screen->dateRangeChip()->text(), QString::fromUtf8("Nov 5 \u2013 Dec 3"));
    EXPECT_TRUE(screen->dateRangeChip()->isChecked());
    ASSERT_TRUE(screen->clearDateRangeButton()->isVisible());

    screen->clearDateRangeButton()->click();
    settle();
    EXPECT_EQ(listRequests(), before + 2);
    EXPECT_EQ(lastQuery(), "per_page=25&page=1");
    EXPECT_EQ(screen->dateRangeChip()->text(), u"Date range"_s);
}

TEST_F(ExpensesScreenTest, AVoidBillShowsNeitherPaymentNorBalanceAndATapOpensTheBill)
{
    show();
    pill(u"Void"_s)->click();
    settle();
    ASSERT_GT(screen->list()->tileCount(), 0);
    ExpenseListTile *tile = screen->list()->tileAt(0);
    ASSERT_TRUE(tile);
    const QStringList pills = tile->pillTexts();
    EXPECT_EQ(pills.value(0), u"Void"_s);
    for (const QString &text : pills) {
        EXPECT_FALSE(text.startsWith(u"Bal "_s)) << text.toStdString();
        EXPECT_NE(text, u"Unpaid"_s);
        EXPECT_NE(text, u"Partial"_s);
    }
    saveSnapshot(screen.get(), u"expenses_list_void"_s);
    const QString id = tile->billId();
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/expenses/"_s + id);
}

TEST_F(ExpensesScreenTest, ANarrowListWrapsATilesPillsInsteadOfCuttingThem)
{
    show();
    screen->resize(380, 700);
    drainEvents();
    ExpenseListTile *tile = screen->list()->tileAt(1);
    ASSERT_TRUE(tile);
    const QList<OrderPill *> pills = tile->pills();
    ASSERT_GE(pills.size(), 4);
    for (OrderPill *pill : pills) {
        const QRect shown(pill->mapTo(tile, QPoint(0, 0)), pill->size());
        EXPECT_LE(shown.right(), tile->width()) << pill->text().toStdString();
        EXPECT_GE(pill->width(), pill->sizeHint().width()) << pill->text().toStdString();
    }
    EXPECT_GT(pills.last()->mapTo(tile, QPoint(0, 0)).y(),
              pills.first()->mapTo(tile, QPoint(0, 0)).y())
        << "the pills took a second row";
    saveSnapshot(screen.get(), u"expenses_list_narrow"_s);
}

TEST_F(ExpensesScreenTest, ScrollingNearTheEndAsksTheNextPage)
{
    show();
    ASSERT_EQ(container.read(expensesListProvider).items.size(), 25);
    screen->list()->verticalScrollBar()->setValue(screen->list()->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(lastQuery(), "per_page=25&page=2");
    EXPECT_EQ(container.read(expensesListProvider).items.size(), 50);
}

TEST_F(ExpensesScreenTest, AFailedFirstLoadRetriesAndAFailedRefreshKeepsTheBills)
{
    listFails = true;
    show();
    EXPECT_EQ(screen->content(), ExpensesScreen::Content::error);
    EXPECT_FALSE(screen->errorLabel()->text().isEmpty());
    saveSnapshot(screen.get(), u"expenses_list_error"_s);
    listFails = false;
    screen->retryButton()->click();
    settle();
    EXPECT_EQ(screen->content(), ExpensesScreen::Content::list);

    listFails = true;
    const auto refreshing = container.notifier(expensesListProvider)->refresh();
    settle();
    EXPECT_TRUE(container.read(expensesListProvider).error);
    EXPECT_EQ(screen->content(), ExpensesScreen::Content::list) << "the bills stay shown";
    EXPECT_GT(screen->list()->tileCount(), 0);
}
