// The restaurant frame offscreen: the rail from 700 px, the title bar with the bottom bar and
// its "More" sheet below, what is selected where, and where badges are drawn.

#include "ui_common/themed_widget_test.h"

#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

RestaurantNavDestination restaurantNavTestDestination(const char *key, const char *label,
                                                      LineIcon icon, int badge = 0)
{
    return {QString::fromLatin1(key), QString::fromLatin1(label), icon, icon, badge};
}

// A table-service owner's full list: floor first, management last, guest requests waiting.
QList<RestaurantNavDestination> restaurantOwnerNavDestinations(int guestRequests = 3)
{
    return {
        restaurantNavTestDestination("floor", "Floor", LineIcon::restaurantTable),
        restaurantNavTestDestination("dashboard", "Dashboard", LineIcon::dashboard),
        restaurantNavTestDestination("orders", "Orders", LineIcon::longReceipt),
        restaurantNavTestDestination("guest_requests", "Guest Requests", LineIcon::bellActive,
                                     guestRequests),
        restaurantNavTestDestination("kds", "Kitchen", LineIcon::kitchen),
        restaurantNavTestDestination("cash", "Cash Drawer", LineIcon::pointOfSale),
        restaurantNavTestDestination("availability", "86 Board", LineIcon::blocked),
        restaurantNavTestDestination("time_clock", "Time Clock", LineIcon::punchClock),
        restaurantNavTestDestination("management", "Management", LineIcon::settings),
    };
}

QStringList restaurantNavButtonTexts(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (QAbstractButton *button : buttons)
        out << button->text();
    return out;
}

class RestaurantNavigationShellTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
    void TearDown() override
    {
        shell.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    RestaurantNavigationShell *show(int width, QList<RestaurantNavDestination> destinations,
                                    const QString &selectedKey)
    {
        auto *account = new QToolButton;
        account->setObjectName(QStringLiteral("accountMenuButton"));
        account->setText(QStringLiteral("A"));
        shell = std::make_unique<RestaurantNavigationShell>(account);
        present(std::move(destinations), selectedKey);
        auto *page = new QLabel(QStringLiteral("page"));
        page->setObjectName(QStringLiteral("currentPage"));
        page->setAlignment(Qt::AlignCenter);
        shell->setBody(page);
        shell->resize(width, 640);
        shell->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        drainEvents();
        return shell.get();
    }
    void present(QList<RestaurantNavDestination> destinations, const QString &selectedKey)
    {
        RestaurantNavigationInputs inputs;
        inputs.subtitle = QStringLiteral("Reef <b>Grill</b>");
        inputs.personName = QStringLiteral("Fathimath Zahir");
        inputs.destinations = std::move(destinations);
        inputs.selectedKey = selectedKey;
        inputs.onSelected = [this](const QString &key) { chosen << key; };
        shell->present(std::move(inputs));
    }
    QAbstractButton *railItem(const char *key) const
    {
        return shell->rail()->findChild<QAbstractButton *>(QStringLiteral("restaurant-nav-") +
                                                           QString::fromLatin1(key));
    }
    QStringList railItemNames() const
    {
        QStringList names;
        for (QAbstractButton *button : shell->rail()->findChildren<QAbstractButton *>()) {
            if (button->objectName().startsWith(QStringLiteral("restaurant-nav-")) &&
                button->isVisible())
                names << button->objectName();
        }
        return names;
    }
    QStringList visibleTexts(QWidget *root) const
    {
        QStringList out;
        for (QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisible())
                out << label->text();
        }
        return out;
    }
    BottomSheet *openSheet()
    {
        startDetached(shell->openMoreSheet(), QStringLiteral("test more sheet"));
        if (!waitUntil([&] { return shell->moreSheet() && shell->moreSheet()->isVisible(); }))
            return nullptr;
        drainEvents();
        return shell->moreSheet();
    }

    std::unique_ptr<RestaurantNavigationShell> shell;
    QStringList chosen;
};

} // namespace

TEST_F(RestaurantNavigationShellTest, SevenHundredPixelsShowTheRailAndOneLessTheBottomBar)
{
    show(700, restaurantOwnerNavDestinations(), QStringLiteral("orders"));
    ASSERT_TRUE(shell->isWide());
    EXPECT_TRUE(shell->rail()->isVisible());
    EXPECT_EQ(shell->bottomBar(), nullptr);
    EXPECT_EQ(shell->titleBar(), nullptr);
    EXPECT_FALSE(shell->isRailExpanded()) << "the rail starts collapsed";
    EXPECT_EQ(shell->rail()->width(), RestaurantNavigationShell::kCollapsedRailWidth);
    EXPECT_EQ(
        railItemNames(),
        QStringList({"restaurant-nav-floor", "restaurant-nav-dashboard", "restaurant-nav-orders",
                     "restaurant-nav-guest_requests", "restaurant-nav-kds", "restaurant-nav-cash",
                     "restaurant-nav-availability", "restaurant-nav-time_clock",
                     "restaurant-nav-management"}));
    QAbstractButton *orders = railItem("orders");
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(orders->isChecked()) << "the selected state is the button's";
    EXPECT_NE(orders->findChild<QWidget *>(QStringLiteral("restaurant-nav-indicator-orders")),
              nullptr);
    EXPECT_EQ(shell->rail()
                  ->findChildren<QWidget *>(QRegularExpression("^restaurant-nav-indicator-"))
                  .size(),
              1);
    EXPECT_EQ(orders->toolTip(), QStringLiteral("Orders")) << "collapsed, the label is the tooltip";
    EXPECT_EQ(railItem("guest_requests")->property("badge").toInt(), 3);
    EXPECT_TRUE(visibleTexts(shell->rail()).filter(QStringLiteral("SERVICE")).isEmpty())
        << "section labels are for the expanded rail";
    EXPECT_EQ(shell->accountMenu()->parentWidget()->window(), shell.get());
    EXPECT_TRUE(shell->accountMenu()->isVisible());
    saveSnapshot(shell.get(), QStringLiteral("restaurant_shell_rail_collapsed"));

    QTest::mouseClick(railItem("kds"), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList({"kds"}));
    EXPECT_TRUE(railItem("orders")->isChecked()) << "the owner decides what is current";

    shell->resize(699, 640);
    ASSERT_TRUE(waitUntil([&] { return !shell->isWide(); }));
    EXPECT_FALSE(shell->rail()->isVisible());
    ASSERT_NE(shell->bottomBar(), nullptr);
    EXPECT_EQ(restaurantNavButtonTexts(shell->bottomBar()->items()),
              QStringList({"Floor", "Dashboard", "Orders", "Guest Requests", "More"}));
    EXPECT_EQ(shell->bottomBar()->selectedIndex(), 2);
    EXPECT_FALSE(shell->bottomBar()->isMoreSelected());
    EXPECT_EQ(shell->titleLabel()->text(), QStringLiteral("Orders"));
    EXPECT_TRUE(shell->accountMenu()->isVisible()) << "the account menu moves to the title bar";
    EXPECT_EQ(shell->accountMenu()->parentWidget(), shell->titleBar());
    EXPECT_NE(shell->findChild<QLabel *>(QStringLiteral("currentPage")), nullptr);
    EXPECT_TRUE(shell->body()->isVisible());
    saveSnapshot(shell.get(), QStringLiteral("restaurant_shell_narrow"));

    QTest::mouseClick(shell->bottomBar()->items()[1], Qt::LeftButton);
    EXPECT_EQ(chosen.last(), QStringLiteral("dashboard"));
}

TEST_F(RestaurantNavigationShellTest, BottomItemsNeverShowBadgesWhileTheRailAndSheetDo)
{
    show(480, restaurantOwnerNavDestinations(5), QStringLiteral("floor"));
    ASSERT_NE(shell->bottomBar(), nullptr);
    ASSERT_EQ(shell->bottomBarDestinations().size(), 4);
    for (const AdaptiveBottomNavDestination &item : shell->bottomBarDestinations())
        EXPECT_EQ(item.badgeCount, 0) << item.label.toStdString();
    ASSERT_NE(shell->guestRequestButton(), nullptr);
    EXPECT_EQ(shell->guestRequestButton()->toolTip(), QStringLiteral("Guest requests"));
    EXPECT_EQ(shell->guestRequestButton()->property("badge").toInt(), 5);
    ASSERT_NE(shell->timeClockButton(), nullptr);
    EXPECT_EQ(shell->timeClockButton()->toolTip(), QStringLiteral("Time Clock"));
    QTest::mouseClick(shell->timeClockButton(), Qt::LeftButton);
    QTest::mouseClick(shell->guestRequestButton(), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList({"time_clock", "guest_requests"}));

    // A badge further down the list shows in the sheet.
    QList<RestaurantNavDestination> late = restaurantOwnerNavDestinations(0);
    late[6].badge = 2; // "86 Board"
    present(late, QStringLiteral("floor"));
    EXPECT_EQ(shell->guestRequestButton(), nullptr) << "no requests, no button";
    BottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    auto *board =
        sheet->findChild<QAbstractButton *>(QStringLiteral("restaurant-more-availability"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->property("badge").toInt(), 2);
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !shell->moreSheet(); }));
    EXPECT_EQ(chosen, QStringList({"time_clock", "guest_requests"})) << "dismissing yields nothing";

    // Without time clock and guest requests the title bar has only the account menu.
    present({restaurantNavTestDestination("floor", "Floor", LineIcon::restaurantTable),
             restaurantNavTestDestination("orders", "Orders", LineIcon::longReceipt)},
            QStringLiteral("orders"));
    EXPECT_EQ(shell->timeClockButton(), nullptr);
    EXPECT_EQ(shell->guestRequestButton(), nullptr);
    EXPECT_EQ(restaurantNavButtonTexts(shell->bottomBar()->items()),
              QStringList({"Floor", "Orders", "More"}))
        << "with four or fewer the bar still ends with More";
    sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(
        sheet->findChildren<QAbstractButton *>(QRegularExpression("^restaurant-more-")).isEmpty());
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !shell->moreSheet(); }));
}

TEST_F(RestaurantNavigationShellTest, AFifthPlaceKeySelectsMoreAndTheSheetMarksIt)
{
    show(480, restaurantOwnerNavDestinations(), QStringLiteral("cash"));
    ASSERT_NE(shell->bottomBar(), nullptr);
    EXPECT_EQ(shell->bottomBar()->selectedIndex(), -1);
    EXPECT_TRUE(shell->bottomBar()->isMoreSelected());
    EXPECT_EQ(shell->titleLabel()->text(), QStringLiteral("Cash Drawer"));

    BottomSheet *sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    QStringList entries;
    for (QAbstractButton *entry :
         sheet->findChildren<QAbstractButton *>(QRegularExpression("^restaurant-more-")))
        entries << entry->objectName() + (entry->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(entries, QStringList({"restaurant-more-kds", "restaurant-more-cash*",
                                    "restaurant-more-availability", "restaurant-more-time_clock",
                                    "restaurant-more-management"}));
    const int windowHeight = shell->window()->height();
    EXPECT_NEAR(sheet->panel()->height(), windowHeight * 0.7, windowHeight * 0.05);
    saveOverHost(shell.get(), sheet, QStringLiteral("restaurant_shell_more_sheet"));
    QTest::mouseClick(
        sheet->findChild<QAbstractButton *>(QStringLiteral("restaurant-more-management")),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList({"management"}));

    // A key no destination has: nothing selected, More neither, the first one titles.
    present(restaurantOwnerNavDestinations(), QStringLiteral("reservations"));
    EXPECT_EQ(shell->selectedIndex(), -1);
    EXPECT_EQ(shell->bottomBar()->selectedIndex(), -1);
    EXPECT_FALSE(shell->bottomBar()->isMoreSelected());
    EXPECT_EQ(shell->titleLabel()->text(), QStringLiteral("Floor"));
    shell->resize(1024, 640);
    ASSERT_TRUE(waitUntil([&] { return shell->isWide(); }));
    for (QAbstractButton *button : shell->rail()->findChildren<QAbstractButton *>()) {
        if (button->objectName().startsWith(QStringLiteral("restaurant-nav-"))) {
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
        }
    }
}

TEST_F(RestaurantNavigationShellTest, TheExpandedRailNamesItsSectionsAndOutlivesANarrowWindow)
{
    show(1024, restaurantOwnerNavDestinations(), QStringLiteral("floor"));
    auto *logo = shell->rail()->findChild<QToolButton *>(QStringLiteral("restaurantNavLogo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->toolTip(), QStringLiteral("Expand menu"));
    QTest::mouseClick(logo, Qt::LeftButton);
    ASSERT_TRUE(shell->isRailExpanded());
    ASSERT_TRUE(waitUntil(
        [&] { return shell->rail()->width() == RestaurantNavigationShell::kExpandedRailWidth; },
        std::chrono::seconds(2)));
    drainEvents();
    const QStringList texts = visibleTexts(shell->rail());
    EXPECT_TRUE(texts.contains(QStringLiteral("SERVICE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("MANAGE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kelvra POS")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Reef <b>Grill</b>")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Fathimath Zahir")));
    EXPECT_EQ(railItem("floor")->toolTip(), QString()) << "expanded, no tooltip";
    auto *newLogo = shell->rail()->findChild<QToolButton *>(QStringLiteral("restaurantNavLogo"));
    ASSERT_NE(newLogo, nullptr);
    EXPECT_EQ(newLogo->toolTip(), QStringLiteral("Restaurant navigation"));
    saveSnapshot(shell.get(), QStringLiteral("restaurant_shell_rail_expanded"));

    shell->resize(600, 640);
    ASSERT_TRUE(waitUntil([&] { return !shell->isWide(); }));
    shell->resize(1024, 640);
    ASSERT_TRUE(waitUntil([&] { return shell->isWide(); }));
    EXPECT_TRUE(shell->isRailExpanded()) << "the rail comes back as it was";

    // Without "floor" and "management", no section label stands anywhere.
    present({restaurantNavTestDestination("orders", "Orders", LineIcon::longReceipt),
             restaurantNavTestDestination("kds", "Kitchen", LineIcon::kitchen)},
            QStringLiteral("orders"));
    drainEvents();
    EXPECT_FALSE(visibleTexts(shell->rail()).contains(QStringLiteral("SERVICE")));
    EXPECT_FALSE(visibleTexts(shell->rail()).contains(QStringLiteral("MANAGE")));

    auto *collapse =
        shell->rail()->findChild<QToolButton *>(QStringLiteral("restaurantNavCollapse"));
    ASSERT_NE(collapse, nullptr);
    EXPECT_EQ(collapse->toolTip(), QStringLiteral("Collapse menu"));
    QTest::mouseClick(collapse, Qt::LeftButton);
    EXPECT_FALSE(shell->isRailExpanded());
    ASSERT_TRUE(waitUntil(
        [&] { return shell->rail()->width() == RestaurantNavigationShell::kCollapsedRailWidth; },
        std::chrono::seconds(2)));
}

// The rail's longest labels stand whole, wrapped under the icon when collapsed.
TEST_F(RestaurantNavigationShellTest, EveryRailLabelFitsItsItemWholeAtTheSmallestAndALargeWidth)
{
    QList<RestaurantNavDestination> destinations = restaurantOwnerNavDestinations();
    destinations.insert(
        3, restaurantNavTestDestination("transactions", "Transactions", LineIcon::longReceipt));
    const struct {
        int width;
        const char *selected;
        const char *snapshot;
    } cases[] = {
        {RestaurantNavigationShell::kWideBreakpoint, "cash",
         "restaurant_shell_rail_labels_smallest"},
        {1600, "management", "restaurant_shell_rail_labels_large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        show(c.width, destinations, QString::fromLatin1(c.selected));
        ASSERT_TRUE(shell->isWide());
        for (const RestaurantNavDestination &d : destinations) {
            QAbstractButton *item = railItem(d.key.toLatin1().constData());
            ASSERT_NE(item, nullptr) << d.key.toStdString();
            const QStringList lines = item->property("labelLines").toStringList();
            const int width = item->property("labelWidth").toInt();
            EXPECT_EQ(lines.join(QLatin1Char(' ')), d.label);
            EXPECT_LE(lines.size(), 2) << d.label.toStdString();
            for (const QString &line : lines)
                EXPECT_LE(item->fontMetrics().horizontalAdvance(line), width)
                    << d.label.toStdString() << ": " << line.toStdString();
        }
        saveSnapshot(shell.get(), QString::fromLatin1(c.snapshot));
    }
}
