// The restaurant home's customer book offscreen over the demo bistro on loopback: the list
// beside the chosen customer from 900 px and one pane at a time below, a search on Enter, a
// thirty-order history counted whole and shown by twenty, points of 0 refused, and the shown
// customer's deletion leaving "Select a customer".

#include "features/restaurant/guests/ui/customers_screen.h"

#include "features/restaurant/guests/state/customers_provider.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/scoped_time_zone.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename D> D *shownDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class CustomersScreenTest : public SessionHolderFixture {
protected:
    CustomersScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantCustomerRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~CustomersScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open(int width)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new CustomersScreen(container, &window);
        column->addWidget(screen);
        window.resize(width, 720);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }
    CustomersState state() { return container.read(customersProvider); }

    QWidget window;
    CustomersScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(CustomersScreenTest, WideTheListStandsBesideAHistoryCountedWholeAndShownByTwenty)
{
    open(1100);
    EXPECT_EQ(screen->list()->model()->rowCount(), 12);
    EXPECT_TRUE(screen->detail()->isVisible());
    EXPECT_TRUE(shownTexts(screen).contains(u"Select a customer"_s));
    screen->chooseRow(0);
    settle();
    const QStringList texts = shownTexts(screen);
    EXPECT_TRUE(texts.contains(u"Recent Orders (30)"_s));
    EXPECT_EQ(screen->detail()->findChildren<QWidget *>(u"customerHistoryRow"_s).size(), 20 + 1)
        << "twenty orders and the one reservation";
    EXPECT_TRUE(texts.contains(u"Spent"_s));
    EXPECT_TRUE(texts.contains(u"187.50"_s));
    saveSnapshot(&window, u"restaurant_customers_wide"_s);

    screen->searchField()->setText(u"Lee"_s);
    drainEvents();
    EXPECT_EQ(screen->list()->model()->rowCount(), 12) << "typing alone does not search";
    QTest::keyClick(screen->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(restaurant.lastRequest().rawQuery, "search=Lee&per_page=100");
    EXPECT_EQ(screen->list()->model()->rowCount(), 1);
}

TEST_F(CustomersScreenTest, TheHistoryTellsItsTimesInLocalTime)
{
    // The server writes an order's moment in UTC and a booking's as the restaurant's wall clock.
    const ScopedTimeZone zone("Indian/Maldives");
    open(1100);
    screen->chooseRow(0);
    settle();
    const QStringList texts = shownTexts(screen);
    EXPECT_TRUE(texts.contains(u"completed • 11 Dec 2026, 00:30"_s))
        << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(texts.contains(u"confirmed • 20 Dec 2026, 20:00"_s))
        << texts.join(u" | "_s).toStdString();
    const QStringList raw = texts.filter(QRegularExpression(u"\\dT\\d"_s));
    EXPECT_TRUE(raw.isEmpty()) << "raw server times: " << raw.join(u" | "_s).toStdString();
}

TEST_F(CustomersScreenTest, NarrowOnePaneShowsAtATimeAndBackReturnsToTheList)
{
    open(700);
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_FALSE(screen->detail()->isVisible());
    screen->chooseRow(1);
    settle();
    EXPECT_TRUE(screen->showsDetailAlone());
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_TRUE(shownTexts(screen).contains(u"Customer details"_s));
    EXPECT_TRUE(shownTexts(screen).contains(u"VIP"_s));
    saveSnapshot(&window, u"restaurant_customers_narrow"_s);
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_FALSE(screen->showsDetailAlone());
}

TEST_F(CustomersScreenTest, PointsOfZeroAreRefusedAndDeletingTheShownCustomerClearsTheDetail)
{
    open(1100);
    screen->chooseRow(2);
    settle();
    ASSERT_NE(screen->action(u"Add Points"_s), nullptr);
    screen->action(u"Add Points"_s)->click();
    ASSERT_TRUE(waitUntil([] { return shownDialog<CustomerPointsDialog>() != nullptr; }));
    CustomerPointsDialog *points = shownDialog<CustomerPointsDialog>();
    points->pointsField()->setText(u"0"_s);
    points->confirmButton()->click();
    EXPECT_TRUE(points->isVisible());
    EXPECT_EQ(points->pointsProblem()->text(), u"Enter a valid amount"_s);
    points->pointsField()->setText(u"15"_s);
    points->confirmButton()->click();
    settle();
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/customers/rc-3/loyalty/add"_s).size(), 1);
    EXPECT_EQ(state().selected->points, 105 + 15);

    screen->action(u"Delete"_s)->click();
    ASSERT_TRUE(waitUntil([] { return shownDialog<ConfirmDialog>() != nullptr; }));
    shownDialog<ConfirmDialog>()->confirmButton()->click();
    settle();
    EXPECT_TRUE(shownTexts(screen).contains(u"Select a customer"_s));
    EXPECT_EQ(screen->list()->model()->rowCount(), 11);
}
