// The floor state over the real floor plan repository, the restaurant client on loopback, a
// temporary database, the in-memory secure store and the fake clock: which floor a load
// chooses and remembers, the 20-second reload and its end with the clear-all, latest loads
// winning, and what the table actions show, leave in `error` and raise.

#include "features/restaurant/floor/state/floor_plan_provider.h"

#include "data/api/request_failure.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/repositories/restaurant/floor_plan_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/async/background_task.h"
#include "services/connectivity_service.h"
#include "session/auth_state.h"
#include "session/clear_all_caches_provider.h"
#include "session/entries/floor_plan_repository_provider.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kFloorStatePlansPath = u"/api/v1/floor-plans"_s;
const QString kFloorStateTablesPath = u"/api/v1/tables"_s;
const QString kFloorStateRememberedKey = u"restaurant_selected_floor_21"_s;

Json floorStateTable(const char *id, const char *floor, const char *status = "available")
{
    return Json{{"id", id}, {"name", id}, {"floor_plan_id", floor}, {"status", status}};
}

Json floorStatePlan(const char *id, bool isDefault = false)
{
    return Json{{"id", id},
                {"name", std::string("Floor ") + id},
                {"restaurant_id", "21"},
                {"is_default", isDefault}};
}

template<typename Record> QStringList floorStateIds(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids << record.id();
    return ids;
}

TableModel floorStateRecord(const char *id, const char *floor, const char *status = "available")
{
    return TableModel::fromJson(floorStateTable(id, floor, status));
}

class FloorPlanProviderTest : public SessionHolderFixture {
protected:
    FloorPlanProviderTest()
    {
        database->setClock(clock);
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        restaurant.on("GET", kFloorStatePlansPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", plans}});
                      });
        restaurant.on("GET", kFloorStateTablesPath,
                      [this](const RecordedRequest &request, const RouteParams &) {
                          const std::string floor =
                              request.queryValue(u"floor_plan_id"_s).toStdString();
                          return FakeResponse::json(200, Json{{"data", tables[floor]}})
                              .withDelay(delays[floor]);
                      });
        restaurant.on("PUT", u"/api/v1/tables/:id/status"_s,
                      [](const RecordedRequest &request, const RouteParams &params) {
                          Json table = floorStateTable(params.value(u"id"_s).toUtf8().constData(),
                                                       "A", "ordered");
                          table["status"] = request.json().value("status", "");
                          return FakeResponse::json(200, Json{{"data", table}});
                      });
        // A move answers the table where it was put, or is refused after a second.
        restaurant.on(
            "PUT", u"/api/v1/tables/:id"_s,
            [this](const RecordedRequest &request, const RouteParams &params) {
                if (moveRefused)
                    return FakeResponse::json(422, Json{{"message", "Overlaps another table"}})
                        .withDelay(1s);
                Json table = floorStateTable(params.value(u"id"_s).toUtf8().constData(), "A");
                const Json body = request.json();
                for (const auto &[key, value] : body.items())
                    table[key] = value;
                return FakeResponse::json(200, Json{{"data", table}});
            });
        restaurant.on(
            "PUT", u"/api/v1/sections/:id/assign"_s,
            [this](const RecordedRequest &, const RouteParams &) {
                if (assignRefused)
                    return FakeResponse::json(403, Json{{"message", "Managers only"}});
                return FakeResponse::json(
                    200, Json{{"data", {{"id", "S1"}, {"name", "Patio"}, {"floor_plan_id", "A"}}}});
            });
        plans = Json::array({floorStatePlan("B"), floorStatePlan("A", true)});
        tables["A"] = Json::array({floorStateTable("A1", "A"), floorStateTable("A2", "A")});
        tables["B"] = Json::array({floorStateTable("B1", "B")});
        start(restaurantSession());
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
    }

    // The device saves that table snapshots start end while the database file still exists.
    ~FloorPlanProviderTest() override
    {
        waitUntil([] { return runningBackgroundTasks() == 0; });
    }

    static AuthState restaurantSession(StoreBackend backend = StoreBackend::restaurant)
    {
        return AuthState({.status = AuthStatus::staffLoggedIn,
                          .selectedStore = StoreModel({.id = "21", .name = "Reef"}),
                          .selectedStoreBackend = backend});
    }

    std::shared_ptr<FloorPlanNotifier> floor() { return container.notifier(floorPlanProvider); }
    FloorPlanState floorState() { return container.read(floorPlanProvider); }
    // A new repository with empty memory, and with it a new holder.
    void freshHolder() { container.invalidate(floorPlanRepositoryProvider); }
    int tableReads() const { return restaurant.count("GET", kFloorStateTablesPath); }
    void forceOffline(bool offline)
    {
        container.read(connectivityServiceProvider)->setForcedOffline(offline);
    }
    // The text form of what the action raised; none when it raised nothing.
    static std::optional<QString> raisedText(QCoro::Task<> action)
    {
        try {
            await(std::move(action));
        } catch (...) {
            return floorFailureText(std::current_exception());
        }
        return std::nullopt;
    }
    std::optional<TableModel> shownTable(const QString &id)
    {
        for (const TableModel &table : floorState().tables) {
            if (table.id() == id)
                return table;
        }
        return std::nullopt;
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"floor_state.sqlite"_s));
    Json plans;
    std::map<std::string, Json> tables;
    std::map<std::string, std::chrono::milliseconds> delays;
    bool moveRefused = false;
    bool assignRefused = false;
};

} // namespace

TEST_F(FloorPlanProviderTest, AFirstLoadChoosesTheShownRememberedDefaultOrFirstFloor)
{
    struct Case {
        const char *name;
        std::optional<QString> remembered;
        Json plans;
        std::optional<QString> chosen;
    };
    const Json bAndDefaultA = Json::array({floorStatePlan("B"), floorStatePlan("A", true)});
    const Case cases[] = {
        {"nothing remembered: the default", std::nullopt, bAndDefaultA, u"A"_s},
        {"the remembered floor", u"B"_s, bAndDefaultA, u"B"_s},
        {"a remembered floor that is gone", u"Z"_s, bAndDefaultA, u"A"_s},
        {"no default: the first", std::nullopt,
         Json::array({floorStatePlan("B"), floorStatePlan("A")}), u"B"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshHolder();
        plans = c.plans;
        if (c.remembered)
            store->set(kFloorStateRememberedKey, *c.remembered);
        else
            store->erase(kFloorStateRememberedKey);

        await(floor()->loadFloorPlans());

        const FloorPlanState state = floorState();
        EXPECT_EQ(floorStateIds(state.floorPlans), (QStringList{u"B"_s, u"A"_s}));
        EXPECT_EQ(state.selectedFloorPlanId, c.chosen);
        EXPECT_EQ(state.selectedFloorPlan()->id(), c.chosen);
        EXPECT_EQ(floorStateIds(state.tables),
                  c.chosen == u"A"_s ? (QStringList{u"A1"_s, u"A2"_s}) : QStringList{u"B1"_s});
        EXPECT_FALSE(state.isLoading);
        EXPECT_EQ(state.error, std::nullopt);
        EXPECT_EQ(state.lastUpdated, clock.now());
        EXPECT_EQ(store->value(kFloorStateRememberedKey), c.chosen);
    }
}

TEST_F(FloorPlanProviderTest, ARestaurantWithoutPlansShowsNothingAndStopsTheReload)
{
    store->set(kFloorStateRememberedKey, u"B"_s);
    await(floor()->loadFloorPlans());
    floor()->selectTable(u"B1"_s);
    ASSERT_EQ(floorState().selectedTableId, u"B1"_s);

    plans = Json::array();
    await(floor()->refresh());
    const FloorPlanState state = floorState();
    EXPECT_TRUE(state.floorPlans.isEmpty());
    EXPECT_EQ(state.selectedFloorPlanId, std::nullopt);
    EXPECT_EQ(state.selectedTableId, std::nullopt);
    EXPECT_TRUE(state.tables.isEmpty());
    EXPECT_FALSE(store->contains(kFloorStateRememberedKey));

    restaurant.clearRequests();
    for (int tick = 0; tick < 20; ++tick)
        clock.advance(20s);
    EXPECT_EQ(tableReads(), 0);
}

TEST_F(FloorPlanProviderTest, TablesReloadEveryTwentySecondsUntilTheClearAll)
{
    await(floor()->loadFloorPlans());
    ASSERT_EQ(tableReads(), 1);
    tables["A"] = Json::array({floorStateTable("A1", "A"), floorStateTable("A3", "A")});

    // The repository serves the ticks from memory until its copy is five minutes old.
    for (int tick = 1; tick < 15; ++tick)
        clock.advance(20s);
    EXPECT_EQ(tableReads(), 1);
    EXPECT_EQ(floorStateIds(floorState().tables), (QStringList{u"A1"_s, u"A2"_s}));
    clock.advance(20s);
    ASSERT_TRUE(waitUntil([&] { return floorStateIds(floorState().tables).contains(u"A3"_s); }));
    EXPECT_EQ(tableReads(), 2);

    // A screen may still hold the old holder: its timer stops all the same.
    const std::shared_ptr<FloorPlanNotifier> held = floor();
    await(container.read(clearAllCachesProvider)());
    EXPECT_TRUE(held->isDisposed());
    restaurant.clearRequests();
    for (int tick = 0; tick < 60; ++tick)
        clock.advance(20s);
    EXPECT_TRUE(held->tasks().isIdle());
    EXPECT_EQ(tableReads(), 0);
    EXPECT_EQ(restaurant.count("GET", kFloorStatePlansPath), 0);
}

TEST_F(FloorPlanProviderTest, TheLatestTableLoadWinsWhicheverAnswersFirst)
{
    struct Case {
        std::chrono::milliseconds first;
        std::chrono::milliseconds second;
    };
    for (const Case &c : {Case{3s, 1s}, Case{1s, 3s}}) {
        SCOPED_TRACE(c.first.count());
        freshHolder();
        restaurant.clearRequests();
        delays["A"] = c.first;
        delays["B"] = c.second;
        auto earlier = floor()->loadTables(u"A"_s);
        auto later = floor()->loadTables(u"B"_s);
        ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 2; }));
        clock.advance(1s);
        clock.advance(2s);
        await(std::move(earlier));
        await(std::move(later));
        EXPECT_EQ(floorState().selectedFloorPlanId, u"B"_s);
        EXPECT_EQ(floorStateIds(floorState().tables), QStringList{u"B1"_s});
    }
}

TEST_F(FloorPlanProviderTest, SelectingAFloorRemembersItAndAnUnknownOneChangesNothing)
{
    await(floor()->loadFloorPlans());
    floor()->selectTable(u"A2"_s);

    await(floor()->selectFloorPlan(u"Z"_s));
    FloorPlanState state = floorState();
    EXPECT_EQ(state.error, FloorPlanNotifier::floorGoneMessage());
    EXPECT_EQ(state.error, u"This floor is no longer available. Refresh the floor list."_s);
    EXPECT_EQ(state.selectedFloorPlanId, u"A"_s);
    EXPECT_EQ(state.selectedTableId, u"A2"_s);
    EXPECT_EQ(floorStateIds(state.tables), (QStringList{u"A1"_s, u"A2"_s}));

    await(floor()->selectFloorPlan(u"B"_s));
    state = floorState();
    EXPECT_EQ(state.error, std::nullopt);
    EXPECT_EQ(state.selectedFloorPlanId, u"B"_s);
    EXPECT_EQ(state.selectedTableId, std::nullopt);
    EXPECT_EQ(floorStateIds(state.tables), QStringList{u"B1"_s});
    EXPECT_EQ(store->value(kFloorStateRememberedKey), u"B"_s);
}

TEST_F(FloorPlanProviderTest, AnAppliedTableReplacesItsNamesakeAndJoinsOnlyItsOwnFloor)
{
    await(floor()->loadFloorPlans());
    floor()->selectTable(u"A1"_s);

    floor()->applyTable(floorStateRecord("A2", "A", "seated"));
    floor()->applyTable(floorStateRecord("A10", "A"));
    floor()->applyTable(floorStateRecord("B7", "B"));

    const FloorPlanState state = floorState();
    EXPECT_EQ(floorStateIds(state.tables), (QStringList{u"A1"_s, u"A2"_s, u"A10"_s}));
    EXPECT_EQ(shownTable(u"A2"_s)->status(), TableStatus::occupied);
    EXPECT_EQ(state.selectedTableId, u"A1"_s);
}

TEST_F(FloorPlanProviderTest, AStatusChangeShowsOnlyAfterTheBackendAndIsRefusedOffline)
{
    Json ordered = floorStateTable("A1", "A", "ordered");
    ordered["current_order_id"] = "O1";
    tables["A"] = Json::array({ordered, floorStateTable("A2", "A")});
    await(floor()->loadFloorPlans());

    await(floor()->updateTableStatus(u"A1"_s, TableStatus::available));
    EXPECT_EQ(shownTable(u"A1"_s)->status(), TableStatus::available);
    EXPECT_EQ(shownTable(u"A1"_s)->currentOrderId(), std::nullopt);

    forceOffline(true);
    restaurant.clearRequests();
    EXPECT_THROW(await(floor()->updateTableStatus(u"A2"_s, TableStatus::dirty)),
                 FloorPlanStateError);
    EXPECT_EQ(floorState().error,
              u"Bad state: Table status changes require an online connection"_s);
    EXPECT_EQ(shownTable(u"A2"_s)->status(), TableStatus::available);
    EXPECT_TRUE(restaurant.requests().isEmpty());
}

TEST_F(FloorPlanProviderTest, CombiningOneTableIsRefusedBeforeAnything)
{
    await(floor()->loadFloorPlans());
    restaurant.clearRequests();
    try {
        await(floor()->combineTables({u"A1"_s}));
        ADD_FAILURE() << "combined one table";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "Select at least two tables");
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(floorState().error, std::nullopt);
}

TEST_F(FloorPlanProviderTest, AMoveShowsAtOnceAndARefusedOneIsPutBackThenRaised)
{
    Json placed = floorStateTable("A1", "A");
    placed["position"] = {{"x", 100}, {"y", 40}, {"width", 90}, {"height", 60}, {"rotation", 45}};
    tables["A"] = Json::array({placed, floorStateTable("A2", "A")});
    await(floor()->loadFloorPlans());

    struct Case {
        const char *table;
        TablePositionModel::Fields shown;
        TablePositionModel::Fields back;
    };
    const Case cases[] = {
        {"A1",
         {.x = 300, .y = 200, .width = 90, .height = 60, .rotation = 45},
         {.x = 100, .y = 40, .width = 90, .height = 60, .rotation = 45}},
        {"A2",
         {.x = 300, .y = 200, .width = 80, .height = 80, .rotation = 0},
         {.x = 50, .y = 50, .width = 80, .height = 80, .rotation = 0}},
    };
    moveRefused = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString id = QString::fromLatin1(c.table);
        auto moving = floor()->moveTable(id, 300, 200);
        EXPECT_EQ(shownTable(id)->position(), TablePositionModel(c.shown));
        EXPECT_EQ(floorState().error, std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
        clock.advance(1s);
        const std::optional<QString> raised = raisedText(std::move(moving));
        EXPECT_EQ(raised, floorState().error);
        EXPECT_TRUE(
            floorState().error->startsWith(u"AppException: Overlaps another table (code: "_s))
            << floorState().error->toStdString();
        EXPECT_EQ(shownTable(id)->position(), TablePositionModel(c.back));
    }

    // An unknown table: nothing at all.
    restaurant.clearRequests();
    await(floor()->moveTable(u"Z9"_s, 1, 1));
    EXPECT_TRUE(restaurant.requests().isEmpty());

    // Accepted: the backend's table is shown.
    moveRefused = false;
    await(floor()->moveTable(u"A2"_s, 10.5, 20.4, 120.0));
    const TablePositionModel moved = *shownTable(u"A2"_s)->position();
    EXPECT_EQ(moved.x(), 11);
    EXPECT_EQ(moved.y(), 20);
    EXPECT_EQ(moved.width(), 120);
    EXPECT_EQ(moved.height(), 80);
}

TEST_F(FloorPlanProviderTest, AServerAssignmentReloadsOrRaisesWhatWentWrong)
{
    await(floor()->loadFloorPlans());
    assignRefused = true;
    const std::optional<QString> raised =
        raisedText(floor()->assignServerToSection(u"S1"_s, u"st1"_s));
    EXPECT_EQ(raised, floorState().error);
    EXPECT_TRUE(floorState().error->startsWith(u"AppException: Managers only (code: "_s));

    assignRefused = false;
    const int planReads = restaurant.count("GET", kFloorStatePlansPath);
    const int reads = tableReads();
    await(floor()->assignServerToSection(u"S1"_s, u"st1"_s));
    EXPECT_EQ(restaurant.count("GET", kFloorStatePlansPath), planReads + 1);
    EXPECT_EQ(tableReads(), reads + 2) << "the section's tables, then the refresh's";
    EXPECT_EQ(floorState().error, std::nullopt);
}

TEST_F(FloorPlanProviderTest, APlanLoadKeepsItsFailureWithoutRaising)
{
    // The secure store cannot be read: the bare message of the AppException.
    store->failAll();
    QString expected;
    try {
        await(container.read(secureStorageProvider)->readRequired(kFloorStateRememberedKey));
    } catch (const AppException &error) {
        expected = error.message();
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_NO_THROW(await(floor()->loadFloorPlans()));
    EXPECT_EQ(floorState().error, expected);
    EXPECT_FALSE(floorState().isLoading);
    store->recover();

    // A store on the retail backend is no restaurant: the initial state and a hint.
    start(restaurantSession(StoreBackend::retail));
    await(floor()->loadFloorPlans());
    const FloorPlanState state = floorState();
    EXPECT_EQ(state.error, u"Select a restaurant to continue."_s);
    EXPECT_TRUE(state.floorPlans.isEmpty());
    EXPECT_EQ(state.selectedFloorPlanId, std::nullopt);
}

TEST(FloorTableOrderTest, NamesSortNaturallyTrimmedAndCaseBlind)
{
    struct Case {
        QStringList names;
        QStringList sorted;
    };
    const Case cases[] = {
        {{u"T10"_s, u"t2"_s, u"T1"_s, u" T1"_s}, {u" T1"_s, u"T1"_s, u"t2"_s, u"T10"_s}},
        {{u"T02"_s, u"T2"_s, u"T1"_s}, {u"T1"_s, u"T2"_s, u"T02"_s}},
        {{u"b"_s, u"A"_s, u"a"_s, u"B"_s}, {u"A"_s, u"a"_s, u"B"_s, u"b"_s}},
        {{u"Table 10"_s, u"Bar 2"_s, u"Table 9"_s}, {u"Bar 2"_s, u"Table 9"_s, u"Table 10"_s}},
        {{u"T1a"_s, u"T1"_s}, {u"T1"_s, u"T1a"_s}},
        {{u"T100000000000000000000"_s, u"T99999999999999999999"_s},
         {u"T99999999999999999999"_s, u"T100000000000000000000"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(u'|').toStdString());
        QList<TableModel> tables;
        int n = 0;
        for (const QString &name : c.names)
            tables << TableModel(TableModel::Fields{
                .id = QString::number(n++), .name = name, .floorPlanId = u"A"_s});
        QStringList sorted;
        for (const TableModel &table : sortedFloorTables(tables))
            sorted << table.name();
        EXPECT_EQ(sorted, c.sorted);
    }
    // The same name: by id.
    const TableModel second(TableModel::Fields{.id = u"b"_s, .name = u"T1"_s});
    const TableModel first(TableModel::Fields{.id = u"a"_s, .name = u"T1"_s});
    EXPECT_EQ(floorStateIds(sortedFloorTables({second, first})), (QStringList{u"a"_s, u"b"_s}));
}

TEST(FloorFailureTextTest, EachFailureKeepsItsTextForm)
{
    const auto text = [](auto error) { return floorFailureText(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(AppException(u"Table not found"_s, u"NOT_FOUND"_s)),
              u"AppException: Table not found (code: NOT_FOUND)"_s);
    // The restaurant client's failure is worded by the AppException it carries.
    EXPECT_EQ(text(RequestFailure(
                  HttpRequest{}, FailureKind::BadResponse, std::nullopt,
                  std::make_exception_ptr(ValidationException(u"Overlaps"_s, u"VALIDATION"_s)),
                  u"Overlaps"_s)),
              u"AppException: Overlaps (code: VALIDATION)"_s);
    EXPECT_EQ(text(FloorPlanStateError(u"offline"_s)), u"Bad state: offline"_s);
    EXPECT_EQ(text(std::runtime_error("disk I/O error")), u"disk I/O error"_s);
    EXPECT_EQ(floorFailureText(nullptr), QString());
}
