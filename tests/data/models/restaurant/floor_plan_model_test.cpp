// The floor records as the backend sends them: the variants a table is read from, the strict
// kinds that fail a read, the written forms (35 table keys in order) and copy-with's clearing.

#include "data/models/restaurant/floor_plan_model.h"

#include "data/local/qt_printers.h"
#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kelvra {
namespace {

using test::fieldOf;

using TableFields = TableModel::Fields;

Json floorModelTestJson(const char *text)
{
    const Json json = json::parse(QByteArray(text));
    EXPECT_FALSE(json.is_discarded()) << text;
    return json;
}

// The three keys every table needs, with `extra` laid over them.
Json floorModelTestTable(const char *extra)
{
    Json json{{"id", "T1"}, {"name", "Table 1"}, {"floor_plan_id", "P1"}};
    const Json more = floorModelTestJson(extra);
    for (const auto &[key, value] : more.items())
        json[key] = value;
    return json;
}

TableFields floorModelTestFields(const std::function<void(TableFields &)> &change = {})
{
    TableFields fields;
    fields.id = QStringLiteral("T1");
    fields.name = QStringLiteral("Table 1");
    fields.floorPlanId = QStringLiteral("P1");
    if (change)
        change(fields);
    return fields;
}

TablePositionModel floorModelTestPosition(double x, double y, double width = 100,
                                          double height = 100, double rotation = 0)
{
    return TablePositionModel(TablePositionModel::Fields{x, y, width, height, rotation});
}

// A table with every field set, also those the device's copy has no column for.
TableModel floorModelTestFullTable(TableStatus status)
{
    return TableModel(floorModelTestFields([status](TableFields &f) {
        f.sectionId = QStringLiteral("SEC1");
        f.seats = 6;
        f.minSeats = 2;
        f.maxSeats = 8;
        f.shape = TableShape::oval;
        f.status = status;
        f.position = floorModelTestPosition(40, 60.5, 80, 120, 90);
        f.currentOrderId = QStringLiteral("O9");
        f.currentOrderNumber = QStringLiteral("R-0009");
        f.currentOrderStatus = QStringLiteral("ready");
        f.currentOrderTotalCents = 4150;
        f.currentOrderSubtotalCents = 3800;
        f.unsentItemCount = 2;
        f.lastActivityAt = QDateTime(QDate(2026, 12, 15), QTime(8, 50), Qt::UTC);
        f.currentServerId = QStringLiteral("staff-7");
        f.serverName = QStringLiteral("Aisha");
        f.guestCount = 4;
        f.seatedAt = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::LocalTime);
        f.currentTotalCents = 4300;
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
        f.nextReservationAt = QDateTime(QDate(2026, 12, 15), QTime(19, 0), Qt::UTC);
        f.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        f.updatedAt = QDateTime(QDate(2026, 12, 14), QTime(22, 0, 1, 250), Qt::UTC);
    }));
}

} // namespace

TEST(FloorTableModel, ReadsEachVariantTheBackendSends)
{
    struct Case {
        const char *name;
        const char *extra;
        TableFields expected;
    };
    const Case cases[] = {
        {"only the required keys give the defaults", "{}", floorModelTestFields()},
        {"nulls give the defaults",
         R"({"status": null, "shape": null, "max_capacity": null, "is_active": null,
             "is_reservable": null, "combined_table_ids": null, "position": null,
             "section_id": null, "current_order_id": null})",
         floorModelTestFields()},
        {"seated is occupied", R"({"status": "seated"})",
         floorModelTestFields([](TableFields &f) { f.status = TableStatus::occupied; })},
        {"check presented and a shape", R"({"status": "check_presented", "shape": "round"})",
         floorModelTestFields([](TableFields &f) {
             f.status = TableStatus::checkPresented;
             f.shape = TableShape::round;
         })},
        {"cleaning is its own text", R"({"status": "cleaning"})",
         floorModelTestFields([](TableFields &f) { f.status = TableStatus::cleaning; })},
        {"capacities cross names, reals truncate",
         R"({"max_capacity": 6.9, "min_capacity": 2, "max_seats": 10})",
         floorModelTestFields([](TableFields &f) {
             f.seats = 6;
             f.minSeats = 2;
             f.maxSeats = 10;
         })},
        {"server_id stands in for current_server_id", R"({"server_id": "S9"})",
         floorModelTestFields([](TableFields &f) { f.currentServerId = QStringLiteral("S9"); })},
        {"current_server_id wins over server_id",
         R"({"server_id": "S9", "current_server_id": "S1"})",
         floorModelTestFields([](TableFields &f) { f.currentServerId = QStringLiteral("S1"); })},
        {"the order total fills the current total", R"({"current_order_total": 12.5})",
         floorModelTestFields([](TableFields &f) {
             f.currentOrderTotalCents = 1250;
             f.currentTotalCents = 1250;
         })},
        {"a current total of its own is kept",
         R"({"current_order_total": 12.5, "current_total": 14})",
         floorModelTestFields([](TableFields &f) {
             f.currentOrderTotalCents = 1250;
             f.currentTotalCents = 1400;
         })},
        {"the order's figures round to whole cents",
         R"({"current_order_total": 12.345, "current_order_subtotal": 10.004,
             "current_total": 1000000000})",
         floorModelTestFields([](TableFields &f) {
             f.currentOrderTotalCents = 1235;
             f.currentOrderSubtotalCents = 1000;
             f.currentTotalCents = 100'000'000'000;
         })},
        {"a section object's id", R"({"section": {"id": "SEC2", "name": "Bar"}})",
         floorModelTestFields([](TableFields &f) { f.sectionId = QStringLiteral("SEC2"); })},
        {"section_id wins over the section object",
         R"({"section_id": "SEC1", "section": {"id": "SEC2"}})",
         floorModelTestFields([](TableFields &f) { f.sectionId = QStringLiteral("SEC1"); })},
        {"a section object without an id", R"({"section": {"id": null}})", floorModelTestFields()},
        {"flat x and y place the table", R"({"position_x": 40, "position_y": 60})",
         floorModelTestFields([](TableFields &f) { f.position = floorModelTestPosition(40, 60); })},
        {"a flat width alone places it at the origin", R"({"width": 80, "rotation": 45})",
         floorModelTestFields(
             [](TableFields &f) { f.position = floorModelTestPosition(0, 0, 80, 100, 45); })},
        {"a rotation alone places nothing", R"({"rotation": 90})", floorModelTestFields()},
        {"a position object wins over the flat keys",
         R"({"position": {"x": 5}, "position_x": 40, "width": 80})",
         floorModelTestFields([](TableFields &f) { f.position = floorModelTestPosition(5, 0); })},
        {"a position that is no object falls back to the flat keys",
         R"({"position": "here", "position_y": 7.5})",
         floorModelTestFields([](TableFields &f) { f.position = floorModelTestPosition(0, 7.5); })},
        {"a zone offset reads as UTC, no zone as local time",
         R"({"seated_at": "2026-12-15T08:30:00+05:00", "created_at": "2026-12-15T08:30:00Z",
             "updated_at": "2026-12-15T08:30:00"})",
         floorModelTestFields([](TableFields &f) {
             f.seatedAt = QDateTime(QDate(2026, 12, 15), QTime(3, 30), Qt::UTC);
             f.createdAt = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::UTC);
             f.updatedAt = QDateTime(QDate(2026, 12, 15), QTime(8, 30), Qt::LocalTime);
         })},
        {"combination and reservation snapshot",
         R"({"is_combined": true, "combined_table_ids": ["T2", "T3"], "combination_id": "C1",
             "is_combination_primary": true, "combined_capacity": 10.0, "reservation_id": "R1",
             "reservation_guest_name": "Hassan", "reservation_party_size": 5,
             "unsent_item_count": 3, "guest_count": 4})",
         floorModelTestFields([](TableFields &f) {
             f.isCombined = true;
             f.combinedTableIds = {QStringLiteral("T2"), QStringLiteral("T3")};
             f.combinationId = QStringLiteral("C1");
             f.isCombinationPrimary = true;
             f.combinedCapacity = 10;
             f.reservationId = QStringLiteral("R1");
             f.reservationGuestName = QStringLiteral("Hassan");
             f.reservationPartySize = 5;
             f.unsentItemCount = 3;
             f.guestCount = 4;
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Json json = floorModelTestTable(c.extra);
        const Json before = json;
        EXPECT_EQ(TableModel::fromJson(json), TableModel(c.expected));
        // The variants are folded into a copy; the caller's object stays as it was.
        EXPECT_EQ(json, before);
    }
}

TEST(FloorTableModel, AValueOfTheWrongKindFailsTheRead)
{
    struct Case {
        const char *name;
        Json json;
    };
    const Case cases[] = {
        {"no id", Json{{"name", "T"}, {"floor_plan_id", "P1"}}},
        {"an id sent as a number", Json{{"id", 7}, {"name", "T"}, {"floor_plan_id", "P1"}}},
        {"no floor plan", Json{{"id", "T1"}, {"name", "T"}}},
        {"a section id that is a number", floorModelTestTable(R"({"section_id": 3})")},
        {"a section object's id that is a number",
         floorModelTestTable(R"({"section": {"id": 3}})")},
        {"a capacity as text", floorModelTestTable(R"({"max_capacity": "4"})")},
        {"a total as text", floorModelTestTable(R"({"current_order_total": "12.5"})")},
        {"a negative total", floorModelTestTable(R"({"current_order_total": -0.01})")},
        {"a negative current total", floorModelTestTable(R"({"current_total": -12})")},
        {"a subtotal beyond the shop's range",
         floorModelTestTable(R"({"current_order_subtotal": 1e17})")},
        {"a current total beyond the shop's range",
         floorModelTestTable(R"({"current_total": 1000000000.01})")},
        {"a flag as a number", floorModelTestTable(R"({"is_active": 1})")},
        {"a status that is no text", floorModelTestTable(R"({"status": 1})")},
        {"a flat position as text", floorModelTestTable(R"({"position_x": "40"})")},
        {"a position object's text", floorModelTestTable(R"({"position": {"width": "wide"}})")},
        {"a combined id that is a number", floorModelTestTable(R"({"combined_table_ids": [2]})")},
        {"a date that does not parse", floorModelTestTable(R"({"seated_at": "yesterday"})")},
        {"a date as a number", floorModelTestTable(R"({"created_at": 1700000000})")},
        {"a server_id as a number", floorModelTestTable(R"({"server_id": 12})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(TableModel::fromJson(c.json), RecordFormatException);
    }
    EXPECT_THROW(TableModel::fromJson(Json::array()), RecordFormatException);
}

TEST(FloorTableModel, AnUnknownStatusOrShapeNamesTheAcceptedTexts)
{
    const auto messageOf = [](const char *extra) -> std::string {
        try {
            TableModel::fromJson(floorModelTestTable(extra));
        } catch (const std::invalid_argument &error) {
            return error.what();
        }
        ADD_FAILURE() << extra << " was read";
        return {};
    };
    // "occupied" is the value's name, not the backend's text.
    EXPECT_EQ(messageOf(R"({"status": "occupied"})"),
              R"("occupied" is not a known table status; accepted: "available", "seated", )"
              R"("ordered", "check_presented", "reserved", "dirty", "cleaning", "blocked")");
    EXPECT_EQ(messageOf(R"({"status": "Seated"})").substr(0, 40),
              R"("Seated" is not a known table status; ac)");
    EXPECT_EQ(messageOf(R"({"shape": "hexagon"})"),
              R"("hexagon" is not a known table shape; accepted: "square", "round", )"
              R"("rectangle", "oval")");
    EXPECT_EQ(tableStatusFromWireText(QStringLiteral("seated")), TableStatus::occupied);
    EXPECT_EQ(tableShapeFromWireText(QStringLiteral("rectangle")), TableShape::rectangle);
}

TEST(FloorTableModel, WritesTheThirtyFiveKeysInOrderAndReadsThemBack)
{
    const TableModel full = floorModelTestFullTable(TableStatus::cleaning);
    const Json json = full.toJson();
    QStringList keys;
    for (const auto &[key, value] : json.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"id",
                                 "name",
                                 "floor_plan_id",
                                 "section_id",
                                 "max_capacity",
                                 "min_capacity",
                                 "max_seats",
                                 "shape",
                                 "status",
                                 "position",
                                 "current_order_id",
                                 "current_order_number",
                                 "current_order_status",
                                 "current_order_total",
                                 "current_order_subtotal",
                                 "unsent_item_count",
                                 "last_activity_at",
                                 "current_server_id",
                                 "server_name",
                                 "guest_count",
                                 "seated_at",
                                 "current_total",
                                 "is_active",
                                 "is_combined",
                                 "is_reservable",
                                 "combined_table_ids",
                                 "combination_id",
                                 "is_combination_primary",
                                 "combined_capacity",
                                 "reservation_id",
                                 "reservation_guest_name",
                                 "reservation_party_size",
                                 "next_reservation_at",
                                 "created_at",
                                 "updated_at"}));
    // The record keeps cleaning; only the status change request says "dirty".
    EXPECT_EQ(fieldOf(json, "status"), "cleaning");
    EXPECT_EQ(fieldOf(json, "shape"), "oval");
    EXPECT_EQ(fieldOf(json, "max_capacity"), 6);
    EXPECT_EQ(fieldOf(json, "max_seats"), 8);
    // Cents leave as the real once, and the money getters carry them whole.
    EXPECT_EQ(fieldOf(json, "current_order_total"), 41.5);
    EXPECT_EQ(fieldOf(json, "current_order_subtotal"), 38.0);
    EXPECT_EQ(fieldOf(json, "current_total"), 43.0);
    EXPECT_EQ(full.currentTotal(), Money::fromCents(4300));
    EXPECT_EQ(full.currentOrderSubtotal(), Money::fromCents(3800));
    EXPECT_EQ(TableModel(floorModelTestFields()).currentOrderTotal(), std::nullopt);
    EXPECT_EQ(
        fieldOf(json, "position"),
        floorModelTestJson(R"({"x":40.0,"y":60.5,"width":80.0,"height":120.0,"rotation":90.0})"));
    EXPECT_EQ(fieldOf(json, "updated_at"), "2026-12-14T22:00:01.250Z");
    EXPECT_EQ(fieldOf(json, "seated_at"), "2026-12-15T08:30:00.000");
    EXPECT_EQ(TableModel::fromJson(json), full);

    // Every optional field is written, null when absent, and reads back as absent.
    const TableModel bare(floorModelTestFields());
    const Json bareJson = bare.toJson();
    EXPECT_EQ(bareJson.size(), 35u);
    EXPECT_TRUE(fieldOf(bareJson, "position").is_null());
    EXPECT_TRUE(fieldOf(bareJson, "seated_at").is_null());
    EXPECT_TRUE(fieldOf(bareJson, "current_server_id").is_null());
    EXPECT_EQ(fieldOf(bareJson, "section_id"), "");
    EXPECT_EQ(fieldOf(bareJson, "combined_table_ids"), Json::array());
    EXPECT_EQ(TableModel::fromJson(bareJson), bare);
}

TEST(FloorTableModel, CopyWithKeepsWhatIsNotGivenAndClearsWhatIsGivenAsNone)
{
    const TableModel full = floorModelTestFullTable(TableStatus::ordered);
    const TableModel cleared = full.copyWith({.status = TableStatus::available,
                                              .currentOrderId = std::nullopt,
                                              .seatedAt = std::nullopt});
    TableFields expected = full.fields();
    expected.status = TableStatus::available;
    expected.currentOrderId.reset();
    expected.seatedAt.reset();
    EXPECT_EQ(cleared, TableModel(expected));
    EXPECT_EQ(full.copyWith({}), full);
    EXPECT_EQ(full.copyWith({}).hash(), full.hash());
    EXPECT_NE(cleared.hash(), full.hash());

    const QString text = TableModel(floorModelTestFields([](TableFields &f) {
                             f.status = TableStatus::checkPresented;
                             f.position = floorModelTestPosition(1, 2);
                         })).toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("TableModel(id: T1, name: Table 1, floorPlanId: P1, "
                                               "sectionId: , seats: 4, minSeats: 0, maxSeats: 0, "
                                               "shape: TableShape.square, status: "
                                               "TableStatus.checkPresented, position: "
                                               "TablePositionModel(x: ")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("createdAt: null, updatedAt: null)")))
        << text.toStdString();
}

TEST(FloorPlanModelJson, ReadsPlansWithTheirLayoutAndSections)
{
    const FloorPlanModel plain = FloorPlanModel::fromJson(
        floorModelTestJson(R"({"id": "P1", "name": "Main", "restaurant_id": "R1"})"));
    EXPECT_EQ(plain,
              FloorPlanModel(FloorPlanModel::Fields{.id = "P1", .name = "Main", .storeId = "R1"}));
    EXPECT_FALSE(plain.layout());

    // An empty layout object is the default canvas.
    const FloorPlanModel full = FloorPlanModel::fromJson(floorModelTestJson(
        R"({"id": "P2", "name": "Terrace", "restaurant_id": "R1", "is_active": false,
            "is_default": true, "layout": {}, "description": "not kept",
            "sections": [{"id": "S1", "name": "Bar", "floor_plan_id": "P2", "color": "#f80"}],
            "created_at": "2026-03-01T10:00:00Z", "updated_at": null})"));
    EXPECT_EQ(full.layout(), FloorLayoutModel());
    EXPECT_EQ(full.layout()->width(), 1000);
    EXPECT_EQ(full.layout()->height(), 800);
    EXPECT_EQ(full.layout()->gridSize(), 20);
    EXPECT_TRUE(full.layout()->showGrid());
    ASSERT_EQ(full.sections().size(), 1);
    EXPECT_EQ(full.sections()[0].color(), QStringLiteral("#f80"));
    EXPECT_FALSE(full.isActive());
    EXPECT_TRUE(full.isDefault());
    EXPECT_EQ(full.createdAt(), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));

    const Json written = full.toJson();
    QStringList keys;
    for (const auto &[key, value] : written.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"id", "name", "restaurant_id", "is_active", "is_default",
                                 "sections", "layout", "created_at", "updated_at"}));
    EXPECT_EQ(fieldOf(written, "created_at"), "2026-03-01T10:00:00.000Z");
    EXPECT_TRUE(fieldOf(written, "updated_at").is_null());
    EXPECT_EQ(FloorPlanModel::fromJson(written), full);
    EXPECT_TRUE(plain.toJson()["layout"].is_null());

    const char *refused[] = {
        R"({"id": "P1", "name": "Main"})",
        R"({"id": "P1", "name": "Main", "restaurant_id": 4})",
        R"({"id": "P1", "name": "Main", "restaurant_id": "R1", "layout": "big"})",
        R"({"id": "P1", "name": "Main", "restaurant_id": "R1", "sections": ["S1"]})",
        R"({"id": "P1", "name": "Main", "restaurant_id": "R1", "sections": {"id": "S1"}})",
        R"({"id": "P1", "name": "Main", "restaurant_id": "R1", "sections": [{"id": "S1"}]})",
        R"({"id": "P1", "name": "Main", "restaurant_id": "R1", "created_at": "soon"})",
    };
    for (const char *text : refused)
        EXPECT_THROW(FloorPlanModel::fromJson(floorModelTestJson(text)), RecordFormatException)
            << text;
}

TEST(FloorTableStatusTexts, TheStatusChangeSendsCleaningAsDirty)
{
    QStringList sent;
    for (const TableStatus status : allTableStatuses())
        sent << tableStatusRequestText(status);
    EXPECT_EQ(sent, (QStringList{"available", "seated", "ordered", "check_presented", "reserved",
                                 "dirty", "dirty", "blocked"}));
}

} // namespace kelvra
