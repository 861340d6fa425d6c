// The restaurant's offline cash views off screen, over the real connectivity service and
// forced offline switch with the readiness and the journal set by the test: the banner (only
// offline, its colours, counts and two-line cut), the panel (readiness, explanation, message,
// actions and their enabled rules, the journal's states and a safe retry), the account menu's
// line, and one offline bar in a restaurant store.

#include "features/restaurant/ui/restaurant_offline_views_fixture.h"

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/offline/ui/restaurant_offline_banner.h"
#include "features/restaurant/offline/ui/restaurant_offline_menu_status.h"
#include "features/restaurant/offline/ui/restaurant_offline_sales_panel.h"
#include "features/restaurant/shell/ui/restaurant_home_page.h"
#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"
#include "features/restaurant/shell/ui/restaurant_pos_screen.h"
#include "features/shell/ui/account_menu_button.h"
#include "support/cut_texts.h"
#include "support/rendered_contrast.h"
#include "support/widget_snapshot.h"
#include "ui_common/fitted_text.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/shell/account_menu.h"
#include "ui_common/shell/offline_mode_banner.h"

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidgetAction>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kOfflineDrawerClosed =
    u"Open the assigned cash drawer session to enable offline cash."_s;

class RestaurantOfflineViewsTest : public RestaurantOfflineViewsFixture {
protected:
    void TearDown() override
    {
        delete panel();
        home.reset();
        host.reset();
        settle();
        RestaurantOfflineViewsFixture::TearDown();
    }

    // The banner alone, full width in a window of `width`.
    RestaurantOfflineBanner *showBanner(int width)
    {
        host = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(host.get());
        column->setContentsMargins(0, 0, 0, 0);
        auto *banner = new RestaurantOfflineBanner(container, host.get());
        column->addWidget(banner);
        column->addStretch(1);
        host->resize(width, 200);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        drainEvents();
        return banner;
    }
    RestaurantOfflineSalesPanel *panel() const { return findDialog<RestaurantOfflineSalesPanel>(); }
    // The panel opened over a window of `size`, as the banner's "Details" opens it.
    RestaurantOfflineSalesPanel *openPanel(QSize size = {1280, 720})
    {
        window.resize(size);
        drainEvents();
        startDetached(showRestaurantOfflineSalesPanel(&window, container), u"test panel"_s);
        EXPECT_TRUE(waitUntil([this] { return panel() != nullptr; }));
        drainEvents();
        return panel();
    }
    void waitIdle(RestaurantOfflineSalesPanel *p)
    {
        EXPECT_TRUE(waitUntil([p] { return p->tasks().isIdle(); }));
        drainEvents();
    }
    RestaurantPosScreen *showHome(int width)
    {
        if (!registry) {
            container.overrideProvider(restaurantServiceProfileProvider, [](Ref &) {
                return std::make_shared<RestaurantServiceProfileNotifier>(
                    std::nullopt, RestaurantServiceProfileNotifier::Fetch{}, nullptr);
            });
            registry = std::make_unique<ScreenRegistry>();
            for (const char *screen :
                 {"FloorPlanScreen", "ActiveOrdersScreen", "CashDrawerScreen"}) {
                registry->addScreen(
                    QString::fromLatin1(screen), [](const RouterPage &page, Router &) {
                        return static_cast<QWidget *>(new QLabel(u"Stand-in "_s + page.screen));
                    });
            }
        }
        home =
            std::make_unique<RestaurantPosScreen>(container, *router, registry->registeredPages());
        home->resize(width, 720);
        home->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(home.get()));
        drainEvents();
        return home.get();
    }
    static QColor pixelAt(QWidget *widget, QPoint at)
    {
        return render(widget).pixelColor(at * widget->devicePixelRatioF());
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<ScreenRegistry> registry;
    std::unique_ptr<RestaurantPosScreen> home;
};

} // namespace

TEST_F(RestaurantOfflineViewsTest, TheBannerShowsOnlyOfflineWithWhyWhetherCashWorksAndWhatWaits)
{
    setReadiness(notReady(kOfflineDrawerClosed));
    setRecords({restaurantOfflineRecord("pending", "R-1"), restaurantOfflineRecord("retry", "R-2"),
                restaurantOfflineRecord("draft", "R-3"), restaurantOfflineRecord("synced", "R-4")});
    RestaurantOfflineBanner *banner = showBanner(1280);
    EXPECT_TRUE(banner->isHidden()) << "nothing while online";

    loseConnection();
    ASSERT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), "Connection lost - Offline cash unavailable - 2 sales awaiting sync")
        << "the draft and the synced sale are not counted";
    EXPECT_TRUE(banner->showsError());
    const ColorScheme &colors = appliedTheme().colors();
    EXPECT_EQ(pixelAt(banner, QPoint(4, 4)), colors.error);
    EXPECT_EQ(banner->accessibleName(), banner->text()) << "told to assistive technology";
    EXPECT_FALSE(saveSnapshot(host.get(), u"restaurant_offline_banner_not_ready_1280"_s).isEmpty());

    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 5))));
    EXPECT_EQ(banner->text(), "Connection lost - New cash sales available - 2 sales awaiting sync");
    EXPECT_FALSE(banner->showsError());
    EXPECT_EQ(pixelAt(banner, QPoint(4, 4)), colors.secondaryContainer);
    const QRect textArea = banner->textLabel()->geometry();
    EXPECT_GE(contrastRatio(strongestAgainst(render(banner), textArea, colors.secondaryContainer),
                            colors.secondaryContainer),
              4.5);
    EXPECT_TRUE(cutTexts(host.get()).isEmpty()) << cutTexts(host.get()).join(u'\n').toStdString();
    host->resize(1024, 200);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(host.get(), u"restaurant_offline_banner_ready_1024"_s).isEmpty());

    setRecords({restaurantOfflineRecord("pending", "R-1")}, u"database is locked"_s);
    EXPECT_EQ(banner->text(), "Connection lost - New cash sales available - Offline sales "
                              "status unavailable");

    // Chosen: working offline, and on a narrow window the text stops after two lines.
    setRecords({restaurantOfflineRecord("pending", "R-1")});
    loseConnection();
    container.notifier(forcedOfflineModeProvider)->set(true);
    drainEvents();
    EXPECT_EQ(banner->text(), "Working offline - New cash sales available - 1 sale awaiting sync");
    host->resize(300, 200);
    drainEvents();
    const QStringList lines = banner->textLabel()->shownLines();
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026))) << lines.join(u'|').toStdString();
    EXPECT_FALSE(saveSnapshot(host.get(), u"restaurant_offline_banner_narrow"_s).isEmpty());

    container.notifier(forcedOfflineModeProvider)->set(false);
    regainConnection();
    EXPECT_TRUE(banner->isHidden());
}

TEST_F(RestaurantOfflineViewsTest, DetailsOpensThePanelWithReadinessExplanationAndJournal)
{
    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(14, 5))));
    setRecords({restaurantOfflineRecord("attention", "R-12",
                                        Json{{"message", "The table was closed on the server."}}),
                restaurantOfflineRecord("pending", "R-11"),
                restaurantOfflineRecord(
                    "synced", "R-10",
                    Json{{"message", "Sale synchronized. Stock needs manager review:\nFish: "
                                     "Oversold. Balance: -2."},
                         {"stock_discrepancies", Json::array({Json{{"name", "Fish"}}})}})});
    loseConnection();
    window.resize(1280, 720);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *banner = new RestaurantOfflineBanner(container, &window);
    column->addWidget(banner);
    column->addStretch(1);
    drainEvents();
    QTest::mouseClick(banner->detailsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return panel() != nullptr; }));
    RestaurantOfflineSalesPanel *p = panel();
    drainEvents();

    EXPECT_EQ(p->windowTitle(), "Offline cash & synchronization");
    EXPECT_EQ(p->readinessTitle()->text(), "Offline ready");
    EXPECT_EQ(p->readinessSubtitle()->text(), "Last updated 14:05 · 1 Mar 2026 · MVR cash");
    EXPECT_EQ(p->readinessLine()->accessibleName(),
              "Offline ready\nLast updated 14:05 · 1 Mar 2026 · MVR cash");
    EXPECT_EQ(p->explanation()->text(),
              "Offline data refreshes automatically while signed in and online with an open "
              "assigned cash drawer session. Downloads are valid for 24 hours. Only new dine-in, "
              "takeaway and pickup orders can be paid offline, in cash for the full balance. "
              "Existing online orders, cards, discounts and delivery charges require "
              "connectivity.");
    EXPECT_FALSE(p->message()->isVisible());
    EXPECT_EQ(p->cardTitles(),
              (QStringList{"R-12 - attention", "R-11 - pending", "R-10 - synced"}));
    ASSERT_NE(p->retryButton(u"local-R-12"_s), nullptr);
    EXPECT_EQ(p->retryButton(u"local-R-11"_s), nullptr) << "only attention and retry offer it";
    EXPECT_FALSE(p->retryButton(u"local-R-12"_s)->isEnabled()) << "retry needs the connection";
    EXPECT_TRUE(p->reconnectButton()->isVisible());
    EXPECT_FALSE(p->workOfflineButton()->isVisible());
    EXPECT_FALSE(p->syncButton()->isEnabled());
    EXPECT_EQ(p->findChild<QLabel *>(u"restaurantOfflineSaleMessage"_s)->textFormat(),
              Qt::PlainText);
    EXPECT_FALSE(saveOverHost(&window, p, u"restaurant_offline_panel_offline_1280"_s).isEmpty());

    // Back online the retry runs with the record's order id, and the journal reloads.
    regainConnection();
    ASSERT_TRUE(p->retryButton(u"local-R-12"_s)->isEnabled());
    const int loads = journalLoads;
    records[0]["status"] = "pending";
    records[0]["message"] = nullptr;
    QTest::mouseClick(p->retryButton(u"local-R-12"_s), Qt::LeftButton);
    waitIdle(p);
    settleJournal();
    EXPECT_EQ(panelCalls, QStringList{"retry local-R-12"});
    EXPECT_GT(journalLoads, loads);
    EXPECT_EQ(p->cardTitles().front(), "R-12 - pending");
    EXPECT_EQ(p->retryButton(u"local-R-12"_s), nullptr);
}

TEST_F(RestaurantOfflineViewsTest, WorkOfflineWithTheDrawerClosedShowsWhyAndStaysOnline)
{
    setReadiness(notReady(kOfflineDrawerClosed));
    RestaurantOfflineSalesPanel *p = openPanel({1024, 768});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->readinessTitle()->text(), "Offline not ready");
    EXPECT_EQ(p->readinessSubtitle()->text(), kOfflineDrawerClosed);
    ASSERT_TRUE(p->workOfflineButton()->isVisible());
    EXPECT_NE(p->journalEmpty(), nullptr);
    EXPECT_EQ(p->journalEmpty()->text(), "No local offline sales.");

    QTest::mouseClick(p->workOfflineButton(), Qt::LeftButton);
    waitIdle(p);
    EXPECT_EQ(p->message()->text(), kOfflineDrawerClosed);
    EXPECT_TRUE(p->message()->isVisible());
    EXPECT_TRUE(p->message()->property("error").toBool());
    EXPECT_TRUE(p->message()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(container.read(forcedOfflineModeProvider)) << "the forced offline mode stays off";
    EXPECT_TRUE(container.read(connectivityServiceProvider)->isOnline());
    EXPECT_EQ(panelCalls, QStringList{"requireReady"});
    EXPECT_FALSE(saveOverHost(&window, p, u"restaurant_offline_panel_not_ready_1024"_s).isEmpty());

    // Ready: both halves of the switch go on, and "Reconnect" takes the place of the action.
    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    QTest::mouseClick(p->workOfflineButton(), Qt::LeftButton);
    waitIdle(p);
    EXPECT_TRUE(container.read(forcedOfflineModeProvider));
    EXPECT_FALSE(container.read(connectivityServiceProvider)->isOnline());
    EXPECT_EQ(p->message()->text(), "Working offline. Local network printers remain available.");
    EXPECT_FALSE(p->message()->property("error").toBool());
    ASSERT_TRUE(p->reconnectButton()->isVisible());

    panelCalls.clear();
    QTest::mouseClick(p->reconnectButton(), Qt::LeftButton);
    waitIdle(p);
    EXPECT_EQ(panelCalls, (QStringList{"check", "refresh", "sync"}));
    EXPECT_FALSE(container.read(forcedOfflineModeProvider));
    EXPECT_TRUE(online());
    EXPECT_EQ(p->message()->text(),
              "Reconnected. Review remaining sales before closing the drawer.");
    EXPECT_TRUE(p->workOfflineButton()->isVisible());

    QTest::mouseClick(p->syncButton(), Qt::LeftButton);
    waitIdle(p);
    EXPECT_EQ(p->message()->text(), "Synchronization finished.");
    QTest::mouseClick(p->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return panel() == nullptr; }));
}

TEST_F(RestaurantOfflineViewsTest, RefreshIsOffWhileADownloadRunsAndWhileOffline)
{
    RestaurantOfflineReadiness ready = readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    setReadiness(ready);
    RestaurantOfflineSalesPanel *p = openPanel();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->refreshButton()->isEnabled());

    RestaurantOfflineReadiness downloading = ready;
    downloading.refreshing = true;
    setReadiness(downloading);
    EXPECT_FALSE(p->refreshButton()->isEnabled());
    EXPECT_TRUE(p->syncButton()->isEnabled());
    EXPECT_EQ(p->readinessSubtitle()->text(),
              "Last updated 09:00 · 1 Mar 2026 · MVR cash\nRefreshing offline data...");
    EXPECT_EQ(p->readinessLine()->accessibleName(),
              "Offline ready\nLast updated 09:00 · 1 Mar 2026 · MVR cash\nRefreshing offline "
              "data...")
        << "the change is told to assistive technology";

    setReadiness(ready);
    ASSERT_TRUE(p->refreshButton()->isEnabled());
    QTest::mouseClick(p->refreshButton(), Qt::LeftButton);
    waitIdle(p);
    EXPECT_EQ(panelCalls, QStringList{"refresh"});
    EXPECT_FALSE(p->message()->isVisible()) << "a refresh leaves no message";

    loseConnection();
    EXPECT_FALSE(p->refreshButton()->isEnabled());
    EXPECT_FALSE(p->syncButton()->isEnabled());
    EXPECT_TRUE(p->reconnectButton()->isEnabled());
}

TEST_F(RestaurantOfflineViewsTest, AJournalThatFailsToLoadOffersAReloadEverywhere)
{
    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    setRecords({}, u"database is locked"_s);
    RestaurantOfflineSalesPanel *p = openPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->journalFailure(), nullptr);
    EXPECT_EQ(p->journalFailure()->text(), "Could not load local sales: database is locked");
    ASSERT_NE(p->reloadButton(), nullptr);
    EXPECT_EQ(p->reloadButton()->text(), "Reload offline sales");

    RestaurantOfflineSalesMenuStatus line(container);
    EXPECT_EQ(line.subtitle(), "Could not load offline sales - open to retry");

    journalFailure.reset();
    records = {restaurantOfflineRecord("retry", "R-5", Json{{"message", "Server error."}})};
    QTest::mouseClick(p->reloadButton(), Qt::LeftButton);
    settleJournal();
    EXPECT_EQ(p->journalFailure(), nullptr);
    EXPECT_EQ(p->cardTitles(), QStringList{"R-5 - retry"});
    EXPECT_EQ(line.subtitle(), "1 offline sale");
}

TEST_F(RestaurantOfflineViewsTest, TheJournalShowsAProgressBarUntilItsFirstListing)
{
    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    records = {restaurantOfflineRecord("attention", "R-7",
                                       Json{{"message", "Offline synchronization returned a "
                                                        "different scope, balance or settlement "
                                                        "state."}}),
               restaurantOfflineRecord("pending", "R-6")};
    holdJournal = true;
    RestaurantOfflineSalesPanel *p = openPanel({1280, 800});
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->journalProgress(), nullptr);
    EXPECT_TRUE(p->journalProgress()->isVisible());
    EXPECT_TRUE(p->cardTitles().isEmpty());
    EXPECT_FALSE(saveOverHost(&window, p, u"restaurant_offline_panel_loading"_s).isEmpty());

    journalGate.release();
    settleJournal();
    EXPECT_EQ(p->journalProgress(), nullptr);
    EXPECT_EQ(p->cardTitles(), (QStringList{"R-7 - attention", "R-6 - pending"}));

    useTheme(AppTheme::dark());
    drainEvents();
    EXPECT_TRUE(cutTexts(p).isEmpty()) << cutTexts(p).join(u'\n').toStdString();
    EXPECT_FALSE(saveOverHost(&window, p, u"restaurant_offline_panel_dark"_s).isEmpty());
    useTheme(AppTheme::light());
}

TEST_F(RestaurantOfflineViewsTest, TheAccountMenuLineCountsAndOpensThePanel)
{
    setReadiness(readyAt(QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    setRecords({restaurantOfflineRecord("pending", "R-1")});
    RestaurantPosScreen *screen = showHome(1100);
    ASSERT_NE(screen->shell(), nullptr);
    auto *button = qobject_cast<AccountMenuButton *>(screen->shell()->accountMenu());
    ASSERT_NE(button, nullptr);
    AccountMenu *menu = button->openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    EXPECT_EQ(menu->values().front(), "restaurant_offline") << "first after the header";
    auto *action = qobject_cast<QWidgetAction *>(menu->item(u"restaurant_offline"_s));
    ASSERT_NE(action, nullptr);
    auto *line = qobject_cast<RestaurantOfflineSalesMenuStatus *>(action->defaultWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->title(), "Offline cash & sync");
    EXPECT_EQ(line->subtitle(), "1 offline sale");
    EXPECT_FALSE(line->showsWarning());

    // It follows the journal and the connection while the menu is open.
    setRecords({restaurantOfflineRecord("pending", "R-1"), restaurantOfflineRecord("retry", "R-2"),
                restaurantOfflineRecord("draft", "R-3")});
    loseConnection();
    EXPECT_EQ(line->subtitle(), "2 offline sales");
    EXPECT_FALSE(saveSnapshot(menu, u"restaurant_offline_menu_line"_s).isEmpty());
    setRecords({restaurantOfflineRecord("synced", "R-1",
                                        Json{{"stock_discrepancies", Json::array({Json{}})}})});
    EXPECT_EQ(line->subtitle(), "1 synced sale with stock discrepancies");
    setRecords({});
    EXPECT_EQ(line->subtitle(), "Offline cash ready");
    setReadiness(notReady(kOfflineDrawerClosed));
    EXPECT_EQ(line->subtitle(), "Offline not ready");
    EXPECT_TRUE(line->showsWarning());

    // A click on the line is the menu's choice: the menu closes and the panel opens.
    QTest::mouseMove(line, line->rect().center());
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    ASSERT_TRUE(waitUntil([this] { return panel() != nullptr; }));
    EXPECT_TRUE(
        waitUntil([menu = QPointer<AccountMenu>(menu)] { return !menu || !menu->isVisible(); }));
    EXPECT_EQ(panel()->readinessTitle()->text(), "Offline not ready");

    // The keyboard reaches it too: the first row after the header, chosen with Return.
    panel()->reject();
    ASSERT_TRUE(waitUntil([this] { return panel() == nullptr; }));
    AccountMenu *again = button->openMenu();
    ASSERT_TRUE(waitUntil([again] { return again->isVisible(); }));
    QTest::keyClick(again, Qt::Key_Down);
    EXPECT_EQ(again->activeAction(), again->item(u"restaurant_offline"_s));
    QTest::keyClick(again, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([this] { return panel() != nullptr; }));
}

TEST_F(RestaurantOfflineViewsTest, ARestaurantStoreShowsOneOfflineBarAbovePage)
{
    setReadiness(notReady(kOfflineDrawerClosed));
    for (const int width : {1280, 1024, 600}) {
        RestaurantPosScreen *screen = showHome(width);
        ASSERT_NE(screen->shell(), nullptr);
        loseConnection();
        int bars = 0;
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            if ((qobject_cast<RestaurantOfflineBanner *>(w) ||
                 qobject_cast<OfflineModeBanner *>(w)) &&
                w->isVisible())
                ++bars;
        }
        EXPECT_EQ(bars, 1) << width;
        QWidget *banner = screen->shell()->banner();
        ASSERT_NE(banner, nullptr);
        QWidget *page = screen->shell()->body();
        ASSERT_NE(page, nullptr);
        EXPECT_LE(banner->mapTo(screen, QPoint(0, banner->height())).y(),
                  page->mapTo(screen, QPoint(0, 0)).y())
            << "above the page";
        if (QWidget *bar = screen->shell()->titleBar()) {
            EXPECT_GE(banner->mapTo(screen, QPoint(0, 0)).y(),
                      bar->mapTo(screen, QPoint(0, bar->height())).y())
                << "under the narrow title bar";
        }
        EXPECT_EQ(banner->width(), page->width()) << "as wide as the page";
        EXPECT_FALSE(
            saveSnapshot(screen, u"restaurant_offline_banner_home_"_s + QString::number(width))
                .isEmpty());
        regainConnection();
        EXPECT_FALSE(banner->isVisible());
        home.reset();
    }
}
