// The kitchen display page over the real kitchen client on loopback and the fake clock:
// polling bound to the page and its window (minimised or hidden stops it, a lost focus does
// not), realtime kitchen events refreshing at once, the new-ticket alert, the bump's undo bar
// for as long as the undo record lives, the keyboard, the failed first load, the printing
// panel by width and in its dialog, the header's switches, a store switch moving the polling,
// and the home's kitchen destination opening the page.

#include "features/restaurant/kitchen/ui/kds_screen.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_destinations.h"
#include "features/restaurant/kitchen/state/kds_provider.h"
#include "features/restaurant/kitchen/ui/kds_board.h"
#include "features/restaurant/kitchen/ui/kds_printing_controls.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/theme/app_theme.h"
#include "services/restaurant_realtime/restaurant_realtime_service.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/fake_realtime_server.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class KdsCountingAlert final : public AlertSound {
public:
    void play() override { ++rings; }
    int rings = 0;
};

Json kdsScreenTicket(const char *id, const char *number, const char *status = "new")
{
    return Json{{"id", id},
                {"order_id", std::string("o-") + id},
                {"order_number", number},
                {"station_id", "ks-1"},
                {"status", status},
                {"order_type", "dine_in"},
                {"table_name", "T2"},
                {"created_at", "2026-12-15T08:58:00"},
                {"items", {{{"order_item_id", "oi-1"}, {"name", "Soup"}, {"quantity", 2}}}}};
}

class KdsScreenTest : public SessionHolderFixture {
protected:
    // With realtime settings pointing at a realtime server of the test's own (the settings are
    // read once, when the session starts).
    explicit KdsScreenTest(bool withRealtime = false)
    {
        if (withRealtime)
            realtime = std::make_unique<FakeRealtimeServer>();
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(kdsTicketsLoadedProvider, [](Ref &) -> KdsTicketsLoaded {
            return [](QList<KitchenStationModel>, QList<KitchenTicketModel>) -> QCoro::Task<> {
                co_return;
            };
        });
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            if (realtime) {
                config.environment = Environment::development;
                config.reverbAppKey = u"test-app-key"_s;
                config.reverbHost = u"127.0.0.1"_s;
                config.reverbPort = realtime->port();
                config.reverbScheme = u"ws"_s;
            }
            return config;
        });
        restaurant.onJson("POST",
                          QString::fromLatin1(RestaurantRealtimeService::kAuthorizationPath),
                          {{"auth", "test-app-key:0123456789abcdef"}});
        restaurant.on("GET", u"/api/v1/kitchen/stations"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          if (stationsRefused)
                              return FakeResponse::json(500, Json{{"message", "Kitchen down"}});
                          return FakeResponse::json(
                              200, Json{{"data",
                                         {{{"id", "ks-1"}, {"name", "Grill"}, {"type", "grill"}},
                                          {{"id", "ks-2"}, {"name", "Bar"}, {"type", "bar"}}}}});
                      });
        restaurant.on("GET", u"/api/v1/kitchen/tickets/station/:station"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", tickets}});
                      });
        restaurant.on(
            "GET", u"/api/v1/kitchen/all-day"_s, [](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(
                    200, Json{{"data", {{"items", {{{"name", "Soup"}, {"total_quantity", 4}}}}}}});
            });
        restaurant.on("PUT", u"/api/v1/kitchen/tickets/:id/:action"_s,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          const std::map<std::string, const char *> after{{"start", "in_progress"},
                                                                          {"ready", "ready"},
                                                                          {"bump", "served"},
                                                                          {"recall", "recalled"},
                                                                          {"requeue", "new"}};
                          const std::string action = params.value(u"action"_s).toStdString();
                          for (Json &ticket : tickets) {
                              if (ticket["id"] == params.value(u"id"_s).toStdString()) {
                                  ticket["status"] = after.at(action);
                                  return FakeResponse::json(200, Json{{"data", ticket}});
                              }
                          }
                          return FakeResponse::json(404, Json{{"message", "No such ticket"}});
                      });
        tickets =
            Json::array({kdsScreenTicket("t1", "101"), kdsScreenTicket("t2", "102", "in_progress"),
                         kdsScreenTicket("t3", "103", "ready")});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    ~KdsScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        if (container.exists(kdsProvider))
            waitUntil([this] { return kds()->tasks().isIdle(); });
        qApp->setStyleSheet(m_sheet);
    }

    std::shared_ptr<KdsNotifier> kds() { return container.notifier(kdsProvider); }
    KdsState kdsState() { return container.read(kdsProvider); }

    KdsScreen *open(int width = 1200, int height = 800)
    {
        screen = new KdsScreen(container, sound, &window);
        window.layout()->addWidget(screen);
        window.resize(width, height);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        return screen;
    }
    // Lets every started load, action and tick end.
    void settle()
    {
        drainEvents();
        EXPECT_TRUE(waitUntil([this] {
            return (!screen || screen->tasks().isIdle()) && kds()->tasks().isIdle() &&
                   restaurant.pendingResponses() == 0;
        }));
        drainEvents();
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    int polls() const { return restaurant.count("GET", u"/api/v1/kitchen/stations"_s); }
    QStringList actionsSent() const
    {
        QStringList lines;
        for (const RecordedRequest &request : restaurant.requests()) {
            if (request.method == "PUT")
                lines << QString::fromUtf8(request.rawPath).section(u'/', 5);
        }
        return lines;
    }
    KdsTicketCard *card(const QString &id) { return screen->board()->cardFor(id); }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"kds_screen.sqlite"_s));
    std::shared_ptr<KdsCountingAlert> sound = std::make_shared<KdsCountingAlert>();
    std::unique_ptr<FakeRealtimeServer> realtime;
    Json tickets;
    bool stationsRefused = false;
    QWidget window;
    QPointer<KdsScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(KdsScreenTest, OpeningPollsAndShowsTheBoardOfTheFirstStation)
{
    open();
    EXPECT_EQ(polls(), 1);
    EXPECT_TRUE(kds()->isPolling());
    EXPECT_EQ(screen->startedHolder(), kds());
    const QList<KdsTicketCard *> cards = screen->board()->cards();
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards.at(0)->orderText(), u"#101"_s);
    EXPECT_EQ(screen->board()->columns(), 3);
    EXPECT_EQ(screen->allDayStrip()->shownCounts(), QStringList{u"4 Soup"_s});
    EXPECT_TRUE(screen->footer()->isVisible());
    EXPECT_EQ(screen->footer()->countsLabel()->text(), u"New 1  •  In Progress 1  •  Ready 1"_s);
    ASSERT_NE(screen->printingPanel(), nullptr) << "a wide page holds the printing panel";
    EXPECT_TRUE(screen->printingPanel()->isVisible());
    EXPECT_FALSE(screen->printingPanel()->isExpanded());
    EXPECT_EQ(screen->printingPanel()->titleLabel()->text(), u"KDS printing: off - Grill"_s);
    EXPECT_FALSE(screen->attentionLink()->isVisible());
    ASSERT_EQ(screen->header()->chips().size(), 3);
    EXPECT_EQ(screen->header()->chips().at(0)->text(), u"EXPO"_s);
    EXPECT_TRUE(screen->header()->chips().at(1)->isChecked());

    advance(10s);
    EXPECT_EQ(polls(), 2) << "then one poll every ten seconds";
    saveSnapshot(&window, u"kds_screen_wide"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(&window, u"kds_screen_wide_dark"_s);
}

TEST_F(KdsScreenTest, ANarrowPageHasTheStationFieldAndNoPrintingPanel)
{
    open(800, 700);
    EXPECT_TRUE(screen->printingPanel() == nullptr || !screen->printingPanel()->isVisible());
    EXPECT_FALSE(screen->attentionLink()->isVisible()) << "printing needs no attention";
    ASSERT_NE(screen->header()->stationField(), nullptr);
    EXPECT_EQ(screen->header()->stationField()->itemText(0), u"EXPO · All stations"_s);
    EXPECT_EQ(screen->header()->stationField()->currentData().toString(), u"ks-1"_s);
    EXPECT_EQ(screen->board()->columns(), 2);
    saveSnapshot(&window, u"kds_screen_narrow"_s);
    applyTheme(*qApp, AppTheme::dark());
    drainEvents();
    saveSnapshot(&window, u"kds_screen_narrow_dark"_s);
}

TEST_F(KdsScreenTest, TheStatusBarWalksATicketAndABumpOffersItsUndo)
{
    open();
    QTest::mouseClick(card(u"t1"_s), Qt::LeftButton, {}, card(u"t1"_s)->barRect().center());
    settle();
    ASSERT_EQ(card(u"t1"_s)->barText(), u"READY"_s);
    QTest::mouseClick(card(u"t1"_s), Qt::LeftButton, {}, card(u"t1"_s)->barRect().center());
    settle();
    ASSERT_EQ(card(u"t1"_s)->barText(), u"BUMP"_s);
    QTest::mouseClick(card(u"t1"_s), Qt::LeftButton, {}, card(u"t1"_s)->barRect().center());
    settle();
    EXPECT_EQ(actionsSent(), (QStringList{u"t1/start"_s, u"t1/ready"_s, u"t1/bump"_s}));
    EXPECT_EQ(card(u"t1"_s), nullptr) << "a bumped ticket leaves the board";

    ASSERT_NE(screen->undoBar(), nullptr);
    EXPECT_EQ(screen->undoBar()->text(), u"Bumped #101"_s);
    EXPECT_EQ(screen->undoBar()->actionButton()->text(), u"UNDO"_s);
    saveSnapshot(&window, u"kds_screen_undo_bar"_s);
    screen->undoBar()->actionButton()->click();
    settle();
    EXPECT_EQ(actionsSent().mid(3), (QStringList{u"t1/recall"_s, u"t1/requeue"_s}));
    ASSERT_NE(card(u"t1"_s), nullptr);
    EXPECT_EQ(card(u"t1"_s)->barText(), u"START"_s);
    EXPECT_EQ(screen->undoBar(), nullptr) << "the record is gone, and its bar with it";
}

TEST_F(KdsScreenTest, TheUndoBarGoesWhenTheUndoRecordClears)
{
    open();
    QTest::mouseClick(card(u"t3"_s), Qt::LeftButton, {}, card(u"t3"_s)->barRect().center());
    settle();
    EXPECT_EQ(actionsSent(), QStringList{u"t3/bump"_s}) << "a ready ticket is bumped at once";
    ASSERT_NE(screen->undoBar(), nullptr);
    EXPECT_EQ(screen->undoBar()->text(), u"Bumped #103"_s);

    // The bar's own five seconds do not end it while the record is open.
    advance(5s);
    ASSERT_NE(screen->undoBar(), nullptr);
    EXPECT_TRUE(kdsState().lastBumpedAt.has_value());
    // The first poll tick more than five seconds after the bump clears the record.
    advance(5s);
    EXPECT_FALSE(kdsState().lastBumpedAt.has_value());
    EXPECT_EQ(screen->undoBar(), nullptr) << "no UNDO that would do nothing";
}

TEST_F(KdsScreenTest, TwoNewTicketsInOnePollRingOnce)
{
    open();
    EXPECT_EQ(sound->rings, 1) << "the first load finds a new ticket";
    tickets.push_back(kdsScreenTicket("t4", "104"));
    tickets.push_back(kdsScreenTicket("t5", "105"));
    advance(10s);
    EXPECT_EQ(sound->rings, 2);
    advance(10s);
    EXPECT_EQ(sound->rings, 2) << "an unchanged count rings nothing";

    kds()->toggleSound();
    tickets.push_back(kdsScreenTicket("t6", "106"));
    advance(10s);
    EXPECT_EQ(sound->rings, 2) << "muted";
    kds()->toggleSound();
    drainEvents();
    EXPECT_EQ(sound->rings, 2) << "unmuting rings nothing for tickets already there";
}

// Another window of the program, to take the focus.
QWidget &kdsScreenOtherWindow()
{
    static QWidget other;
    return other;
}

struct KdsWindowCase {
    const char *name;
    std::function<void(QWidget &)> away;
    std::function<void(QWidget &)> back;
    bool keepsPolling;
};

class KdsScreenWindowTest : public KdsScreenTest,
                            public ::testing::WithParamInterface<KdsWindowCase> {};

TEST_P(KdsScreenWindowTest, PollingFollowsTheWindowNotTheFocus)
{
    const KdsWindowCase &c = GetParam();
    open();
    ASSERT_EQ(polls(), 1);
    c.away(window);
    // What a desktop reports when another window takes the focus.
    container.read(appLifecycleProvider)->notify(Qt::ApplicationInactive);
    settle();
    EXPECT_EQ(kds()->isPolling(), c.keepsPolling);
    for (int tick = 0; tick < 3; ++tick)
        advance(10s);
    EXPECT_EQ(polls(), c.keepsPolling ? 4 : 1);
    c.back(window);
    container.read(appLifecycleProvider)->notify(Qt::ApplicationActive);
    settle();
    EXPECT_TRUE(kds()->isPolling());
    if (!c.keepsPolling)
        EXPECT_EQ(polls(), 2) << "coming back polls at once";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KdsScreenWindowTest,
    ::testing::Values(KdsWindowCase{"minimised", [](QWidget &w) { w.showMinimized(); },
                                    [](QWidget &w) { w.showNormal(); }, false},
                      KdsWindowCase{"hidden", [](QWidget &w) { w.hide(); },
                                    [](QWidget &w) { w.show(); }, false},
                      KdsWindowCase{"focus lost",
                                    [](QWidget &) {
                                        kdsScreenOtherWindow().resize(200, 200);
                                        kdsScreenOtherWindow().show();
                                        kdsScreenOtherWindow().activateWindow();
                                    },
                                    [](QWidget &w) {
                                        kdsScreenOtherWindow().hide();
                                        w.activateWindow();
                                    },
                                    true}),
    [](const ::testing::TestParamInfo<KdsWindowCase> &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(KdsScreenTest, ClosingThePageStopsPolling)
{
    open();
    delete screen;
    settle();
    EXPECT_FALSE(kds()->isPolling());
    advance(30s);
    EXPECT_EQ(polls(), 1);
}

TEST_F(KdsScreenTest, KdsModeFillsTheScreenOnlyWhileThePageIsShown)
{
    open();
    const Qt::WindowStates before = window.windowState();
    auto *button = screen->findChild<QToolButton *>(u"kdsFullscreen"_s);
    ASSERT_NE(button, nullptr);
    button->click();
    settle();
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);

    // Leaving the page hands the window back as it was; coming back fills it again.
    screen->hide();
    EXPECT_EQ(window.windowState(), before);
    screen->show();
    settle();
    EXPECT_TRUE(window.windowState() & Qt::WindowFullScreen);

    // The test screen is narrow: the switch sits in the options menu now.
    kds()->toggleKdsMode();
    settle();
    EXPECT_EQ(window.windowState(), before);
}

struct KdsRealtimeCase {
    const char *event;
    bool refreshes;
};

class KdsScreenRealtimeTest : public KdsScreenTest,
                              public ::testing::WithParamInterface<KdsRealtimeCase> {
protected:
    KdsScreenRealtimeTest()
        : KdsScreenTest(true)
    {}
};

TEST_P(KdsScreenRealtimeTest, KitchenEventsRefreshAtOnce)
{
    open();
    ASSERT_EQ(kds()->pollingInterval(), 60s);
    ASSERT_TRUE(waitUntil([this] { return realtime->connectionCount() >= 1; }));
    ASSERT_EQ(polls(), 1);
    realtime->sendJson(0, {{"event", GetParam().event}, {"data", "{}"}});
    if (GetParam().refreshes) {
        ASSERT_TRUE(waitUntil([this] { return polls() == 2; }));
    } else {
        // Nothing is expected to happen: give the event its chance to arrive.
        EXPECT_FALSE(waitUntil([this] { return polls() > 1; }, 300ms));
    }
    settle();
}

INSTANTIATE_TEST_SUITE_P(Events, KdsScreenRealtimeTest,
                         ::testing::Values(KdsRealtimeCase{"ticket.created", true},
                                           KdsRealtimeCase{"ticket.updated", true},
                                           KdsRealtimeCase{"ticket.started", true},
                                           KdsRealtimeCase{"ticket.completed", true},
                                           KdsRealtimeCase{"order.paid", false}));

TEST_F(KdsScreenTest, TheKeyboardAdvancesTicketsByPosition)
{
    open();
    QTest::keyClick(screen, Qt::Key_1);
    settle();
    EXPECT_EQ(actionsSent(), QStringList{u"t1/start"_s});
    QTest::keyClick(screen, Qt::Key_Enter);
    settle();
    EXPECT_EQ(actionsSent().last(), u"t1/ready"_s) << "the first ticket still to advance";
    QTest::keyClick(screen, Qt::Key_3);
    settle();
    EXPECT_EQ(actionsSent().last(), u"t3/bump"_s);
    QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(actionsSent().mid(3), (QStringList{u"t3/recall"_s, u"t3/requeue"_s}));
    const int sent = static_cast<int>(actionsSent().size());
    QTest::keyClick(screen, Qt::Key_9);
    QTest::keyClick(screen, Qt::Key_R);
    settle();
    EXPECT_EQ(actionsSent().size(), sent) << "no ninth ticket; nothing to recall";

    // A tap on a card leaves the keys with the page.
    QTest::mouseClick(card(u"t2"_s), Qt::LeftButton, {}, card(u"t2"_s)->barRect().center());
    settle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen.data(),
                    Qt::Key_1);
    settle();
    EXPECT_EQ(actionsSent().mid(sent), (QStringList{u"t2/ready"_s, u"t1/bump"_s}));
}

TEST_F(KdsScreenTest, AFailedFirstLoadFillsThePageUntilRetried)
{
    stationsRefused = true;
    open();
    ASSERT_TRUE(screen->errorView()->isVisible());
    EXPECT_FALSE(screen->board()->isVisible());
    saveSnapshot(&window, u"kds_screen_failed"_s);
    stationsRefused = false;
    screen->retryButton()->click();
    settle();
    EXPECT_FALSE(screen->errorView()->isVisible());
    EXPECT_EQ(screen->board()->cards().size(), 3);

    // A later failure keeps the board and shows the banner.
    stationsRefused = true;
    advance(10s);
    EXPECT_TRUE(screen->errorBanner()->isVisible());
    EXPECT_TRUE(screen->bannerText()->text().contains(u"Kitchen down"_s));
    EXPECT_EQ(screen->board()->cards().size(), 3);
    auto *dismiss = screen->errorBanner()->findChild<QPushButton *>(u"kdsBannerDismiss"_s);
    ASSERT_NE(dismiss, nullptr);
    dismiss->click();
    settle();
    EXPECT_FALSE(screen->errorBanner()->isVisible());
}

TEST_F(KdsScreenTest, TheKitchenDestinationOpensThisPage)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"KdsScreen"_s));
    const RestaurantPageScreen page = restaurantDestinationPage(u"kds"_s);
    ASSERT_EQ(page.screen, u"KdsScreen"_s);
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    Router router(RouterSettings{});
    RouterPage routed;
    routed.screen = page.screen;
    std::unique_ptr<QWidget> made(registry.createPage(routed, router));
    EXPECT_NE(qobject_cast<KdsScreen *>(made.get()), nullptr);
    made.reset();
    drainEvents();
}

TEST_F(KdsScreenTest, TheHeaderSwitchesStationAndExpo)
{
    open();
    QTest::mouseClick(screen->header()->chips().at(2), Qt::LeftButton);
    settle();
    EXPECT_EQ(kdsState().selectedStationId, u"ks-2"_s);
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/kitchen/tickets/station/ks-2"_s), 1);
    ASSERT_EQ(screen->header()->chips().size(), 3);
    EXPECT_TRUE(screen->header()->chips().at(2)->isChecked());

    QTest::mouseClick(screen->header()->chips().at(0), Qt::LeftButton);
    settle();
    EXPECT_TRUE(kdsState().expoMode);
    EXPECT_TRUE(screen->header()->chips().at(0)->isChecked());
    EXPECT_FALSE(screen->header()->chips().at(2)->isChecked()) << "no station chip in expo";
    EXPECT_EQ(screen->printingPanel()->titleLabel()->text(), u"KDS printing: select a station"_s);

    // Narrow, the field shows expo and a station choice leaves it.
    window.resize(800, 700);
    settle();
    QComboBox *field = screen->header()->stationField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->currentText(), u"EXPO · All stations"_s);
    field->setCurrentIndex(1);
    Q_EMIT field->activated(1);
    settle();
    EXPECT_FALSE(kdsState().expoMode);
    EXPECT_EQ(kdsState().selectedStationId, u"ks-1"_s);
    EXPECT_EQ(screen->header()->stationField()->currentData().toString(), u"ks-1"_s);
}

TEST_F(KdsScreenTest, TheOptionsMenuOpensKitchenPrintingForTheSelectedStation)
{
    open(800, 700);
    QToolButton *options = screen->header()->optionsButton();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->menu(), nullptr);
    QStringList entries;
    for (QAction *action : options->menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries,
              (QStringList{u"Kitchen printing"_s, u"Mute new-ticket alert"_s, u"Fullscreen"_s}));
    options->menu()->actions().at(0)->trigger();
    ASSERT_TRUE(waitUntil([this] { return screen->printingDialog() != nullptr; }));
    QDialog *dialog = screen->printingDialog();
    EXPECT_EQ(dialog->windowTitle(), u"Kitchen printing"_s);
    auto *panel = dialog->findChild<KdsPrintingControls *>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isExpanded());
    EXPECT_EQ(panel->titleLabel()->text(), u"KDS printing: off - Grill"_s);
    saveOverHost(&window, dialog, u"kds_screen_printing_dialog"_s);
    dialog->findChild<QPushButton *>(u"kdsPrintingDialogClose"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return screen->printingDialog() == nullptr; }));

    options->menu()->actions().at(1)->trigger();
    drainEvents();
    EXPECT_FALSE(kdsState().soundEnabled);
}

TEST_F(KdsScreenTest, AnotherStoreMovesPollingToItsHolderAndTheOldUndoDoesNothing)
{
    open();
    QTest::mouseClick(card(u"t3"_s), Qt::LeftButton, {}, card(u"t3"_s)->barRect().center());
    settle();
    ASSERT_NE(screen->undoBar(), nullptr);
    QPointer<SnackBar> bar = screen->undoBar();
    const std::shared_ptr<KdsNotifier> before = kds();

    holder->update(
        [](AuthState::Fields &f) { f.selectedStore = StoreModel({.id = "22", .name = "Lagoon"}); });
    settle();
    EXPECT_NE(kds(), before);
    EXPECT_EQ(screen->startedHolder(), kds());
    EXPECT_TRUE(kds()->isPolling());
    EXPECT_FALSE(before->isPolling());
    EXPECT_TRUE(bar.isNull()) << "the new store's display holds no undo record";
    EXPECT_EQ(actionsSent(), QStringList{u"t3/bump"_s});
}

TEST_F(KdsScreenTest, APollThatOnlyMovesTheClockRebuildsNothingButTheWait)
{
    open();
    QToolButton *chip = screen->header()->chips().at(1);
    KdsTicketCard *first = card(u"t1"_s);
    ASSERT_TRUE(chip && first);
    const int builds = screen->board()->cardsBuilt();
    const QString wait = screen->footer()->waitLabel()->text();

    advance(10s);
    ASSERT_EQ(polls(), 2);
    EXPECT_EQ(screen->header()->chips().at(1), chip) << "the header keeps its chips";
    EXPECT_EQ(card(u"t1"_s), first);
    EXPECT_EQ(screen->board()->cardsBuilt(), builds);
    EXPECT_NE(screen->footer()->waitLabel()->text(), wait) << "the longest wait moves on";
}

TEST(KdsFooterTest, TheWaitAlwaysFitsItsLabelAndTheSameFormKeepsItsSize)
{
    QWidget window;
    window.resize(1200, 100);
    auto *footer = new KdsFooter(&window);
    footer->setGeometry(0, 0, 1200, 44);
    window.show();
    const auto summary = [](std::int64_t seconds) {
        KdsSummaryModel::Fields fields;
        fields.longestWaitSeconds = seconds;
        return KdsSummaryModel(std::move(fields));
    };
    QLabel *label = footer->waitLabel();
    // Waits whose digits differ, of one form and longer ones, in both forms of the footer.
    const std::int64_t waits[] = {0, 11, 71, 488, 599, 600, 6599, 59999, 1};
    for (const bool compact : {false, true}) {
        QSize held;
        for (const std::int64_t wait : waits) {
            footer->setSummary(summary(wait), compact);
            const QString text = (compact ? u""_s : u"Longest wait: "_s) + kdsWaitText(wait);
            EXPECT_EQ(label->text(), text);
            EXPECT_GE(label->maximumWidth(), label->sizeHint().width())
                << text.toStdString() << " is cut";
            EXPECT_GE(label->maximumWidth(), held.width()) << "the label never narrows";
            held = label->maximumSize();
        }
        const QSize before = label->maximumSize();
        footer->setSummary(summary(1), compact);
        footer->setSummary(summary(8), compact);
        EXPECT_EQ(label->maximumSize(), before) << "a wait of the same form keeps the size";
    }
}

TEST(KdsFooterTest, TheWaitIsPaintedOverTheCardsOwnColourInEitherTheme)
{
    const QString sheet = qApp->styleSheet();
    QWidget window;
    window.resize(1200, 100);
    auto *footer = new KdsFooter(&window);
    footer->setGeometry(0, 0, 1200, 44);
    window.show();
    drainEvents();
    {
        // Before any summary: an empty wait, still on the card's colour.
        const QImage image = footer->grab().toImage();
        const QRect wait = footer->waitLabel()->geometry();
        ASSERT_FALSE(wait.isEmpty());
        EXPECT_EQ(image.pixelColor(wait.center()), appliedTheme().card().color);
    }
    KdsSummaryModel::Fields fields;
    fields.longestWaitSeconds = 1;
    for (const bool dark : {false, true}) {
        applyTheme(*qApp, dark ? AppTheme::dark() : AppTheme::light());
        drainEvents();
        footer->setSummary(KdsSummaryModel(fields), false);
        drainEvents();
        const QImage image = footer->grab().toImage();
        const QRect wait = footer->waitLabel()->geometry();
        const QColor card = appliedTheme().card().color;
        SCOPED_TRACE(dark ? "dark" : "light");
        // Its corners and the footer beside it: one colour, no seam.
        EXPECT_EQ(image.pixelColor(wait.topRight()), card);
        EXPECT_EQ(image.pixelColor(wait.bottomRight()), card);
        EXPECT_EQ(image.pixelColor(wait.left() - 2, wait.center().y()), card);
        EXPECT_EQ(image.pixelColor(wait.right() + 2, wait.center().y()), card);
    }
    qApp->setStyleSheet(sheet);
}
