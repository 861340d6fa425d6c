// The restaurant's offline cash views over nothing but the real parts: the signed-in bistro
// staff session, the offline engine on a temporary database, the readiness notifier with the
// cash drawer holder, the bistro's demo routes on loopback and the real connectivity switch.
// With the drawer session closed, "Work offline" is refused with the drawer's sentence and the
// device stays online; a sale recorded in the journal reaches the panel, the banner and the
// account menu's line.

#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "features/restaurant/offline/ui/restaurant_offline_banner.h"
#include "features/restaurant/offline/ui/restaurant_offline_menu_status.h"
#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/theme_applier.h"
#include "ui_common/themed_widget_test.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RestaurantOfflineViewsLiveTest : public SessionHolderFixture {
protected:
    RestaurantOfflineViewsLiveTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        // The drawer session of the day is closed.
        restaurant.onJson("GET", u"/api/v1/cash-drawer/session"_s,
                          Json{{"data", {{"session", nullptr}, {"summary", Json::object()}}}});
    }
    ~RestaurantOfflineViewsLiveTest() override
    {
        delete m_window;
        m_readiness.close();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn()
    {
        start(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .user = UserModel({.id = "1001", .name = "Demo Owner"}),
             .selectedStore =
                 StoreModel({.id = "21", .name = "Kelvra Demo Bistro", .currency = "MVR"}),
             .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath Zahir"}),
             .selectedStoreBackend = StoreBackend::restaurant}));
        // Kept alive as the application root keeps it.
        m_readiness = container.listen(
            restaurantOfflineReadinessProvider,
            [](const RestaurantOfflineReadiness *, const RestaurantOfflineReadiness &) {});
        // Its first refresh is queued to run right after it was made.
        drainEvents();
        ASSERT_TRUE(waitUntil(
            [this] { return container.notifier(restaurantOfflineReadinessProvider)->isIdle(); }));
        drainEvents();
    }
    QWidget *window()
    {
        if (!m_window) {
            m_window = new QWidget;
            m_window->resize(1024, 768);
            m_window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window));
        }
        return m_window;
    }
    // A sale paid offline and not yet sent, as the engine records it.
    void recordPendingSale(const char *orderId, const char *number)
    {
        const std::shared_ptr<RestaurantOfflineSales> engine =
            container.read(restaurantOfflineSalesProvider);
        const Json record{{"order_id", orderId},
                          {"order_number", number},
                          {"status", "pending"},
                          {"staff_id", engine->staffScope().toStdString()},
                          {"created_at", "2026-03-01T10:00:00Z"},
                          {"message", nullptr}};
        await(database->cacheDao().set(engine->recordKey(QString::fromLatin1(orderId)),
                                       QString::fromUtf8(json::dump(record))));
        container.notifier(restaurantOfflineRevisionProvider)->bump();
        waitUntil([this] { return !container.read(restaurantOfflineJobsProvider).isLoading(); });
        drainEvents();
    }
    static RestaurantOfflineSalesPanel *openPanel()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *panel = qobject_cast<RestaurantOfflineSalesPanel *>(w);
                panel && panel->isVisible())
                return panel;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"offline_views.sqlite"_s));

private:
    QWidget *m_window = nullptr;
    Subscription m_readiness;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(RestaurantOfflineViewsLiveTest,
       AClosedDrawerRefusesWorkOfflineAndARecordedSaleShowsEverywhere)
{
    signIn();
    const QString closed = u"Open the assigned cash drawer session to enable offline cash."_s;
    ASSERT_EQ(container.read(restaurantOfflineReadinessProvider).message, closed);

    auto *banner = new RestaurantOfflineBanner(container, window());
    banner->resize(1024, 64);
    RestaurantOfflineSalesMenuStatus line(container);
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(line.subtitle(), "Offline not ready");

    startDetached(showRestaurantOfflineSalesPanel(window(), container), u"live panel"_s);
    ASSERT_TRUE(waitUntil([] { return openPanel() != nullptr; }));
    RestaurantOfflineSalesPanel *panel = openPanel();
    drainEvents();
    EXPECT_EQ(panel->readinessTitle()->text(), "Offline not ready");
    EXPECT_EQ(panel->readinessSubtitle()->text(), closed);
    ASSERT_TRUE(waitUntil([panel] { return panel->journalEmpty() != nullptr; }));

    QTest::mouseClick(panel->workOfflineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([panel] { return panel->tasks().isIdle(); }));
    drainEvents();
    EXPECT_EQ(panel->message()->text(), closed);
    EXPECT_TRUE(panel->message()->property("error").toBool());
    EXPECT_FALSE(container.read(forcedOfflineModeProvider)) << "the forced offline mode stays off";
    EXPECT_TRUE(container.read(isOnlineProvider));

    recordPendingSale("local-9", "R-9");
    EXPECT_EQ(panel->cardTitles(), QStringList{"R-9 - pending"});
    EXPECT_EQ(line.subtitle(), "1 offline sale");

    // Offline by the user's own switch: the banner tells it, with the sale waiting.
    sync_view::setForcedOffline(container, true);
    ASSERT_TRUE(waitUntil([this] { return !container.read(isOnlineProvider); }));
    drainEvents();
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), "Working offline - Offline cash unavailable - 1 sale awaiting sync");
    EXPECT_TRUE(panel->reconnectButton()->isVisible());
    EXPECT_FALSE(panel->refreshButton()->isEnabled());
    sync_view::setForcedOffline(container, false);
    panel->reject();
}
