// The floor's plans and tables over a loopback restaurant backend, a real SQLite file and a fake
// clock: the five-minute memory shared by plans and tables, the device's copies behind it, the
// refusals offline, and table actions that stay done when the device cannot write them down.

#include "data/repositories/restaurant/floor_plan_repository.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "data/api/interceptors/error_interceptor.h"
#include "data/api/restaurant/floor_plan_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kFloorRepoRestaurant = u"21"_s;
const QString kFloorRepoPlansPath = u"/api/v1/floor-plans"_s;
const QString kFloorRepoTablesPath = u"/api/v1/tables"_s;

Json floorRepoTable(const char *id, const char *floor, const char *status = "available")
{
    return Json{{"id", id},
                {"name", std::string("Table ") + id},
                {"floor_plan_id", floor},
                {"status", status},
                {"max_capacity", 4}};
}

Json floorRepoPlan(const char *id, bool isDefault = false)
{
    return Json{{"id", id},
                {"name", std::string("Floor ") + id},
                {"restaurant_id", kFloorRepoRestaurant.toStdString()},
                {"is_default", isDefault}};
}

template<typename Record> QStringList floorRepoIds(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids << record.id();
    ids.sort();
    return ids;
}

class FloorPlanRepositoryTest : public ::testing::Test {
protected:
    FloorPlanRepositoryTest()
    {
        backend.setClock(clock);
        database->setClock(clock);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        api = std::make_shared<FloorPlanApi>(std::make_shared<ApiClient>(connection));
        repository = freshRepository();
        tables["F1"] = Json::array({floorRepoTable("T1", "F1"), floorRepoTable("T2", "F1")});
        tables["F2"] = Json::array({floorRepoTable("T5", "F2")});
        plans = Json::array({floorRepoPlan("F1", true), floorRepoPlan("F2")});
        backend.on("GET", kFloorRepoPlansPath,
                   [this](const RecordedRequest &, const RouteParams &) {
                       return FakeResponse::json(200, Json{{"data", plans}});
                   });
        backend.on("GET", kFloorRepoTablesPath,
                   [this](const RecordedRequest &request, const RouteParams &) {
                       const std::string floor =
                           request.queryValue(u"floor_plan_id"_s).toStdString();
                       FakeResponse answer =
                           tablesDown ? FakeResponse::json(500, Json{{"message", "down"}})
                                      : FakeResponse::json(200, Json{{"data", tables[floor]}});
                       return answer.withDelay(tablesDelay);
                   });
        // Every action answers the table it was asked about, seated with order O7.
        const auto answer = [](const RouteParams &params, const char *status) {
            Json table = floorRepoTable(params.value(u"id"_s).toUtf8().constData(), "F1", status);
            table["current_order_id"] = "O7";
            return FakeResponse::json(200, Json{{"data", table}});
        };
        backend.on("PUT", u"/api/v1/tables/:id/status"_s,
                   [answer](const RecordedRequest &request, const RouteParams &params) {
                       return answer(params, request.json().value("status", "").c_str());
                   });
        backend.on("POST", u"/api/v1/tables/:id/bus"_s,
                   [answer](const RecordedRequest &, const RouteParams &params) {
                       return answer(params, "cleaning");
                   });
        backend.on("POST", u"/api/v1/tables/:id/seat"_s,
                   [answer](const RecordedRequest &, const RouteParams &params) {
                       return answer(params, "seated");
                   });
        backend.on("PUT", u"/api/v1/tables/:id"_s,
                   [answer](const RecordedRequest &, const RouteParams &params) {
                       return answer(params, "available");
                   });
        backend.onJson("POST", u"/api/v1/tables/combine"_s, Json{{"success", true}});
        backend.onJson("POST", u"/api/v1/tables/split"_s, Json{{"success", true}});
        backend.onJson("PUT", u"/api/v1/sections/:id/assign"_s,
                       Json{{"data", {{"id", "S1"}, {"name", "Patio"}, {"floor_plan_id", "F1"}}}});
    }

    std::shared_ptr<FloorPlanRepository> freshRepository()
    {
        return std::make_shared<FloorPlanRepository>(
            api, database, [this] { return online; }, clock);
    }

    int planReads() const { return backend.count("GET", kFloorRepoPlansPath); }
    int tableReads() const { return backend.count("GET", kFloorRepoTablesPath); }
    RestaurantFloorPlanDao &dao() { return database->restaurantFloorPlanDao(); }
    void execute(const QString &sql)
    {
        await(database->run([sql](SqliteConnection &c) { c.execute(sql); }));
    }

    QTemporaryDir dir;
    FakeClock clock;
    FakeBackend backend;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(dir.path() + u"/floor_plan_repository.sqlite"_s);
    bool online = true;
    bool tablesDown = false;
    std::chrono::milliseconds tablesDelay{0};
    Json plans;
    std::map<std::string, Json> tables;
    std::shared_ptr<FloorPlanApi> api;
    std::shared_ptr<FloorPlanRepository> repository;
};

} // namespace

TEST_F(FloorPlanRepositoryTest, PlansAndTablesShareOneFiveMinuteFetchTime)
{
    EXPECT_EQ(floorRepoIds(await(repository->getTables(u"F1"_s))), (QStringList{u"T1"_s, u"T2"_s}));
    clock.advance(299s);
    await(repository->getTables(u"F1"_s));
    ASSERT_EQ(tableReads(), 1);
    EXPECT_EQ(backend.requests("GET", kFloorRepoTablesPath)[0].queryValue(u"floor_plan_id"_s),
              u"F1"_s);

    // A plan read renews the tables' age; a floor without an entry is read at once, and
    // renews the first floor's age in turn.
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    clock.advance(200s);
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(tableReads(), 1);
    await(repository->getTables(u"F2"_s));
    EXPECT_EQ(tableReads(), 2);
    clock.advance(299s);
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(tableReads(), 2);
    clock.advance(1s);
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(tableReads(), 3);

    await(repository->getFloorPlans(kFloorRepoRestaurant));
    EXPECT_EQ(planReads(), 1);
    await(repository->refreshFloorPlans(kFloorRepoRestaurant));
    EXPECT_EQ(planReads(), 2);
}

TEST_F(FloorPlanRepositoryTest, AServerListReplacesTheDevicesCopyWhole)
{
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(floorRepoIds(await(dao().getFloorPlans(kFloorRepoRestaurant))),
              (QStringList{u"F1"_s, u"F2"_s}));
    EXPECT_EQ(floorRepoIds(await(dao().getTables(u"F1"_s))), (QStringList{u"T1"_s, u"T2"_s}));

    // F2 and T2 were deleted on the server: offline they must not come back.
    plans = Json::array({floorRepoPlan("F1", true)});
    tables["F1"] = Json::array({floorRepoTable("T1", "F1")});
    const QList<FloorPlanModel> left = await(repository->refreshFloorPlans(kFloorRepoRestaurant));
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(floorRepoIds(await(dao().getFloorPlans(kFloorRepoRestaurant))), QStringList{u"F1"_s});
    EXPECT_EQ(floorRepoIds(await(dao().getTables(u"F1"_s))), QStringList{u"T1"_s});
    const std::optional<QString> entry =
        await(database->cacheDao().get(cache_keys::floorPlans(kFloorRepoRestaurant)));
    ASSERT_TRUE(entry);
    EXPECT_EQ(json::parse(*entry), Json::array({left.value(0).toJson()}));
}

TEST_F(FloorPlanRepositoryTest, OfflineReadsMemoryThenTheLocalCopyThenTheEntry)
{
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    await(repository->getTables(u"F1"_s));
    backend.clearRequests();
    online = false;
    tables["F1"] = Json::array();

    // The memory answers however old it is.
    clock.advance(1h);
    EXPECT_EQ(floorRepoIds(await(repository->getTables(u"F1"_s))), (QStringList{u"T1"_s, u"T2"_s}));
    // A new repository: the rows.
    const auto restarted = freshRepository();
    EXPECT_EQ(floorRepoIds(await(restarted->getTables(u"F1"_s))), (QStringList{u"T1"_s, u"T2"_s}));
    EXPECT_EQ(floorRepoIds(await(restarted->getFloorPlans(kFloorRepoRestaurant))),
              (QStringList{u"F1"_s, u"F2"_s}));

    // Without rows: the "floor_plans_" entry, and nothing when it is absent or unreadable.
    execute(u"DELETE FROM restaurant_floor_plans"_s);
    EXPECT_EQ(floorRepoIds(await(freshRepository()->getFloorPlans(kFloorRepoRestaurant))),
              (QStringList{u"F1"_s, u"F2"_s}));
    for (const char *text : {"", "[{\"id\": \"F1\"}]", "{\"id\": \"F1\"}", "[1]"}) {
        SCOPED_TRACE(text);
        if (*text)
            await(database->cacheDao().set(cache_keys::floorPlans(kFloorRepoRestaurant),
                                           QString::fromUtf8(text)));
        else
            await(database->cacheDao().remove(cache_keys::floorPlans(kFloorRepoRestaurant)));
        EXPECT_TRUE(await(freshRepository()->getFloorPlans(kFloorRepoRestaurant)).isEmpty());
    }
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(FloorPlanRepositoryTest, AFailingOrUnreadableTablesAnswerFallsBack)
{
    await(repository->getTables(u"F1"_s));
    // One table with a status the reader refuses spoils the whole answer.
    tables["F1"] =
        Json::array({floorRepoTable("T1", "F1", "seated"), floorRepoTable("T9", "F1", "occupied")});
    clock.advance(301s);
    EXPECT_EQ(floorRepoIds(await(repository->getTables(u"F1"_s))), (QStringList{u"T1"_s, u"T2"_s}));
    EXPECT_EQ(tableReads(), 2);
    EXPECT_EQ(floorRepoIds(await(freshRepository()->getTables(u"F1"_s))),
              (QStringList{u"T1"_s, u"T2"_s}))
        << "no memory: the rows";

    tablesDown = true;
    EXPECT_EQ(floorRepoIds(await(freshRepository()->getTables(u"F1"_s))),
              (QStringList{u"T1"_s, u"T2"_s}));
    // Nothing left to fall back to: the local read's failure is the caller's.
    execute(u"DROP TABLE restaurant_tables"_s);
    EXPECT_ANY_THROW(await(freshRepository()->getTables(u"F1"_s)));
}

TEST_F(FloorPlanRepositoryTest, ActionsOfflineAreRefusedBeforeAnyRequest)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(FloorPlanRepository &)> run;
        QString message;
    };
    const auto voided = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Case cases[] = {
        {"status",
         [](FloorPlanRepository &r) {
             return r.updateTableStatus(u"T1"_s, TableStatus::available);
         },
         FloorPlanRepository::statusOfflineMessage()},
        {"bus", [voided](FloorPlanRepository &r) { return voided(r.busTable(u"T1"_s)); },
         FloorPlanRepository::busOfflineMessage()},
        {"seat", [voided](FloorPlanRepository &r) { return voided(r.seatTable(u"T1"_s, 2)); },
         FloorPlanRepository::offlineMessage()},
        {"combine",
         [](FloorPlanRepository &r) {
             return r.combineTables({u"T1"_s, u"T2"_s});
         },
         FloorPlanRepository::offlineMessage()},
        {"split", [](FloorPlanRepository &r) { return r.splitTables(u"C1"_s); },
         FloorPlanRepository::offlineMessage()},
        {"move",
         [voided](FloorPlanRepository &r) { return voided(r.moveTable(u"T1"_s, 1, 2, 3, 4)); },
         FloorPlanRepository::offlineMessage()},
        {"assign",
         [voided](FloorPlanRepository &r) {
             return voided(r.assignServerToSection(u"S1"_s, u"st1"_s));
         },
         FloorPlanRepository::offlineMessage()},
    };
    online = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            await(c.run(*repository));
            ADD_FAILURE() << "not refused";
        } catch (const FloorPlanStateError &error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(QString::fromUtf8(error.what()), u"Bad state: "_s + c.message);
        }
    }
    EXPECT_EQ(FloorPlanRepository::busOfflineMessage(),
              u"Bussing a table requires an online connection"_s);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(FloorPlanRepositoryTest, ADoneActionIsWrittenDownAndStaysDoneWhenTheDeviceCannot)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(FloorPlanRepository &)> run;
        TableStatus stored;
    };
    const auto voided = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Case cases[] = {
        {"status",
         [](FloorPlanRepository &r) { return r.updateTableStatus(u"T1"_s, TableStatus::ordered); },
         TableStatus::ordered},
        {"bus", [voided](FloorPlanRepository &r) { return voided(r.busTable(u"T1"_s)); },
         TableStatus::cleaning},
        {"seat", [voided](FloorPlanRepository &r) { return voided(r.seatTable(u"T1"_s, 3)); },
         TableStatus::occupied},
    };
    for (const bool deviceRefuses : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (deviceRefuses ? ", the write refused" : ""));
            execute(u"DROP TRIGGER IF EXISTS floor_repo_refuse"_s);
            await(repository->getTables(u"F1"_s));
            await(dao().updateTableStatus(u"T1"_s, TableStatus::available));
            if (deviceRefuses)
                execute(u"CREATE TRIGGER floor_repo_refuse BEFORE UPDATE ON restaurant_tables "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
            const int readsBefore = tableReads();

            EXPECT_NO_THROW(await(c.run(*repository)));

            const std::optional<TableModel> row = await(dao().getTable(u"T1"_s));
            ASSERT_TRUE(row);
            EXPECT_EQ(row->status(), deviceRefuses ? TableStatus::available : c.stored);
            EXPECT_EQ(row->currentOrderId(),
                      deviceRefuses ? std::nullopt : std::optional<QString>(u"O7"_s));
            // Either way the memory is dropped: the next read asks the backend.
            await(repository->getTables(u"F1"_s));
            EXPECT_EQ(tableReads(), readsBefore + 1);
        }
    }
}

TEST_F(FloorPlanRepositoryTest, MovesAreSentInWholeUnitsAndDropTheTables)
{
    struct Case {
        double x, y, width, height;
        Json sent;
    };
    const Case cases[] = {
        {10.5, 20.4, 80.5, 79.49,
         Json{{"position_x", 11}, {"position_y", 20}, {"width", 81}, {"height", 79}}},
        {-2.5, -0.4, 100, 60.5,
         Json{{"position_x", -3}, {"position_y", 0}, {"width", 100}, {"height", 61}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sent.dump());
        await(repository->getTables(u"F1"_s));
        backend.clearRequests();
        const TableModel moved = await(repository->moveTable(u"T1"_s, c.x, c.y, c.width, c.height));
        EXPECT_EQ(moved.id(), u"T1"_s);
        ASSERT_EQ(backend.count("PUT", u"/api/v1/tables/T1"_s), 1);
        EXPECT_EQ(backend.lastRequest().json(), c.sent);
        await(repository->getTables(u"F1"_s));
        EXPECT_EQ(tableReads(), 1);
    }
}

TEST_F(FloorPlanRepositoryTest, AServerAssignmentDropsThePlansAndTables)
{
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    await(repository->getTables(u"F1"_s));
    const FloorSectionModel section = await(repository->assignServerToSection(u"S1"_s, u"st1"_s));
    EXPECT_EQ(section.name(), u"Patio"_s);
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"server_id", "st1"}}));
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(planReads(), 2);
    EXPECT_EQ(tableReads(), 2);

    // Combining and splitting drop the tables only.
    await(repository->combineTables({u"T1"_s, u"T2"_s}));
    EXPECT_EQ(backend.lastRequest().json(), (Json{{"table_ids", Json::array({"T1", "T2"})}}));
    await(repository->getTables(u"F1"_s));
    await(repository->splitTables(u"C1"_s));
    await(repository->getTables(u"F1"_s));
    await(repository->getFloorPlans(kFloorRepoRestaurant));
    EXPECT_EQ(tableReads(), 4);
    EXPECT_EQ(planReads(), 2);
}

TEST_F(FloorPlanRepositoryTest, AReadAnsweredAfterAnActionDoesNotBecomeTheCopy)
{
    await(repository->getTables(u"F1"_s));
    clock.advance(301s);
    // A reload's read is on its way when a waiter busses T1: its answer is older than the bus.
    tablesDelay = 2s;
    auto reading = repository->getTables(u"F1"_s);
    ASSERT_TRUE(waitUntil([&] { return backend.pendingResponses() == 1; }));
    tablesDelay = 0ms;
    await(repository->busTable(u"T1"_s));
    clock.advance(2s);
    EXPECT_EQ(floorRepoIds(await(std::move(reading))), (QStringList{u"T1"_s, u"T2"_s}));
    EXPECT_EQ(await(dao().getTable(u"T1"_s))->status(), TableStatus::cleaning);

    await(repository->getTables(u"F1"_s));
    EXPECT_EQ(tableReads(), 3) << "the older answer was not kept as fresh";
}

TEST_F(FloorPlanRepositoryTest, ASnapshotReplacesItsFloorsMemoryAndIsSavedEitherWay)
{
    await(repository->getTables(u"F1"_s));
    TableModel seated = TableModel::fromJson(floorRepoTable("T2", "F1", "seated"));
    TableModel joined = TableModel::fromJson(floorRepoTable("T3", "F1", "reserved"));
    TableModel elsewhere = TableModel::fromJson(floorRepoTable("T8", "F9", "dirty"));
    repository->applyTableSnapshot(seated);
    repository->applyTableSnapshot(joined);
    repository->applyTableSnapshot(elsewhere);
    ASSERT_TRUE(waitUntil([&] { return repository->tasks().isIdle(); }));

    online = false;
    const QList<TableModel> shown = await(repository->getTables(u"F1"_s));
    ASSERT_EQ(floorRepoIds(shown), (QStringList{u"T1"_s, u"T2"_s, u"T3"_s}));
    for (const TableModel &table : shown) {
        if (table.id() == u"T2"_s)
            EXPECT_EQ(table.status(), TableStatus::occupied);
    }
    // F9 had no memory entry and got none; its table is on the device all the same.
    EXPECT_EQ(await(dao().getTable(u"T8"_s))->status(), TableStatus::dirty);
    EXPECT_EQ(floorRepoIds(await(repository->getTables(u"F9"_s))), QStringList{u"T8"_s});
}
