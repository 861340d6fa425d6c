// The restaurant floor plan copy: the stored forms of plans and tables, reading stored texts
// back (fallbacks for unknown names, failures for bad JSON), status changes that touch only the
// service columns, and a table list saved all or nothing.

#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_exception.h"
#include "data/local/database_probe.h"
#include "data/local/qt_printers.h"
#include "data/models/record_format_exception.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

namespace kelvra {
namespace {

class RestaurantFloorPlanDaoTest : public ::testing::Test {
protected:
    RestaurantFloorPlanDaoTest() { db.setClock(clock); }

    test::FakeClock clock;
    AppDatabase db{AppDatabase::defaultPath()};
    RestaurantFloorPlanDao &floor = db.restaurantFloorPlanDao();

    QStringList row(const QString &query) { return test::firstRow(db, query); }
    QString nowSeconds() const { return QString::number(clock.now().toSecsSinceEpoch()); }
    void exec(const QString &sql, SqlArgs args = {})
    {
        test::await(db.run([sql, args](SqliteConnection &c) { c.execute(sql, args); }));
    }
    // A row as another build, or a damaged file, could have left it.
    void storeTableRow(const QString &id, const QString &column, const SqlValue &value)
    {
        exec(QStringLiteral("INSERT INTO restaurant_tables (id, floor_plan_id, name, ") + column +
                 QStringLiteral(") VALUES (?, 'P1', 'T', ?)"),
             {id, value});
    }
    void storePlanRow(const QString &id, const QString &column, const SqlValue &value)
    {
        exec(QStringLiteral("INSERT INTO restaurant_floor_plans (id, store_id, name, ") + column +
                 QStringLiteral(") VALUES (?, 'S1', 'Main', ?)"),
             {id, value});
    }

    // A record built from its defaults with `change` applied.
    template<class Record>
    static Record record(const std::function<void(typename Record::Fields &)> &change)
    {
        typename Record::Fields fields;
        change(fields);
        return Record(std::move(fields));
    }
    static FloorSectionModel section(const QString &id, const QString &name,
                                     const QString &floorPlanId)
    {
        return record<FloorSectionModel>([&](FloorSectionModel::Fields &f) {
            f.id = id;
            f.name = name;
            f.floorPlanId = floorPlanId;
        });
    }
    static FloorPlanModel plan(const QString &id, const QString &storeId)
    {
        FloorPlanModel::Fields fields;
        fields.id = id;
        fields.name = QStringLiteral("Main floor");
        fields.storeId = storeId;
        return FloorPlanModel(fields);
    }
    static TableModel table(const QString &id, TableStatus status = TableStatus::available)
    {
        TableModel::Fields fields;
        fields.id = id;
        fields.name = QStringLiteral("Table ") + id;
        fields.floorPlanId = QStringLiteral("P1");
        fields.status = status;
        return TableModel(fields);
    }
    // A table with every stored column filled and every column-less field set too.
    static TableModel seatedTable(const QString &id)
    {
        TableModel::Fields f = table(id).fields();
        f.sectionId = QStringLiteral("SEC1");
        f.seats = 6;
        f.minSeats = 2;
        f.maxSeats = 8;
        f.shape = TableShape::round;
        f.status = TableStatus::checkPresented;
        f.position = record<TablePositionModel>([](TablePositionModel::Fields &p) {
            p.x = 40;
            p.y = 60.5;
            p.width = 80;
            p.rotation = 90;
        });
        f.currentOrderId = QStringLiteral("O9");
        f.currentOrderNumber = QStringLiteral("R-0009");
        f.currentOrderStatus = QStringLiteral("ready");
        f.currentOrderTotalCents = 4150;
        f.currentOrderSubtotalCents = 3800;
        f.unsentItemCount = 2;
        f.lastActivityAt = QDateTime(QDate(2026, 12, 15), QTime(8, 50), Qt::LocalTime);
        f.currentServerId = QStringLiteral("staff-7");
        f.serverName = QStringLiteral("Aisha");
        f.guestCount = 4;
        f.seatedAt = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::LocalTime);
        f.currentTotalCents = 4150;
        f.isActive = false;
        f.isCombined = true;
        f.isReservable = false;
        f.combinedTableIds = {QStringLiteral("T3"), QStringLiteral("T2")};
        f.combinationId = QStringLiteral("C1");
        f.isCombinationPrimary = true;
        f.combinedCapacity = 12;
        f.reservationId = QStringLiteral("RES1");
        f.reservationGuestName = QStringLiteral("Hassan");
        f.reservationPartySize = 5;
        f.nextReservationAt = QDateTime(QDate(2026, 12, 15), QTime(19, 0), Qt::LocalTime);
        f.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
        f.updatedAt = QDateTime(QDate(2026, 12, 14), QTime(22, 0, 1), Qt::LocalTime);
        return TableModel(f);
    }
};

} // namespace

TEST(TableStatusTexts, NamesAreStoredFormsAndWireTextsAreTheServers)
{
    QStringList names;
    QStringList wire;
    for (const TableStatus status : allTableStatuses()) {
        names << tableStatusName(status);
        wire << tableStatusWireText(status);
        EXPECT_EQ(tableStatusFromName(tableStatusName(status)), status);
    }
    EXPECT_EQ(names, (QStringList{"available", "occupied", "ordered", "checkPresented", "reserved",
                                  "dirty", "cleaning", "blocked"}));
    EXPECT_EQ(wire, (QStringList{"available", "seated", "ordered", "check_presented", "reserved",
                                 "dirty", "cleaning", "blocked"}));
    QStringList shapes;
    for (const TableShape shape : allTableShapes())
        shapes << tableShapeName(shape) + QLatin1Char('/') + tableShapeWireText(shape);
    EXPECT_EQ(shapes,
              (QStringList{"square/square", "round/round", "rectangle/rectangle", "oval/oval"}));
}

TEST_F(RestaurantFloorPlanDaoTest, PlanIsStoredInItsJsonFormsAndReadsBackTheSame)
{
    FloorPlanModel::Fields fields = plan("P1", "S1").fields();
    fields.isActive = false;
    fields.isDefault = true;
    FloorSectionModel::Fields terrace = section("SEC1", "Terrace", "P1").fields();
    terrace.sortOrder = 2;
    terrace.isActive = false;
    terrace.tableIds = {"T1", "T2"};
    terrace.color = QStringLiteral("#ff8800");
    fields.sections = {FloorSectionModel(terrace), section("SEC2", "Bar", "P1")};
    fields.layout = record<FloorLayoutModel>([](FloorLayoutModel::Fields &l) {
        l.width = 1200;
        l.height = 900;
        l.gridSize = 25;
        l.showGrid = false;
    });
    fields.createdAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::LocalTime);
    fields.updatedAt = QDateTime(QDate(2026, 12, 1), QTime(11, 30, 15, 750), Qt::LocalTime);
    const FloorPlanModel full(fields);

    test::await(floor.saveFloorPlan(full));
    test::await(floor.saveFloorPlan(plan("P2", "S1")));

    EXPECT_EQ(row("SELECT store_id, name, is_default, is_active, layout_json, sections_json, "
                  "sort_order, synced_at FROM restaurant_floor_plans WHERE id = 'P1'"),
              (QStringList{"S1", "Main floor", "1", "0",
                           R"({"width":1200,"height":900,"background_image":null,)"
                           R"("grid_size":25,"show_grid":false})",
                           R"([{"id":"SEC1","name":"Terrace","floor_plan_id":"P1","sort_order":2,)"
                           R"("is_active":false,"table_ids":["T1","T2"],"color":"#ff8800",)"
                           R"("icon":null},{"id":"SEC2","name":"Bar","floor_plan_id":"P1",)"
                           R"("sort_order":0,"is_active":true,"table_ids":[],"color":null,)"
                           R"("icon":null}])",
                           "0", nowSeconds()}));
    // Without sections or layout: an empty array, never NULL, and no layout at all.
    EXPECT_EQ(row("SELECT layout_json, sections_json FROM restaurant_floor_plans "
                  "WHERE id = 'P2'"),
              (QStringList{"<null>", "[]"}));

    const QList<FloorPlanModel> plans = test::await(floor.getFloorPlans("S1"));
    ASSERT_EQ(plans.size(), 2);
    const FloorPlanModel &first = plans[0].id() == "P1" ? plans[0] : plans[1];
    const FloorPlanModel &second = plans[0].id() == "P1" ? plans[1] : plans[0];
    // Times come back at whole seconds.
    FloorPlanModel::Fields expected = fields;
    expected.updatedAt = QDateTime(QDate(2026, 12, 1), QTime(11, 30, 15), Qt::LocalTime);
    EXPECT_EQ(first, FloorPlanModel(expected));
    EXPECT_EQ(second, plan("P2", "S1"));
    EXPECT_TRUE(second.sections().isEmpty());
    EXPECT_FALSE(second.layout());
}

TEST_F(RestaurantFloorPlanDaoTest, SavingAPlanAgainReplacesItAndKeepsItsSortOrder)
{
    FloorPlanModel::Fields fields = plan("P1", "S1").fields();
    fields.layout = FloorLayoutModel();
    fields.sections = {section("SEC1", "Bar", "P1")};
    test::await(floor.saveFloorPlan(FloorPlanModel(fields)));
    exec("UPDATE restaurant_floor_plans SET sort_order = 3");

    clock.advance(std::chrono::seconds(90));
    const FloorPlanModel renamed = record<FloorPlanModel>([](FloorPlanModel::Fields &f) {
        f.id = "P1";
        f.name = "Upstairs";
        f.storeId = "S1";
        f.isActive = false;
        f.isDefault = true;
    });
    test::await(floor.saveFloorPlan(renamed));

    EXPECT_EQ(test::rowCount(db, "restaurant_floor_plans"), "1");
    EXPECT_EQ(row("SELECT sort_order, synced_at FROM restaurant_floor_plans"),
              (QStringList{"3", nowSeconds()}));
    EXPECT_EQ(test::await(floor.getFloorPlans("S1")), QList<FloorPlanModel>{renamed});
}

TEST_F(RestaurantFloorPlanDaoTest, PlansOfAnotherStoreAreNeverReturned)
{
    FloorPlanModel::Fields inactive = plan("A2", "S1").fields();
    inactive.isActive = false;
    test::await(floor.saveFloorPlan(plan("A1", "S1")));
    test::await(floor.saveFloorPlan(FloorPlanModel(inactive)));
    test::await(floor.saveFloorPlan(plan("B1", "S2")));

    QStringList ids;
    for (const FloorPlanModel &p : test::await(floor.getFloorPlans("S1")))
        ids << p.id();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"A1", "A2"}));
    EXPECT_EQ(test::await(floor.getFloorPlans("S2")).size(), 1);
    EXPECT_TRUE(test::await(floor.getFloorPlans("S3")).isEmpty());
}

TEST_F(RestaurantFloorPlanDaoTest, StoredPlanJsonReadsWithItsDefaults)
{
    storePlanRow("P1", "sections_json", SqlValue{});
    storePlanRow("P2", "layout_json", QStringLiteral("{}"));
    storePlanRow("P3", "layout_json",
                 QStringLiteral(R"({"width":1200.9,"height":-799.9,"grid_size":null,)"
                                R"("background_image":"floor.png"})"));
    storePlanRow("P4", "sections_json",
                 QStringLiteral(R"([{"id":"X","name":"Patio","floor_plan_id":"P4",)"
                                R"("sort_order":4.7,"table_ids":null}])"));

    std::map<QString, FloorPlanModel> byId;
    for (const FloorPlanModel &p : test::await(floor.getFloorPlans("S1")))
        byId.emplace(p.id(), p);
    ASSERT_EQ(byId.size(), 4u);
    EXPECT_TRUE(byId.at("P1").sections().isEmpty());
    EXPECT_FALSE(byId.at("P1").layout());
    EXPECT_EQ(byId.at("P2").layout(), FloorLayoutModel());
    EXPECT_EQ(byId.at("P2").layout()->width(), 1000);
    EXPECT_EQ(byId.at("P3").layout(), record<FloorLayoutModel>([](FloorLayoutModel::Fields &l) {
                  l.width = 1200;
                  l.height = -799;
                  l.backgroundImage = QStringLiteral("floor.png");
              }));
    EXPECT_EQ(byId.at("P4").sections(),
              QList<FloorSectionModel>{record<FloorSectionModel>([](FloorSectionModel::Fields &f) {
                  f.id = "X";
                  f.name = "Patio";
                  f.floorPlanId = "P4";
                  f.sortOrder = 4;
              })});
}

TEST_F(RestaurantFloorPlanDaoTest, TableIsStoredWholeAndReadsBackWithEveryMember)
{
    const TableModel seated = seatedTable("T1");
    TableModel::Fields bare = table("T2").fields();
    bare.sectionId = QString();
    test::await(floor.saveTable(seated));
    test::await(floor.saveTable(TableModel(bare)));

    EXPECT_EQ(row("SELECT floor_plan_id, section_id, name, seats, min_seats, max_seats, shape, "
                  "status, position_json, current_order_id, current_server_id, server_name, "
                  "guest_count, current_total, is_active, is_reservable, is_combined, "
                  "combined_table_ids_json, reservation_id, synced_at FROM restaurant_tables "
                  "WHERE id = 'T1'"),
              (QStringList{"P1",
                           "SEC1",
                           "Table T1",
                           "6",
                           "2",
                           "8",
                           "round",
                           "checkPresented",
                           R"({"x":40.0,"y":60.5,"width":80.0,"height":100.0,"rotation":90.0})",
                           "O9",
                           "staff-7",
                           "Aisha",
                           "4",
                           "41.5",
                           "0",
                           "0",
                           "1",
                           R"(["T3","T2"])",
                           "RES1",
                           nowSeconds()}));
    // An empty section stays the empty text; no combined ids and no position are NULL.
    EXPECT_EQ(row("SELECT section_id, combined_table_ids_json, position_json, status, shape "
                  "FROM restaurant_tables WHERE id = 'T2'"),
              (QStringList{"", "<null>", "<null>", "available", "square"}));

    // The members without a column too: the order at the table and its reservation.
    EXPECT_EQ(test::await(floor.getTable("T1")), seated);
    EXPECT_EQ(test::await(floor.getTable("T2")), TableModel(bare));
    EXPECT_FALSE(test::await(floor.getTable("nope")));
}

TEST_F(RestaurantFloorPlanDaoTest, EveryStatusIsStoredByItsName)
{
    QList<TableModel> tables;
    for (const TableStatus status : allTableStatuses())
        tables << table(tableStatusName(status), status);
    test::await(floor.saveTables(tables));

    // Each table is named after its status, so every row holds its own name.
    EXPECT_EQ(row("SELECT COUNT(*) FROM restaurant_tables WHERE status = id"), QStringList{"8"});
    for (const TableStatus status : allTableStatuses()) {
        const QString id = tableStatusName(status);
        const auto back = test::await(floor.getTable(id));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->status(), status) << id.toStdString();
    }
}

TEST_F(RestaurantFloorPlanDaoTest, StoredTextsThatNameNoValueReadAsTheFallbacks)
{
    struct Case {
        const char *column;
        const char *stored;
        TableStatus status;
        TableShape shape;
        QString sectionId;
    };
    const Case cases[] = {
        {"status", "seated", TableStatus::available, TableShape::square, ""},
        {"status", "check_presented", TableStatus::available, TableShape::square, ""},
        {"status", "Occupied", TableStatus::available, TableShape::square, ""},
        {"status", "cleaning", TableStatus::cleaning, TableShape::square, ""},
        {"shape", "Round", TableStatus::available, TableShape::square, ""},
        {"shape", "hexagon", TableStatus::available, TableShape::square, ""},
        {"shape", "oval", TableStatus::available, TableShape::oval, ""},
        {"section_id", nullptr, TableStatus::available, TableShape::square, ""},
        {"section_id", "SEC9", TableStatus::available, TableShape::square, "SEC9"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString id = QStringLiteral("T%1").arg(++n);
        storeTableRow(id, QString::fromLatin1(c.column),
                      c.stored ? SqlValue(QString::fromLatin1(c.stored)) : SqlValue{});
        const auto back = test::await(floor.getTable(id));
        ASSERT_TRUE(back) << c.column;
        EXPECT_EQ(back->status(), c.status) << c.column << " " << (c.stored ? c.stored : "NULL");
        EXPECT_EQ(back->shape(), c.shape) << c.column << " " << (c.stored ? c.stored : "NULL");
        EXPECT_EQ(back->sectionId(), c.sectionId) << c.column;
    }
    EXPECT_EQ(test::await(floor.getTables("P1")).size(), n);
}

TEST_F(RestaurantFloorPlanDaoTest, AJsonColumnThatDoesNotDecodeFailsTheWholeRead)
{
    struct Case {
        const char *column;
        const char *stored;
    };
    const Case tableCases[] = {
        {"position_json", "{\"x\": 4"},
        {"position_json", "[1, 2]"},
        {"position_json", R"({"x":"40"})"},
        {"combined_table_ids_json", R"({"T2":true})"},
        {"combined_table_ids_json", R"(["T2", 3])"},
    };
    for (const Case &c : tableCases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        exec("DELETE FROM restaurant_tables");
        test::await(floor.saveTable(table("GOOD")));
        storeTableRow("BAD", QString::fromLatin1(c.column), QString::fromUtf8(c.stored));
        EXPECT_THROW(test::await(floor.getTables("P1")), RecordFormatException);
        EXPECT_THROW(test::await(floor.getTable("BAD")), RecordFormatException);
        EXPECT_TRUE(test::await(floor.getTable("GOOD")));
    }

    const Case planCases[] = {
        {"layout_json", "not json"},
        {"layout_json", "[]"},
        {"layout_json", R"({"width":"wide"})"},
        {"layout_json", R"({"show_grid":1})"},
        {"sections_json", R"({"id":"X"})"},
        {"sections_json", R"([{"name":"Bar","floor_plan_id":"P1"}])"},
        {"sections_json", R"([{"id":7,"name":"Bar","floor_plan_id":"P1"}])"},
        {"sections_json", R"([{"id":"X","name":"Bar","floor_plan_id":"P1","table_ids":[1]}])"},
        {"sections_json", R"(["X"])"},
    };
    for (const Case &c : planCases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        exec("DELETE FROM restaurant_floor_plans");
        test::await(floor.saveFloorPlan(plan("GOOD", "S1")));
        storePlanRow("BAD", QString::fromLatin1(c.column), QString::fromUtf8(c.stored));
        EXPECT_THROW(test::await(floor.getFloorPlans("S1")), RecordFormatException);
    }
}

TEST_F(RestaurantFloorPlanDaoTest, StatusChangesWriteOnlyTheServiceColumns)
{
    struct Case {
        const char *what;
        std::function<QCoro::Task<>(RestaurantFloorPlanDao &)> change;
        QStringList statusAndOrder;
    };
    const Case cases[] = {
        {"occupied with an order",
         [](RestaurantFloorPlanDao &d) {
             return d.updateTableStatus("T1", TableStatus::occupied, QStringLiteral("O1"));
         },
         {"occupied", "O1"}},
        {"occupied without an order",
         [](RestaurantFloorPlanDao &d) { return d.updateTableStatus("T1", TableStatus::occupied); },
         {"occupied", "<null>"}},
        {"dirty",
         [](RestaurantFloorPlanDao &d) { return d.updateTableStatus("T1", TableStatus::dirty); },
         {"dirty", "<null>"}},
        {"cleared",
         [](RestaurantFloorPlanDao &d) { return d.clearTable("T1"); },
         {"available", "<null>"}},
    };
    const QString untouched =
        "SELECT floor_plan_id, section_id, name, seats, min_seats, max_seats, shape, "
        "position_json, is_active, is_reservable, is_combined, combined_table_ids_json, "
        "reservation_id, created_at, synced_at FROM restaurant_tables WHERE id = 'T1'";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::await(floor.saveTable(seatedTable("T1")));
        test::await(floor.saveTable(seatedTable("T2")));
        const QStringList before = row(untouched);
        const QStringList otherBefore = row("SELECT * FROM restaurant_tables WHERE id = 'T2'");

        clock.advance(std::chrono::minutes(10));
        test::await(c.change(floor));

        EXPECT_EQ(row("SELECT status, current_order_id FROM restaurant_tables WHERE id = 'T1'"),
                  c.statusAndOrder);
        EXPECT_EQ(row("SELECT current_server_id, server_name, guest_count, seated_at, "
                      "current_total, updated_at FROM restaurant_tables WHERE id = 'T1'"),
                  (QStringList{"<null>", "<null>", "<null>", "<null>", "<null>", nowSeconds()}));
        EXPECT_EQ(row(untouched), before);
        EXPECT_EQ(row("SELECT * FROM restaurant_tables WHERE id = 'T2'"), otherBefore);
        // The order the server last described is gone with the service; the booking stays.
        const std::optional<TableModel> changed = test::await(floor.getTable("T1"));
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->currentOrderNumber(), std::nullopt);
        EXPECT_EQ(changed->currentOrderStatus(), std::nullopt);
        EXPECT_FALSE(changed->isFoodReady());
        EXPECT_EQ(changed->reservationGuestName(), std::optional<QString>("Hassan"));
    }
}

TEST_F(RestaurantFloorPlanDaoTest, StatusChangesOfAnUnknownTableCreateNothing)
{
    test::await(floor.updateTableStatus("ghost", TableStatus::occupied, QStringLiteral("O1")));
    test::await(floor.clearTable("ghost"));
    EXPECT_EQ(test::rowCount(db, "restaurant_tables"), "0");
    EXPECT_FALSE(test::await(floor.getTable("ghost")));
}

TEST_F(RestaurantFloorPlanDaoTest, SaveTablesWritesTheWholeListOrNothing)
{
    test::await(floor.saveTable(table("T1", TableStatus::occupied)));
    // The file refuses one row of the list, as a full disk or a damaged page would.
    exec("CREATE TRIGGER refuse_t3 BEFORE INSERT ON restaurant_tables WHEN NEW.id = 'T3' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    EXPECT_THROW(test::await(floor.saveTables({table("T1"), table("T2"), table("T3")})),
                 DatabaseException);
    EXPECT_EQ(row("SELECT group_concat(id || ':' || status) FROM restaurant_tables"),
              QStringList{"T1:occupied"});

    test::await(floor.saveTables({}));
    EXPECT_EQ(test::rowCount(db, "restaurant_tables"), "1");

    test::await(floor.saveTables({table("T1"), table("T2")}));
    EXPECT_EQ(row("SELECT group_concat(id || ':' || status) FROM "
                  "(SELECT * FROM restaurant_tables ORDER BY id)"),
              QStringList{"T1:available,T2:available"});
}

TEST_F(RestaurantFloorPlanDaoTest, ReplacingPlansRemovesWhatTheListNoLongerHoldsWithItsTables)
{
    const auto idsOf = [&](const QString &table) {
        return row("SELECT group_concat(id, ',') FROM (SELECT id FROM " + table + " ORDER BY id)")
            .value(0);
    };
    const auto tableOn = [](const QString &id, const QString &planId) {
        TableModel::Fields fields = table(id).fields();
        fields.floorPlanId = planId;
        return TableModel(fields);
    };
    test::await(floor.saveFloorPlan(plan("P1", "S1")));
    test::await(floor.saveFloorPlan(plan("P2", "S1")));
    test::await(floor.saveFloorPlan(plan("X1", "S2")));
    test::await(floor.saveTables(
        {tableOn("T1", "P1"), tableOn("T2", "P2"), tableOn("T3", "P2"), tableOn("XT", "X1")}));

    // P2 is gone on the server: its tables go with it; the other store keeps its own. A plan
    // naming its restaurant otherwise is kept under the one given, so it reads back offline.
    FloorPlanModel::Fields renamed = plan("P1", "S1").fields();
    renamed.name = QStringLiteral("Ground floor");
    test::await(floor.replaceFloorPlansOfStore("S1", {FloorPlanModel(renamed), plan("P3", "07")}));
    EXPECT_EQ(idsOf("restaurant_floor_plans"), "P1,P3,X1");
    EXPECT_EQ(row("SELECT store_id FROM restaurant_floor_plans WHERE id = 'P3'"),
              QStringList{"S1"});
    EXPECT_EQ(idsOf("restaurant_tables"), "T1,XT");
    EXPECT_EQ(row("SELECT name, synced_at FROM restaurant_floor_plans WHERE id = 'P1'"),
              (QStringList{"Ground floor", nowSeconds()}));

    // A list failing part-way keeps the copy before, removals included.
    exec("CREATE TRIGGER refuse_plan BEFORE INSERT ON restaurant_floor_plans WHEN NEW.id = 'BAD' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(
        test::await(floor.replaceFloorPlansOfStore("S1", {plan("P4", "S1"), plan("BAD", "S1")})),
        DatabaseException);
    EXPECT_EQ(idsOf("restaurant_floor_plans"), "P1,P3,X1");
    EXPECT_EQ(idsOf("restaurant_tables"), "T1,XT");

    // A restaurant without plans keeps none, nor their tables.
    test::await(floor.replaceFloorPlansOfStore("S1", {}));
    EXPECT_TRUE(test::await(floor.getFloorPlans("S1")).isEmpty());
    EXPECT_EQ(idsOf("restaurant_floor_plans"), "X1");
    EXPECT_EQ(idsOf("restaurant_tables"), "XT");
}

TEST_F(RestaurantFloorPlanDaoTest, ReplacingAFloorsTablesRemovesOnlyThatFloorsMissingOnes)
{
    const auto idsOf = [&] {
        return row("SELECT group_concat(id || ':' || floor_plan_id || ':' || status, ',') FROM "
                   "(SELECT * FROM restaurant_tables ORDER BY id)")
            .value(0);
    };
    TableModel::Fields other = table("Q1").fields();
    other.floorPlanId = QStringLiteral("P2");
    test::await(floor.saveTables({table("T1"), table("T2"), table("T3"), TableModel(other)}));

    test::await(floor.replaceTablesOfFloorPlan(
        "P1", {table("T2", TableStatus::dirty), table("T4", TableStatus::occupied)}));
    EXPECT_EQ(idsOf(), "Q1:P2:available,T2:P1:dirty,T4:P1:occupied");

    exec("CREATE TRIGGER refuse_table BEFORE INSERT ON restaurant_tables WHEN NEW.id = 'BAD' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(test::await(floor.replaceTablesOfFloorPlan("P1", {table("T5"), table("BAD")})),
                 DatabaseException);
    EXPECT_EQ(idsOf(), "Q1:P2:available,T2:P1:dirty,T4:P1:occupied");

    test::await(floor.replaceTablesOfFloorPlan("P1", {}));
    EXPECT_EQ(idsOf(), "Q1:P2:available");
}

} // namespace kelvra
