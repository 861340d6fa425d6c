// The guest requests page over the real restaurant client on loopback and the fake clock:
// polling every 15 s while the page is shown in a window neither hidden nor minimised, none
// for a retail store, a realtime "guest.request.created" fetching at once and ringing unless
// muted, the rows as plain text, and the acknowledgement (one at a time, a refusal said so).

#include "features/restaurant/floor/ui/guest_requests_screen.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/floor/state/guest_requests_provider.h"
#include "features/restaurant/kitchen/ui/kds_screen.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/platform/app_lifecycle.h"
#include "foundation/theme/app_theme.h"
#include "services/restaurant_realtime/restaurant_realtime_service.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/fake_realtime_server.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/page_state_view.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class GuestRequestsCountingAlert final : public AlertSound {
public:
    void play() override { ++rings; }
    int rings = 0;
};

Json guestRequestsScreenRequest(const char *id, const char *type, const char *table,
                                const char *reason)
{
    Json request{{"id", id},
                 {"session_id", "S1"},
                 {"table_name", table},
                 {"reason", reason},
                 {"created_at", "2026-12-15 08:56"}};
    if (type)
        request["type"] = type;
    return request;
}

class GuestRequestsScreenTest : public SessionHolderFixture {
protected:
    explicit GuestRequestsScreenTest(bool withRealtime = false,
                                     StoreBackend backend = StoreBackend::restaurant)
    {
        if (withRealtime)
            realtime = std::make_unique<FakeRealtimeServer>();
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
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
        restaurant.on("GET", u"/api/v1/guest-requests"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", pending}});
                      });
        restaurant.on(
            "POST", u"/api/v1/guest-requests/:session/:request/acknowledge"_s,
            [this](const RecordedRequest &, const RouteParams &params) {
                if (acknowledgeRefused)
                    return FakeResponse::json(500, Json{{"message", "Down"}});
                Json kept = Json::array();
                for (const Json &request : pending) {
                    if (fieldOf(request, "id") != params.value(u"request"_s).toStdString())
                        kept.push_back(request);
                }
                pending = kept;
                return FakeResponse::json(200, Json{{"success", true}}).withDelay(acknowledgeDelay);
            });
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = backend}));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
    }
    ~GuestRequestsScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    GuestRequestsScreen *open()
    {
        screen = new GuestRequestsScreen(container, sound, &window);
        window.layout()->addWidget(screen);
        window.resize(900, 640);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        return screen;
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] {
            return (!screen || screen->tasks().isIdle()) &&
                   (!container.exists(guestRequestsProvider) ||
                    container.notifier(guestRequestsProvider)->tasks().isIdle()) &&
                   restaurant.pendingResponses() == 0;
        });
        drainEvents();
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    int fetches() const { return restaurant.count("GET", u"/api/v1/guest-requests"_s); }

    Json pending =
        Json::array({guestRequestsScreenRequest("R1", "bill", "T4", "<b>Card</b> please"),
                     guestRequestsScreenRequest("R2", "water", "P2", "More water"),
                     guestRequestsScreenRequest("R3", nullptr, "T1", "Help")});
    bool acknowledgeRefused = false;
    std::chrono::milliseconds acknowledgeDelay{0};
    std::unique_ptr<FakeRealtimeServer> realtime;
    std::shared_ptr<GuestRequestsCountingAlert> sound =
        std::make_shared<GuestRequestsCountingAlert>();
    QWidget window;
    GuestRequestsScreen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace

TEST_F(GuestRequestsScreenTest, PollsEveryFifteenSecondsWhileShownAndListsTheRequests)
{
    open();
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(screen->body()->state(), PageState::list);
    EXPECT_EQ(screen->rowTitles(),
              (QStringList{u"T4 - Bill requested"_s, u"P2 - Assistance"_s, u"T1 - Assistance"_s}));
    for (QLabel *label : screen->findChildren<QLabel *>(u"guestRequestSubtitle"_s))
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    const QList<QLabel *> icons = screen->findChildren<QLabel *>(u"guestRequestIcon"_s);
    ASSERT_EQ(icons.size(), 3);
    EXPECT_TRUE(icons[0]->property("bill").toBool());
    EXPECT_FALSE(icons[1]->property("bill").toBool());
    saveSnapshot(&window, u"guest_requests"_s);

    advance(14s);
    EXPECT_EQ(fetches(), 1);
    advance(1s);
    EXPECT_EQ(fetches(), 2);
    advance(30s);
    EXPECT_EQ(fetches(), 4);

    // Minimised or hidden: no polling; back: at once.
    window.showMinimized();
    settle();
    advance(45s);
    EXPECT_EQ(fetches(), 4);
    window.showNormal();
    settle();
    EXPECT_EQ(fetches(), 5);
    window.hide();
    settle();
    advance(45s);
    EXPECT_EQ(fetches(), 5);
}

TEST_F(GuestRequestsScreenTest, AcknowledgingSendsTheRequestsPathWithOneAtATime)
{
    open();
    acknowledgeDelay = 2s;
    QTest::mouseClick(screen->acknowledgeButton(u"R1"_s), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(screen->acknowledgingId(), u"R1"_s);
    for (const char *id : {"R1", "R2", "R3"})
        EXPECT_FALSE(screen->acknowledgeButton(QString::fromLatin1(id))->isEnabled()) << id;
    // The delay runs on the test clock from the request's arrival: a busy machine may deliver it
    // after this line, so the clock moves only once the answer is waiting.
    ASSERT_TRUE(waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    advance(2s);
    ASSERT_EQ(restaurant.requests("POST", u"/api/v1/guest-requests/:s/:r/acknowledge"_s).size(), 1);
    EXPECT_EQ(
        restaurant.requests("POST", u"/api/v1/guest-requests/:s/:r/acknowledge"_s).first().rawPath,
        "/api/v1/guest-requests/S1/R1/acknowledge");
    EXPECT_EQ(fetches(), 2) << "fetched at once";
    EXPECT_EQ(screen->rowTitles().size(), 2);
    EXPECT_FALSE(screen->acknowledgingId());
    EXPECT_TRUE(screen->acknowledgeButton(u"R2"_s)->isEnabled());

    acknowledgeDelay = 0s;
    acknowledgeRefused = true;
    QTest::mouseClick(screen->acknowledgeButton(u"R2"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownSnack(&window), u"Request could not be acknowledged. Retry."_s);
    EXPECT_EQ(screen->rowTitles().size(), 2) << "kept";
    EXPECT_TRUE(screen->acknowledgeButton(u"R2"_s)->isEnabled());
}

TEST_F(GuestRequestsScreenTest, AFailedFetchOffersARetry)
{
    restaurant.onJson("GET", u"/api/v1/guest-requests"_s, Json{{"message", "Down"}}, 500);
    open();
    EXPECT_EQ(screen->body()->state(), PageState::error);
    pending = Json::array();
    restaurant.on("GET", u"/api/v1/guest-requests"_s,
                  [this](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", pending}});
                  });
    QTest::mouseClick(screen->retryButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(screen->body()->state(), PageState::empty);
    EXPECT_TRUE(shownTexts(screen).contains(u"No pending guest requests"_s));
}

class GuestRequestsRetailScreenTest : public GuestRequestsScreenTest {
protected:
    GuestRequestsRetailScreenTest()
        : GuestRequestsScreenTest(false, StoreBackend::retail)
    {}
};

TEST_F(GuestRequestsRetailScreenTest, ARetailStoreAsksNothing)
{
    open();
    advance(60s);
    QTest::mouseClick(screen->refreshButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(fetches(), 0);
    EXPECT_EQ(retail.count("GET", u"/api/v1/guest-requests"_s), 0);
    EXPECT_EQ(screen->body()->state(), PageState::empty);
}

class GuestRequestsRealtimeScreenTest : public GuestRequestsScreenTest {
protected:
    GuestRequestsRealtimeScreenTest()
        : GuestRequestsScreenTest(true)
    {}
};

TEST_F(GuestRequestsRealtimeScreenTest, ANewRequestNoticeFetchesAtOnceAndRingsUnlessMuted)
{
    open();
    EXPECT_EQ(container.notifier(guestRequestsProvider)->pollingInterval(), 60s);
    ASSERT_TRUE(waitUntil([this] { return realtime->connectionCount() >= 1; }));
    ASSERT_EQ(fetches(), 1);

    realtime->sendJson(0, {{"event", "order.updated"}, {"data", "{}"}});
    EXPECT_FALSE(waitUntil([this] { return fetches() > 1; }, 300ms)) << "another event";

    realtime->sendJson(0, {{"event", "guest.request.created"}, {"data", "{}"}});
    ASSERT_TRUE(waitUntil([this] { return fetches() == 2; }));
    settle();
    EXPECT_EQ(sound->rings, 1);

    EXPECT_EQ(screen->alertButton()->toolTip(), u"Mute guest request alerts"_s);
    QTest::mouseClick(screen->alertButton(), Qt::LeftButton);
    EXPECT_EQ(screen->alertButton()->toolTip(), u"Enable guest request alerts"_s);
    realtime->sendJson(0, {{"event", "guest.request.created"}, {"data", "{}"}});
    ASSERT_TRUE(waitUntil([this] { return fetches() == 3; }));
    settle();
    EXPECT_EQ(sound->rings, 1) << "muted";
    advance(59s);
    EXPECT_EQ(fetches(), 3);
    advance(1s);
    EXPECT_EQ(fetches(), 4);
}
