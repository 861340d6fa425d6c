// The management hub offscreen with stand-in pages: the two tab bars from 900 px, the picker
// row and chooser below, the page remembered per group across layouts, and a page made afresh
// only when the page changes.

#include "ui_common/themed_widget_test.h"

#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/router/built_screens.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QStringList managementTabTexts(const QTabBar *bar)
{
    QStringList out;
    for (int i = 0; i < bar->count(); ++i)
        out << bar->tabText(i);
    return out;
}

class RestaurantManagementScreenTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
    }
    void TearDown() override
    {
        hub.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    RestaurantManagementScreen *show(int width)
    {
        hub = std::make_unique<RestaurantManagementScreen>(
            builtRestaurantManagementGroups(BuiltScreens::everything()),
            [this](const QString &pageId) -> QWidget * {
                built << pageId;
                auto *page = new QLabel(QStringLiteral("Stand-in page ") + pageId);
                page->setAlignment(Qt::AlignCenter);
                return page;
            });
        hub->resize(width, 640);
        hub->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(hub.get()));
        drainEvents();
        return hub.get();
    }
    void resizeTo(int width)
    {
        hub->resize(width, 640);
        ASSERT_TRUE(waitUntil([&] { return hub->isWide() == (width >= 900); }));
        drainEvents();
    }
    BottomSheet *openChooser()
    {
        QTest::mouseClick(hub->pickerRow(), Qt::LeftButton);
        if (!waitUntil([&] { return hub->chooser() && hub->chooser()->isVisible(); }))
            return nullptr;
        drainEvents();
        return hub->chooser();
    }
    QString pageShown() const
    {
        auto *label = hub->currentPage() ? hub->currentPage()->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }

    std::unique_ptr<RestaurantManagementScreen> hub;
    QStringList built;
};

} // namespace

TEST_F(RestaurantManagementScreenTest, WideShowsTheGroupTabsAndEachGroupKeepsItsPage)
{
    show(900);
    ASSERT_TRUE(hub->isWide()) << "exactly 900 pixels gives the tabs";
    ASSERT_NE(hub->groupTabs(), nullptr);
    EXPECT_EQ(managementTabTexts(hub->groupTabs()),
              QStringList({"Menu", "Service", "Inventory", "Team", "Insights", "Settings"}));
    ASSERT_NE(hub->pageTabs(), nullptr);
    EXPECT_EQ(hub->pageTabs()->objectName(), QStringLiteral("management-group-0"));
    EXPECT_EQ(managementTabTexts(hub->pageTabs()), QStringList({"Menu Items", "Modifier Groups"}));
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("menu"));
    EXPECT_EQ(hub->currentPage()->objectName(), QStringLiteral("menu"));
    EXPECT_EQ(pageShown(), QStringLiteral("Stand-in page menu"));

    // Team: its fifth page; then Settings, never visited, opens on its first.
    hub->groupTabs()->tabBarClicked(3);
    ASSERT_EQ(hub->pageTabs()->objectName(), QStringLiteral("management-group-3"));
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("staff"));
    hub->pageTabs()->setCurrentIndex(4);
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("time_clock"));
    EXPECT_EQ(pageShown(), QStringLiteral("Stand-in page time_clock"));
    saveSnapshot(hub.get(), QStringLiteral("restaurant_shell_management_wide"));
    hub->groupTabs()->tabBarClicked(5);
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("settings"));
    EXPECT_EQ(hub->pageTabs()->currentIndex(), 0);
    // A label with "&" reads as written ("Printers & Print Activity"), never as a mnemonic.
    const QStringList settingsTabs = managementTabTexts(hub->pageTabs());
    EXPECT_TRUE(settingsTabs.contains(QStringLiteral("Printers && Print Activity")))
        << settingsTabs.join(u", ").toStdString();
    for (const QString &text : settingsTabs + managementTabTexts(hub->groupTabs()))
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
    hub->groupTabs()->tabBarClicked(3);
    EXPECT_EQ(hub->pageTabs()->currentIndex(), 4) << "the group opens on its last page";
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("time_clock"));

    // Across a narrow window and back, the choice stays; the page is not made again.
    QPointer<QWidget> page = hub->currentPage();
    const qsizetype madeBefore = built.size();
    resizeTo(899);
    ASSERT_NE(hub->pickerRow(), nullptr);
    EXPECT_EQ(hub->groupTabs(), nullptr);
    EXPECT_EQ(hub->pickerRow()->text(), QStringLiteral("Attendance"));
    saveSnapshot(hub.get(), QStringLiteral("restaurant_shell_management_narrow"));
    resizeTo(1200);
    EXPECT_EQ(hub->groupTabs()->currentIndex(), 3);
    EXPECT_EQ(hub->pageTabs()->currentIndex(), 4);
    EXPECT_EQ(hub->currentPage(), page.data()) << "a resize keeps the page and its state";
    EXPECT_EQ(built.size(), madeBefore);
}

TEST_F(RestaurantManagementScreenTest, TheChooserSwitchesGroupAndPageAndDismissingChangesNothing)
{
    show(600);
    ASSERT_FALSE(hub->isWide());
    ASSERT_NE(hub->pickerRow(), nullptr);
    EXPECT_EQ(hub->pickerRow()->text(), QStringLiteral("Menu Items"));

    BottomSheet *sheet = openChooser();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->findChild<QLabel *>(QStringLiteral("managementChooserHeading")), nullptr);
    auto *current = sheet->findChild<QAbstractButton *>(QStringLiteral("management-entry-menu"));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isChecked());
    EXPECT_EQ(
        sheet->findChildren<QAbstractButton *>(QRegularExpression("^management-entry-")).size(),
        22);
    saveOverHost(hub.get(), sheet, QStringLiteral("restaurant_shell_management_chooser"));

    // Dismissed: nothing changes.
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !hub->chooser(); }));
    EXPECT_EQ(hub->currentPageId(), QStringLiteral("menu"));

    // The page already current: its state stays.
    QPointer<QWidget> menuPage = hub->currentPage();
    sheet = openChooser();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("management-entry-menu")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !hub->chooser(); }));
    drainEvents();
    EXPECT_EQ(hub->currentPage(), menuPage.data());
    EXPECT_TRUE(menuPage);

    // Another group's page: the group follows; a wide window then shows both tabs on it.
    sheet = openChooser();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(
        sheet->findChild<QAbstractButton *>(QStringLiteral("management-entry-waste_reduction")),
        Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return hub->currentPageId() == QStringLiteral("waste_reduction"); }));
    drainEvents();
    EXPECT_EQ(hub->selectedGroup(), 2);
    EXPECT_FALSE(menuPage) << "a page change discards the old page";
    EXPECT_EQ(pageShown(), QStringLiteral("Stand-in page waste_reduction"));
    EXPECT_EQ(hub->pickerRow()->text(), QStringLiteral("Waste Reduction"));
    EXPECT_EQ(hub->rememberedPage(0), 0);
    resizeTo(900);
    EXPECT_EQ(hub->groupTabs()->currentIndex(), 2);
    EXPECT_EQ(hub->pageTabs()->objectName(), QStringLiteral("management-group-2"));
    EXPECT_EQ(hub->pageTabs()->currentIndex(), 2);
}

TEST_F(RestaurantManagementScreenTest, OnlyBuiltPagesAndGroupsAreOffered)
{
    const QList<RestaurantManagementGroup> groups = builtRestaurantManagementGroups(
        BuiltScreens({QStringLiteral("RestaurantSettingsScreen"), QStringLiteral("TipsScreen")}));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].label, QStringLiteral("Team"));
    EXPECT_EQ(groups[0].pages.size(), 1);
    EXPECT_EQ(groups[1].label, QStringLiteral("Settings"));
    EXPECT_TRUE(builtRestaurantManagementGroups(BuiltScreens(QSet<QString>())).isEmpty());

    RestaurantManagementScreen screen(groups, [](const QString &) { return nullptr; });
    screen.resize(1000, 600);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(managementTabTexts(screen.groupTabs()), QStringList({"Team", "Settings"}));
    EXPECT_EQ(screen.currentPageId(), QStringLiteral("tips"));
    EXPECT_EQ(screen.currentPage()->objectName(), QStringLiteral("tips"));
}
