// The kitchen display's state over the real kitchen client on loopback and the fake clock:
// what each poll asks for and in which order, ticks skipped behind a refresh still running,
// expo mode, the station chosen, the optimistic ticket actions and their rollback, the bump's
// undo and its window, the ages of tickets sent without a time, and the device's ticket
// printing handed every loaded list.

#include "features/restaurant/kitchen/state/kds_provider.h"

#include "data/api/restaurant/kitchen_api.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/kds_device_printing.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "session/clear_all_caches_provider.h"
#include "support/async_test.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

Json kdsTestStation(const char *id, const char *mode = "kds_only")
{
    return Json{{"id", id}, {"name", std::string("Station ") + id}, {"output_mode", mode}};
}

// Made at 08:55, five minutes before the fake clock's start.
Json kdsTestTicket(const char *id, const char *station, const char *status = "new")
{
    return Json{{"id", id},
                {"order_id", std::string("o-") + id},
                {"station_id", station},
                {"status", status},
                {"created_at", "2026-12-15T08:55:00"},
                {"items", {{{"order_item_id", "oi-1"}, {"name", "Soup"}}}}};
}

QCoro::Task<> kdsTestHandedOn()
{
    co_return;
}

QStringList kdsTestIds(const QList<KitchenTicketModel> &tickets)
{
    QStringList ids;
    for (const KitchenTicketModel &ticket : tickets)
        ids << ticket.id() + u'=' + wireText(ticket.status());
    return ids;
}

class KdsProviderTest : public SessionHolderFixture {
protected:
    KdsProviderTest()
    {
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(kdsTicketsLoadedProvider, [this](Ref &) -> KdsTicketsLoaded {
            return [this](QList<KitchenStationModel> stations, QList<KitchenTicketModel> tickets) {
                handedOn << QString::number(stations.size()) + u':' +
                                kdsTestIds(tickets).join(u',');
                return kdsTestHandedOn();
            };
        });
        restaurant.on(
            "GET", u"/api/v1/kitchen/stations"_s,
            [this](const RecordedRequest &, const RouteParams &) {
                return FakeResponse::json(200, Json{{"data", stations}}).withDelay(stationsDelay);
            });
        restaurant.on("GET", u"/api/v1/kitchen/tickets"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", tickets}});
                      });
        restaurant.on(
            "GET", u"/api/v1/kitchen/tickets/station/:station"_s,
            [this](const RecordedRequest &, const RouteParams &params) {
                const std::string station = params.value(u"station"_s).toStdString();
                Json of = Json::array();
                for (const Json &ticket : tickets) {
                    if (fieldOf(ticket, "station_id") == station)
                        of.push_back(ticket);
                }
                return FakeResponse::json(200, Json{{"data", of}}).withDelay(ticketDelays[station]);
            });
        restaurant.on(
            "GET", u"/api/v1/kitchen/all-day"_s,
            [this](const RecordedRequest &, const RouteParams &) {
                if (allDayRefused)
                    return FakeResponse::json(500, Json{{"message", "Counts down"}});
                return FakeResponse::json(
                    200, Json{{"data", {{"items", {{{"name", "Soup"}, {"total_quantity", 2}}}}}}});
            });
        restaurant.on("PUT", u"/api/v1/kitchen/tickets/:id/:action"_s,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          const std::string action = params.value(u"action"_s).toStdString();
                          if (const auto refused = refusals.find(action); refused != refusals.end())
                              return FakeResponse::json(refused->second,
                                                        Json{{"message", "Ticket already moved"}});
                          const std::map<std::string, const char *> after{{"start", "in_progress"},
                                                                          {"ready", "ready"},
                                                                          {"bump", "served"},
                                                                          {"recall", "recalled"},
                                                                          {"requeue", "new"}};
                          for (const Json &ticket : tickets) {
                              if (fieldOf(ticket, "id") == params.value(u"id"_s).toStdString()) {
                                  Json answered = ticket;
                                  answered["status"] = after.at(action);
                                  answered["server_name"] = "answered";
                                  return FakeResponse::json(200, Json{{"data", answered}})
                                      .withDelay(actionDelay);
                              }
                          }
                          return FakeResponse::json(404, Json{{"message", "No such ticket"}});
                      });
        stations = Json::array({kdsTestStation("ks-1"), kdsTestStation("ks-2"),
                                kdsTestStation("ks-p", "printer_only")});
        tickets =
            Json::array({kdsTestTicket("t1", "ks-1"), kdsTestTicket("t2", "ks-1", "in_progress"),
                         kdsTestTicket("t3", "ks-2", "ready"), kdsTestTicket("tp", "ks-p")});
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }

    std::shared_ptr<KdsNotifier> kds() { return container.notifier(kdsProvider); }
    KdsState kdsState() { return container.read(kdsProvider); }

    // The kitchen requests since the last clear: method, path and query.
    QStringList sent() const
    {
        QStringList lines;
        for (const RecordedRequest &request : restaurant.requests()) {
            if (!request.rawPath.startsWith("/api/v1/kitchen/"))
                continue;
            QString line = QString::fromUtf8(request.method + ' ' + request.rawPath);
            if (!request.rawQuery.isEmpty())
                line += u'?' + QString::fromUtf8(request.rawQuery);
            lines << line;
        }
        return lines;
    }
    int sentCount() const { return static_cast<int>(sent().size()); }
    // Moves the clock and lets the ticks it fires run to their end.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        drainEvents();
        EXPECT_TRUE(waitUntil([this] { return kds()->tasks().isIdle(); }));
        drainEvents();
    }
    // The backend holds this many delayed answers.
    bool held(int answers)
    {
        return waitUntil([this, answers] { return restaurant.pendingResponses() == answers; });
    }
    std::optional<KitchenTicketModel> shown(const QString &id)
    {
        for (const KitchenTicketModel &ticket : kdsState().tickets) {
            if (ticket.id() == id)
                return ticket;
        }
        return std::nullopt;
    }
    QString statusOf(const QString &id)
    {
        const std::optional<KitchenTicketModel> ticket = shown(id);
        return ticket ? wireText(ticket->status()) : u"missing"_s;
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"kds_state.sqlite"_s));
    Json stations;
    Json tickets;
    std::chrono::milliseconds stationsDelay{0};
    std::map<std::string, std::chrono::milliseconds> ticketDelays;
    std::chrono::milliseconds actionDelay{0};
    std::map<std::string, int> refusals;
    bool allDayRefused = false;
    QStringList handedOn;
};

const QString kKdsPollStations = u"GET /api/v1/kitchen/stations"_s;

} // namespace

TEST_F(KdsProviderTest, EachPollAsksStationsTicketsAndCountsInOrderEveryTenSeconds)
{
    await(kds()->startPolling());

    const QStringList poll{kKdsPollStations, u"GET /api/v1/kitchen/tickets/station/ks-1"_s,
                           u"GET /api/v1/kitchen/all-day?station_id=ks-1"_s};
    EXPECT_EQ(sent(), poll);
    const KdsState state = kdsState();
    EXPECT_EQ(state.selectedStationId, u"ks-1"_s);
    EXPECT_EQ(state.stations.size(), 3) << "printer-only stations are listed too";
    EXPECT_EQ(kdsTestIds(state.visibleTickets()), (QStringList{"t1=new", "t2=in_progress"}));
    ASSERT_TRUE(state.summary);
    EXPECT_EQ(state.summary->pendingTickets(), 1);
    EXPECT_EQ(state.summary->inProgressTickets(), 1);
    EXPECT_EQ(state.summary->longestWaitSeconds(), 300);
    ASSERT_TRUE(state.allDay);
    EXPECT_EQ(state.allDay->items.at(0).totalQuantity, 2);
    EXPECT_EQ(state.lastUpdated, clock.now());
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(handedOn, QStringList{u"3:t1=new,t2=in_progress"_s});
    EXPECT_TRUE(kds()->hasTimer());

    advance(9999ms);
    EXPECT_EQ(sentCount(), 3);
    advance(1ms);
    EXPECT_EQ(sent(), poll + poll);
    EXPECT_EQ(handedOn.size(), 2);
    EXPECT_EQ(kdsState().summary->longestWaitSeconds(), 310);

    kds()->stopPolling();
    advance(30s);
    EXPECT_EQ(sentCount(), 6);
    EXPECT_FALSE(kds()->hasTimer());
}

TEST_F(KdsProviderTest, ThePollingIntervalFollowsTheRealtimeSettings)
{
    struct Case {
        const char *name;
        QString key;
        QString host;
        std::chrono::milliseconds interval;
    };
    const Case cases[] = {
        {"none", QString(), QString(), 10s},
        {"both", u"app-key"_s, u"ws.example.test"_s, 60s},
        {"a key alone", u"app-key"_s, QString(), 10s},
        {"a blank host", u"app-key"_s, u"  "_s, 10s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer settings;
        settings.overrideProvider(envConfigProvider, [&c](Ref &) {
            EnvConfig config;
            config.reverbAppKey = c.key;
            config.reverbHost = c.host;
            return config;
        });
        EXPECT_EQ(settings.read(kdsPollingIntervalProvider), c.interval);
    }
    EXPECT_EQ(kds()->pollingInterval(), 10s);
}

TEST_F(KdsProviderTest, ATickDuringARefreshSendsNothingButAnAskedRefreshRunsOnceMore)
{
    await(kds()->startPolling());
    restaurant.clearRequests();
    stationsDelay = 15s;

    clock.advance(10s); // the refresh starts and its station list is held until 25 s
    ASSERT_TRUE(held(1));
    EXPECT_EQ(sent(), QStringList{kKdsPollStations});
    // Two events while it runs: neither starts a second one beside it.
    await(kds()->refreshTickets());
    await(kds()->refreshTickets());
    stationsDelay = 0ms;
    clock.advance(10s); // a tick during the held refresh
    drainEvents();
    EXPECT_EQ(sent(), QStringList{kKdsPollStations});

    advance(5s); // the held answer arrives; the asked refresh follows it, once
    EXPECT_EQ(sent().count(kKdsPollStations), 2);
    EXPECT_EQ(sentCount(), 6);

    advance(5s); // the next tick is a refresh of its own again
    EXPECT_EQ(sent().count(kKdsPollStations), 3);
}

TEST_F(KdsProviderTest, AStopDuringTheFirstLoadLeavesNoTimer)
{
    stationsDelay = 5s;
    QCoro::Task<> starting = kds()->startPolling();
    ASSERT_TRUE(held(1));
    EXPECT_TRUE(kds()->isPolling());
    kds()->stopPolling();
    clock.advance(5s);
    await(std::move(starting));
    EXPECT_FALSE(kds()->hasTimer());
    EXPECT_EQ(sent(), QStringList{kKdsPollStations}) << "a stale station list loads nothing more";
    EXPECT_TRUE(kdsState().stations.isEmpty());
    advance(20s);
    EXPECT_EQ(sentCount(), 1);
}

TEST_F(KdsProviderTest, ExpoModeAsksEveryTicketAndCountsWithoutAStation)
{
    await(kds()->startPolling());
    restaurant.clearRequests();

    kds()->toggleExpoMode();
    waitUntil([this] { return kds()->tasks().isIdle(); });
    EXPECT_EQ(sent(),
              (QStringList{u"GET /api/v1/kitchen/tickets"_s, u"GET /api/v1/kitchen/all-day"_s}));
    EXPECT_TRUE(kdsState().expoMode);
    EXPECT_EQ(kdsTestIds(kdsState().visibleTickets()),
              (QStringList{"t1=new", "t2=in_progress", "t3=ready"}))
        << "every station's, still without the printer-only one's";

    restaurant.clearRequests();
    advance(10s);
    EXPECT_EQ(sent(), (QStringList{kKdsPollStations, u"GET /api/v1/kitchen/tickets"_s,
                                   u"GET /api/v1/kitchen/all-day"_s}));

    restaurant.clearRequests();
    await(kds()->selectStation(u"ks-2"_s));
    EXPECT_EQ(sent(), (QStringList{u"GET /api/v1/kitchen/tickets/station/ks-2"_s,
                                   u"GET /api/v1/kitchen/all-day?station_id=ks-2"_s}));
    EXPECT_FALSE(kdsState().expoMode);
    EXPECT_EQ(kdsTestIds(kdsState().visibleTickets()), QStringList{"t3=ready"});
}

TEST_F(KdsProviderTest, APollChoosesAStationThatShowsOnTheDisplay)
{
    struct Case {
        const char *name;
        std::optional<QString> selected;
        Json stations;
        std::optional<QString> chosen;
    };
    const Case cases[] = {
        {"the selected one stays", u"ks-2"_s,
         Json::array({kdsTestStation("ks-1"), kdsTestStation("ks-2")}), u"ks-2"_s},
        {"a vanished one gives the first shown", u"ks-9"_s,
         Json::array({kdsTestStation("ks-p", "printer_only"), kdsTestStation("ks-2")}), u"ks-2"_s},
        {"a printer-only one is not chosen", u"ks-p"_s,
         Json::array({kdsTestStation("ks-p", "printer_only"), kdsTestStation("ks-1")}), u"ks-1"_s},
        {"only printer-only stations: none", u"ks-1"_s,
         Json::array({kdsTestStation("ks-p", "printer_only")}), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        container.invalidate(kdsProvider);
        if (c.selected)
            await(kds()->selectStation(*c.selected));
        stations = c.stations;
        restaurant.clearRequests();

        await(kds()->loadStations());

        const KdsState state = kdsState();
        EXPECT_EQ(state.selectedStationId, c.chosen);
        if (c.chosen) {
            EXPECT_EQ(sent().at(1), u"GET /api/v1/kitchen/tickets/station/"_s + *c.chosen);
            EXPECT_TRUE(state.allDay);
        } else {
            EXPECT_EQ(sent(), QStringList{kKdsPollStations});
            EXPECT_TRUE(state.tickets.isEmpty());
            EXPECT_FALSE(state.allDay);
        }
    }
}

TEST_F(KdsProviderTest, LoadFailuresKeepWhatWasShownAndSayWhy)
{
    await(kds()->startPolling());
    allDayRefused = true;
    advance(10s);
    ASSERT_TRUE(kdsState().error);
    EXPECT_TRUE(kdsState().error->startsWith(u"Could not refresh all-day counts: AppException: "_s))
        << kdsState().error->toStdString();
    EXPECT_EQ(kdsState().allDay->items.at(0).name, "Soup") << "the old counts stay";

    allDayRefused = false;
    restaurant.on("GET", u"/api/v1/kitchen/stations"_s,
                  FakeResponse::json(503, Json{{"message", "Kitchen asleep"}}));
    advance(10s);
    EXPECT_EQ(kdsState().error, u"AppException: Kitchen asleep (code: SERVER_ERROR)"_s);
    EXPECT_FALSE(kdsState().isLoading);
    EXPECT_EQ(kdsTestIds(kdsState().visibleTickets()), (QStringList{"t1=new", "t2=in_progress"}));
    EXPECT_EQ(sent().count(u"GET /api/v1/kitchen/tickets/station/ks-1"_s), 2)
        << "no tickets are asked for without the stations";
}

TEST_F(KdsProviderTest, AnActionShowsAtOnceKeepsTheAnswerOrPutsTheTicketBack)
{
    struct Case {
        const char *name;
        const char *ticket;
        std::function<QCoro::Task<>(KdsNotifier &, QString)> act;
        const char *request; // nullptr: the status does not take the action
        const char *status;
    };
    const Case cases[] = {
        {"start a new ticket", "t1",
         [](KdsNotifier &k, QString id) { return k.startTicket(std::move(id)); }, "start",
         "in_progress"},
        {"start one in progress", "t2",
         [](KdsNotifier &k, QString id) { return k.startTicket(std::move(id)); }, nullptr,
         "in_progress"},
        {"ready one in progress", "t2",
         [](KdsNotifier &k, QString id) { return k.markReady(std::move(id)); }, "ready", "ready"},
        {"ready a new one", "t1",
         [](KdsNotifier &k, QString id) { return k.markReady(std::move(id)); }, nullptr, "new"},
        {"recall a ready one", "t3",
         [](KdsNotifier &k, QString id) { return k.recallTicket(std::move(id)); }, nullptr,
         "ready"},
        {"requeue a new one", "t1",
         [](KdsNotifier &k, QString id) { return k.requeueTicket(std::move(id)); }, nullptr, "new"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        container.invalidate(kdsProvider);
        await(kds()->startPolling());
        kds()->toggleExpoMode(); // every station's tickets
        waitUntil([this] { return kds()->tasks().isIdle(); });
        kds()->stopPolling();
        restaurant.clearRequests();

        await(c.act(*kds(), QString::fromLatin1(c.ticket)));

        const QString id = QString::fromLatin1(c.ticket);
        EXPECT_EQ(statusOf(id), QString::fromLatin1(c.status));
        if (c.request) {
            EXPECT_EQ(sent(), QStringList{u"PUT /api/v1/kitchen/tickets/"_s + id + u'/' +
                                          QString::fromLatin1(c.request)});
            EXPECT_EQ(shown(id)->serverName(), u"answered"_s);
        } else {
            EXPECT_TRUE(sent().isEmpty());
        }
    }
}

TEST_F(KdsProviderTest, ARefusedActionPutsTheTicketBackAndShowsTheError)
{
    await(kds()->startPolling());
    refusals["ready"] = 422;
    restaurant.clearRequests();

    await(kds()->markReady(u"t2"_s));

    EXPECT_EQ(statusOf(u"t2"_s), "in_progress");
    EXPECT_FALSE(shown(u"t2"_s)->serverName());
    ASSERT_TRUE(kdsState().error);
    EXPECT_EQ(*kdsState().error, u"AppException: Ticket already moved (code: VALIDATION_ERROR)"_s);
    EXPECT_EQ(kdsState().summary->inProgressTickets(), 1);

    kds()->clearError();
    const QList<KitchenTicketModel> before = kdsState().tickets;
    try {
        await(kds()->startTicket(u"gone"_s));
        ADD_FAILURE() << "an unknown ticket was acted on";
    } catch (const KdsStateError &error) {
        EXPECT_EQ(error.message(), "Ticket gone not in local state");
    }
    EXPECT_EQ(kdsState().tickets, before);
    EXPECT_FALSE(kdsState().error);
}

TEST_F(KdsProviderTest, BumpingANewTicketStartsItFirstEvenWhenTheStartIsRefused)
{
    for (const bool startRefused : {false, true}) {
        SCOPED_TRACE(startRefused ? "start refused" : "start taken");
        container.invalidate(kdsProvider);
        await(kds()->startPolling());
        refusals.clear();
        if (startRefused)
            refusals["start"] = 422;
        restaurant.clearRequests();

        await(kds()->bumpTicket(u"t1"_s));

        EXPECT_EQ(sent(), (QStringList{u"PUT /api/v1/kitchen/tickets/t1/start"_s,
                                       u"PUT /api/v1/kitchen/tickets/t1/bump"_s}));
        EXPECT_EQ(statusOf(u"t1"_s), "served");
        EXPECT_EQ(kdsTestIds(kdsState().visibleTickets()), QStringList{"t2=in_progress"});
        EXPECT_EQ(kdsState().lastBumpedTicketId, u"t1"_s);
        EXPECT_EQ(kdsState().lastBumpedAt, clock.now());
        ASSERT_TRUE(kdsState().lastBumpedSnapshot);
        EXPECT_EQ(kdsState().lastBumpedSnapshot->status(), KitchenTicketStatus::newTicket);
        EXPECT_FALSE(kdsState().error) << "a refused start inside a bump is ignored";
    }

    // A bump of one in progress sends the bump alone; a refused one comes back, no record.
    restaurant.clearRequests();
    refusals = {{"bump", 500}};
    await(kds()->bumpTicket(u"t2"_s));
    EXPECT_EQ(sent(), QStringList{u"PUT /api/v1/kitchen/tickets/t2/bump"_s});
    EXPECT_EQ(statusOf(u"t2"_s), "in_progress");
    EXPECT_TRUE(kdsState().error->endsWith(u"(code: SERVER_ERROR)"_s));
    EXPECT_EQ(kdsState().lastBumpedTicketId, u"t1"_s) << "the earlier record stays as it was";
}

TEST_F(KdsProviderTest, TheUndoRecordLastsUntilTheFirstTickMoreThanFiveSecondsOn)
{
    struct Case {
        const char *name;
        std::chrono::milliseconds bumpAfterStart; // the first tick comes at 10 s
    };
    const Case cases[] = {{"4.9 s before the tick", 5100ms}, {"exactly 5 s before it", 5000ms}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        container.invalidate(kdsProvider);
        await(kds()->startPolling());
        advance(c.bumpAfterStart);
        await(kds()->bumpTicket(u"t2"_s));

        advance(10s - c.bumpAfterStart);
        EXPECT_EQ(kdsState().lastBumpedTicketId, u"t2"_s) << "the tick keeps it";
        advance(10s);
        EXPECT_FALSE(kdsState().lastBumpedTicketId);
        EXPECT_FALSE(kdsState().lastBumpedAt);
        EXPECT_FALSE(kdsState().lastBumpedSnapshot);
        kds()->stopPolling();
    }
}

TEST_F(KdsProviderTest, UndoRecallsThenRequeuesAndAFailureShowsWhatTheBackendHolds)
{
    struct Case {
        const char *name;
        std::map<std::string, int> refusals;
        const char *status; // of t2 afterwards
        bool onBoard;
        bool error;
    };
    const Case cases[] = {
        {"both taken", {}, "new", true, false},
        {"recall refused: still bumped", {{"recall", 422}}, "served", false, true},
        {"requeue refused: recalled", {{"requeue", 503}}, "recalled", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        container.invalidate(kdsProvider);
        refusals.clear();
        await(kds()->startPolling());
        await(kds()->bumpTicket(u"t2"_s));
        refusals = c.refusals;
        restaurant.clearRequests();

        await(kds()->undoLastBump());

        QStringList expected{u"PUT /api/v1/kitchen/tickets/t2/recall"_s};
        if (!c.refusals.count("recall"))
            expected << u"PUT /api/v1/kitchen/tickets/t2/requeue"_s;
        EXPECT_EQ(sent(), expected);
        EXPECT_EQ(statusOf(u"t2"_s), QString::fromLatin1(c.status));
        bool visible = false;
        for (const KitchenTicketModel &ticket : kdsState().visibleTickets())
            visible = visible || ticket.id() == u"t2"_s;
        EXPECT_EQ(visible, c.onBoard);
        EXPECT_EQ(bool(kdsState().error), c.error);
        EXPECT_FALSE(kdsState().lastBumpedTicketId) << "gone whatever happened";

        restaurant.clearRequests();
        await(kds()->undoLastBump());
        EXPECT_TRUE(sent().isEmpty()) << "nothing left to undo";
        kds()->stopPolling();
    }
}

TEST_F(KdsProviderTest, ATicketSentWithoutATimeAgesFromWhenItWasFirstSeen)
{
    // The reader stamps such a ticket "now" on every load, as this route does.
    restaurant.on(
        "GET", u"/api/v1/kitchen/tickets/station/:station"_s,
        [this](const RecordedRequest &, const RouteParams &) {
            Json undated = kdsTestTicket("tu", "ks-1");
            undated["created_at"] = clock.now().toString(Qt::ISODateWithMs).toStdString();
            return FakeResponse::json(200, Json{{"data", {undated, kdsTestTicket("t1", "ks-1")}}});
        });
    await(kds()->startPolling());
    const QDateTime firstSeen = clock.now();
    advance(10s);
    advance(10s);

    EXPECT_EQ(shown(u"tu"_s)->createdAt(), firstSeen);
    EXPECT_EQ(shown(u"tu"_s)->ageSeconds(clock.now()), 20);
    EXPECT_EQ(shown(u"t1"_s)->createdAt(), QDateTime(QDate(2026, 12, 15), QTime(8, 55)));

    KdsTicketTimes times;
    const KitchenTicketModel dated = KitchenTicketModel::fromJson(kdsTestTicket("d", "ks-1"));
    KitchenTicketModel::Changes earlier;
    earlier.createdAt = QDateTime(QDate(2026, 12, 15), QTime(8, 0));
    const KitchenTicketModel corrected = dated.copyWith(earlier);
    EXPECT_EQ(times.keep(dated, clock.now()), dated);
    EXPECT_EQ(times.keep(corrected, clock.now()), corrected) << "an earlier time is taken";
    EXPECT_EQ(times.keep(dated, clock.now()).createdAt(), corrected.createdAt());
    times.forgetUnseenSince(clock.now().addSecs(1));
    EXPECT_EQ(times.size(), 0);
}

TEST_F(KdsProviderTest, TheSummaryCountsTheBoardAndNeverAgesBelowZero)
{
    struct Case {
        const char *name;
        QList<Json> tickets;
        int pending;
        int inProgress;
        int ready;
        std::int64_t longest;
    };
    Json future = kdsTestTicket("f", "ks-1");
    future["created_at"] = "2026-12-15T09:10:00";
    const Case cases[] = {
        {"all finished",
         {kdsTestTicket("a", "ks-1", "served"), kdsTestTicket("b", "ks-1", "voided"),
          kdsTestTicket("c", "ks-1", "cancelled")},
         0,
         0,
         0,
         0},
        {"a mix",
         {kdsTestTicket("a", "ks-1"), kdsTestTicket("b", "ks-1", "ready"),
          kdsTestTicket("c", "ks-1", "recalled")},
         1,
         0,
         1,
         300},
        {"stamped ahead of this clock", {future}, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<KitchenTicketModel> records;
        for (const Json &ticket : c.tickets)
            records << KitchenTicketModel::fromJson(ticket);
        const KdsSummaryModel summary = KdsNotifier::_calculateSummary(records, clock.now());
        EXPECT_EQ(summary.pendingTickets(), c.pending);
        EXPECT_EQ(summary.inProgressTickets(), c.inProgress);
        EXPECT_EQ(summary.readyTickets(), c.ready);
        EXPECT_EQ(summary.longestWaitSeconds(), c.longest);
        EXPECT_EQ(summary.completedToday(), 0);
        EXPECT_EQ(summary.lastUpdated(), clock.now());
    }
}

TEST_F(KdsProviderTest, ASuccessfulBumpAsksForTheFloorTablesOnce)
{
    int floorReloads = 0;
    KdsNotifier::Hooks hooks;
    hooks.bumped = [&floorReloads] { ++floorReloads; };
    auto holder = std::make_shared<KdsNotifier>(
        [this] { return container.read(kitchenApiProvider); }, 10s, clock, std::move(hooks));
    await(holder->loadStations());
    refusals = {{"bump", 422}};
    await(holder->bumpTicket(u"t2"_s));
    EXPECT_EQ(floorReloads, 0);
    refusals.clear();
    await(holder->bumpTicket(u"t2"_s));
    EXPECT_EQ(floorReloads, 1);
    holder->dispose();
    await(holder->bumpTicket(u"t1"_s));
    EXPECT_EQ(floorReloads, 1);
}

TEST_F(KdsProviderTest, TheClearAllAndAStoreSwitchEndTheHolderAndItsPolling)
{
    await(kds()->startPolling());
    const std::shared_ptr<KdsNotifier> held = kds();
    start(AuthState({.status = AuthStatus::staffLoggedIn,
                     .selectedStore = StoreModel({.id = "22", .name = "Lagoon"}),
                     .selectedStoreBackend = StoreBackend::restaurant}));
    EXPECT_TRUE(held->isDisposed());
    EXPECT_NE(kds(), held);
    EXPECT_TRUE(kdsState().tickets.isEmpty()) << "a new holder starts empty";

    await(kds()->startPolling());
    const std::shared_ptr<KdsNotifier> second = kds();
    await(container.read(clearAllCachesProvider)());
    EXPECT_TRUE(second->isDisposed());
    EXPECT_FALSE(second->hasTimer());
    restaurant.clearRequests();
    advance(60s);
    EXPECT_EQ(sentCount(), 0);
}

TEST_F(KdsProviderTest, ABumpReloadsTheShownFloorsTablesWithoutMakingAFloor)
{
    restaurant.onJson(
        "GET", u"/api/v1/floor-plans"_s,
        Json{
            {"data",
             {{{"id", "A"}, {"name", "Floor A"}, {"restaurant_id", "21"}, {"is_default", true}}}}});
    restaurant.onJson(
        "GET", u"/api/v1/tables"_s,
        Json{{"data",
              {{{"id", "A1"}, {"name", "A1"}, {"floor_plan_id", "A"}, {"status", "available"}}}}});
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(
        waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    await(kds()->loadStations());
    await(kds()->bumpTicket(u"t2"_s));
    EXPECT_FALSE(container.exists(floorPlanProvider)) << "no floor is made to be reloaded";

    await(container.notifier(floorPlanProvider)->loadFloorPlans());
    ASSERT_EQ(container.read(floorPlanProvider).selectedFloorPlanId, u"A"_s);
    int reloads = 0;
    const auto watching = container.listen(
        floorPlanProvider, [&reloads](const FloorPlanState *, const FloorPlanState &next) {
            if (next.selectedFloorPlanId == u"A"_s && !next.tables.isEmpty())
                ++reloads;
        });
    await(kds()->bumpTicket(u"t1"_s));
    EXPECT_TRUE(waitUntil([&reloads] { return reloads >= 1; }));
    container.notifier(floorPlanProvider)->dispose();
}

TEST_F(KdsProviderTest, ALoadedListGoesToTheDevicePrintingOfTheSelectedStore)
{
    await(kds()->startPolling());
    EXPECT_EQ(handedOn, QStringList{u"3:t1=new,t2=in_progress"_s});
    EXPECT_FALSE(container.exists(kdsDevicePrintingProvider)) << "this test's entry stands in";

    // What the entry runs when it is not stood in for: one pass of the store's printing.
    const KdsState state = kdsState();
    await(kdsRunDevicePrinting(&container, state.stations, state.tickets));
    ASSERT_TRUE(container.exists(kdsDevicePrintingProvider));
    const std::shared_ptr<KdsDevicePrinting> printing =
        container.notifier(kdsDevicePrintingProvider);
    EXPECT_EQ(printing->restaurantId(), u"21"_s);
    EXPECT_TRUE(printing->isProfileLoaded());
    EXPECT_FALSE(printing->state().busy());
    EXPECT_FALSE(printing->state().message());
}

TEST_F(KdsProviderTest, ALateAnswerForAnEarlierStationIsDropped)
{
    await(kds()->startPolling());
    ticketDelays["ks-1"] = 5s;
    QCoro::Task<> earlier = kds()->selectStation(u"ks-1"_s);
    ASSERT_TRUE(held(1));

    await(kds()->selectStation(u"ks-2"_s));
    clock.advance(5s);
    await(std::move(earlier));

    EXPECT_EQ(kdsState().selectedStationId, u"ks-2"_s);
    EXPECT_EQ(kdsTestIds(kdsState().tickets), QStringList{"t3=ready"});
}

TEST_F(KdsProviderTest, ADuplicatedIdShowsOnceAndAPatchReplacesEveryCopyOrJoinsTheEnd)
{
    tickets = Json::array({kdsTestTicket("t1", "ks-1"), kdsTestTicket("t1", "ks-1"),
                           kdsTestTicket("t2", "ks-1", "in_progress")});
    await(kds()->startPolling());
    EXPECT_EQ(kdsTestIds(kdsState().visibleTickets()), (QStringList{"t1=new", "t2=in_progress"}));

    await(kds()->startTicket(u"t1"_s));
    EXPECT_EQ(kdsTestIds(kdsState().tickets),
              (QStringList{"t1=in_progress", "t1=in_progress", "t2=in_progress"}));

    // A load lands while the action is on its way and no longer lists the ticket.
    actionDelay = 3s;
    QCoro::Task<> ready = kds()->markReady(u"t2"_s);
    ASSERT_TRUE(held(1));
    const Json answerable = tickets;
    tickets = Json::array({kdsTestTicket("t1", "ks-1")});
    await(kds()->loadTickets(u"ks-1"_s));
    EXPECT_EQ(kdsTestIds(kdsState().tickets), QStringList{"t1=new"});
    tickets = answerable; // the route answers the action from this list
    clock.advance(3s);
    await(std::move(ready));
    EXPECT_EQ(kdsTestIds(kdsState().tickets), (QStringList{"t1=new", "t2=ready"}));
}

TEST_F(KdsProviderTest, AnUnchangedPollKeepsTheHeldListsSoNothingShownMoves)
{
    await(kds()->startPolling());
    const KdsState first = kdsState();

    advance(10s);
    const KdsState same = kdsState();
    EXPECT_TRUE(same.tickets.isSharedWith(first.tickets)) << "the same tickets keep their list";
    EXPECT_TRUE(same.stations.isSharedWith(first.stations));
    EXPECT_EQ(same.summary->longestWaitSeconds(), 310) << "the figures still follow the clock";

    tickets[1]["status"] = "ready";
    advance(10s);
    const KdsState moved = kdsState();
    EXPECT_FALSE(moved.tickets.isSharedWith(first.tickets));
    EXPECT_EQ(kdsTestIds(moved.visibleTickets()), (QStringList{"t1=new", "t2=ready"}));
    EXPECT_TRUE(moved.stations.isSharedWith(first.stations));
}

TEST(KdsStateTest, TheNewTicketCountIsTheNewTicketsListed)
{
    KdsState state;
    state.stations = {KitchenStationModel::fromJson(kdsTestStation("ks-1")),
                      KitchenStationModel::fromJson(kdsTestStation("ks-2", "printer_only"))};
    struct Case {
        const char *id;
        const char *station;
        const char *status;
    };
    // New ones of a shown station, of a printer-only one, of a station nobody lists, and
    // tickets in every other state.
    const Case cases[] = {
        {"t1", "ks-1", "new"},         {"t2", "ks-2", "new"},      {"t3", "ks-9", "new"},
        {"t4", "ks-1", "in_progress"}, {"t5", "ks-1", "ready"},    {"t6", "ks-1", "served"},
        {"t7", "ks-1", "cancelled"},   {"t8", "ks-1", "recalled"}, {"t9", "ks-1", "new"}};
    for (const Case &each : cases)
        state.tickets << KitchenTicketModel::fromJson(
            kdsTestTicket(each.id, each.station, each.status));
    EXPECT_EQ(kdsTestIds(state.newTickets()), (QStringList{"t1=new", "t3=new", "t9=new"}));
    EXPECT_EQ(state.newTicketCount(), 3);
    state.tickets.clear();
    EXPECT_EQ(state.newTicketCount(), 0);
}
