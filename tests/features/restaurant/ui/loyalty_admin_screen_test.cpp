// The hub's restaurant loyalty page offscreen over the demo bistro on loopback: the tiers,
// rewards and figures in their tabs, and a tier created from its dialog listed after the reload.

#include "features/restaurant/guests/ui/loyalty_admin_screen.h"

#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class LoyaltyAdminScreenTest : public SessionHolderFixture {
protected:
    LoyaltyAdminScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantLoyaltyRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new LoyaltyAdminScreen(container, &window);
        column->addWidget(screen);
        window.resize(820, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    ~LoyaltyAdminScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }
    int tierCards() const
    {
        return int(screen->findChildren<QFrame *>(u"loyaltyTierCard"_s).size());
    }

    QWidget window;
    LoyaltyAdminScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(LoyaltyAdminScreenTest, TheTabsShowTheProgrammeAndANewTierIsListedAfterItsCreate)
{
    EXPECT_EQ(screen->tabs()->tabText(0), u"Tiers"_s);
    EXPECT_EQ(tierCards(), 3);
    EXPECT_TRUE(shownTexts(screen).contains(u"Threshold: 500 pts"_s));
    EXPECT_TRUE(shownTexts(screen).contains(u"1.5x"_s));
    saveSnapshot(&window, u"restaurant_loyalty"_s);

    screen->newTierButton()->click();
    LoyaltyAdminDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<LoyaltyAdminDialog *>(top); shown && shown->isVisible())
                dialog = shown;
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->field(1)->text(), u"0"_s);
    EXPECT_EQ(dialog->field(2)->text(), u"1"_s);
    dialog->field(0)->setText(u"Platinum"_s);
    dialog->field(1)->setText(u"5000"_s);
    dialog->createButton()->click();
    settle();
    EXPECT_EQ(tierCards(), 4);

    screen->tabs()->setCurrentIndex(2);
    drainEvents();
    EXPECT_TRUE(shownTexts(screen).contains(u"9345"_s));
    saveSnapshot(&window, u"restaurant_loyalty_stats"_s);
}
