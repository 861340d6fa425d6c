// The floor screen's rules from plain records: figures over every table, the compact header,
// the three filters and the search over name and server, section colours, the grid's groups,
// columns and heights, a section's server, the dwell colours, the card's texts and a joined
// table read in the state of its group.

#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include "features/restaurant/floor/state/floor_canvas_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QDateTime kFloorModelNow(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);

struct FloorModelTable {
    const char *id;
    const char *name = "T";
    TableStatus status = TableStatus::available;
    const char *section = "";
    const char *server = nullptr;
    bool foodReady = false;
};

TableModel floorModelTable(const FloorModelTable &made)
{
    TableModel::Fields fields;
    fields.id = QString::fromUtf8(made.id);
    fields.name = QString::fromUtf8(made.name);
    fields.floorPlanId = u"P1"_s;
    fields.status = made.status;
    fields.sectionId = QString::fromUtf8(made.section);
    if (made.server)
        fields.serverName = QString::fromUtf8(made.server);
    if (made.foodReady) {
        fields.currentOrderId = u"O-"_s + fields.id;
        fields.currentOrderStatus = u"ready"_s;
    }
    return TableModel(fields);
}

FloorSectionModel floorModelSection(const char *id, const char *name,
                                    std::optional<QString> color = std::nullopt)
{
    return FloorSectionModel({.id = QString::fromUtf8(id),
                              .name = QString::fromUtf8(name),
                              .floorPlanId = u"P1"_s,
                              .color = std::move(color)});
}

FloorPlanModel floorModelPlan(QList<FloorSectionModel> sections)
{
    return FloorPlanModel(
        {.id = u"P1"_s, .name = u"Main"_s, .storeId = u"21"_s, .sections = std::move(sections)});
}

QStringList floorModelIds(const QList<TableModel> &tables)
{
    QStringList ids;
    for (const TableModel &table : tables)
        ids << table.id();
    return ids;
}

// Three available, five in service (seated, ordered, check), a reservation, two dirty, one
// cleaning and one blocked; two of the served ones have their food ready.
const QList<TableModel> kFloorModelTables{
    floorModelTable({"A1", "T1", TableStatus::available, "S1", "Anna"}),
    floorModelTable({"A2", "T2", TableStatus::available, "S1"}),
    floorModelTable({"A3", "T10", TableStatus::available, "S2", "Sam"}),
    floorModelTable({"B1", "Bar 1", TableStatus::occupied, "S2", "Bob", true}),
    floorModelTable({"B2", "Bar 2", TableStatus::occupied, "", "anna-marie"}),
    floorModelTable({"B3", "Patio", TableStatus::ordered, "S2", nullptr, true}),
    floorModelTable({"B4", "Booth", TableStatus::ordered, "GONE"}),
    floorModelTable({"B5", "Window", TableStatus::checkPresented, ""}),
    floorModelTable({"C1", "R1", TableStatus::reserved, "S1"}),
    floorModelTable({"D1", "D1", TableStatus::dirty, "S1"}),
    floorModelTable({"D2", "D2", TableStatus::dirty, ""}),
    floorModelTable({"E1", "E1", TableStatus::cleaning, ""}),
    floorModelTable({"E2", "E2", TableStatus::blocked, ""}),
};

} // namespace

TEST(FloorPlanScreenModelTest, StatusEntriesColoursAndPillsByValue)
{
    QStringList labels;
    for (const FloorStatusChipEntry &entry : floorStatusChipEntries())
        labels << entry.label;
    EXPECT_EQ(labels, (QStringList{u"All statuses"_s, u"Available"_s, u"Seated"_s, u"Ordered"_s,
                                   u"Check"_s, u"Reserved"_s, u"Dirty"_s}));
    EXPECT_FALSE(floorStatusChipEntries().first().status);
    EXPECT_EQ(floorStatusChipEntries().at(4).status, TableStatus::checkPresented);

    struct Case {
        TableStatus status;
        QRgb color;
        const char *pill;
    };
    const Case cases[] = {
        {TableStatus::available, 0xFF43A047, "Available"},
        {TableStatus::occupied, 0xFF1E88E5, "Seated"},
        {TableStatus::ordered, 0xFF8E24AA, "Ordered"},
        {TableStatus::checkPresented, 0xFFD81B60, "Check presented"},
        {TableStatus::reserved, 0xFFFFA000, "Reserved"},
        {TableStatus::dirty, 0xFF795548, "Dirty"},
        {TableStatus::cleaning, 0xFFC0CA33, "Cleaning"},
        {TableStatus::blocked, 0xFF9E9E9E, "Blocked"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(floorStatusColor(c.status).rgba(), c.color)
            << tableStatusName(c.status).toStdString();
        EXPECT_EQ(floorStatusPillLabel(c.status), QString::fromUtf8(c.pill));
    }

    const TableModel ready = floorModelTable({"F", "F", TableStatus::ordered, "", nullptr, true});
    EXPECT_EQ(floorTableColor(ready).rgba(), 0xFFE64A19u);
    EXPECT_EQ(floorTablePillLabel(ready), u"FOOD READY"_s);
    // An order marked ready but without its id is not food ready.
    TableModel::Fields noOrder = ready.fields();
    noOrder.currentOrderId.reset();
    EXPECT_EQ(floorTablePillLabel(TableModel(noOrder)), u"Ordered"_s);
    EXPECT_EQ(floorTableColor(TableModel(noOrder)).rgba(), 0xFF8E24AAu);
}

TEST(FloorPlanScreenModelTest, FiguresCountEveryTableAndTheCompactHeaderReadsThem)
{
    const FloorCounts counts = floorCounts(kFloorModelTables);
    EXPECT_EQ(
        counts,
        (FloorCounts{.available = 3, .inService = 5, .reserved = 1, .dirty = 2, .foodReady = 2}));
    EXPECT_EQ(floorCompactHeaderText(counts), u"3 available · 5 in service · 2 food ready"_s);
    EXPECT_EQ(floorCompactHeaderText({.available = 3, .inService = 5}),
              u"3 available · 5 in service"_s);
    EXPECT_EQ(floorCompactHeaderText({}), u"0 available · 0 in service"_s);
}

TEST(FloorPlanScreenModelTest, FiltersTestSectionStatusAndNamePlusServer)
{
    struct Case {
        const char *what;
        FloorFilters filters;
        QStringList ids;
    };
    const Case cases[] = {
        {"no filter", {}, floorModelIds(kFloorModelTables)},
        {"server name, any case", {.search = u"ANN"_s}, {u"A1"_s, u"B2"_s}},
        {"table name", {.search = u"t1"_s}, {u"A1"_s, u"A3"_s}},
        {"name and server joined by a space", {.search = u"t1 anna"_s}, {u"A1"_s}},
        {"the server alone", {.search = u"sam"_s}, {u"A3"_s}},
        {"section", {.sectionId = u"S2"_s}, {u"A3"_s, u"B1"_s, u"B3"_s}},
        {"status", {.status = TableStatus::dirty}, {u"D1"_s, u"D2"_s}},
        {"all three",
         {.sectionId = u"S1"_s, .status = TableStatus::available, .search = u"t"_s},
         {u"A1"_s, u"A2"_s}},
        {"nothing matches", {.sectionId = u"S2"_s, .search = u"anna"_s}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorModelIds(floorVisibleTables(kFloorModelTables, c.filters)), c.ids) << c.what;

    EXPECT_EQ(floorActiveFilterCount({}), 0);
    EXPECT_EQ(floorActiveFilterCount({.search = u"x"_s}), 1);
    EXPECT_EQ(floorActiveFilterCount({.sectionId = u""_s, .status = TableStatus::blocked}), 2);
    EXPECT_EQ(floorActiveFilterCount(
                  {.sectionId = u"S1"_s, .status = TableStatus::dirty, .search = u"x"_s}),
              3);

    // The sheet's chips count the whole plan.
    QStringList chips;
    for (const FloorStatusChipEntry &entry : floorStatusChipEntries())
        chips << floorStatusChipCountLabel(entry, kFloorModelTables);
    EXPECT_EQ(chips,
              (QStringList{u"All statuses (13)"_s, u"Available (3)"_s, u"Seated (2)"_s,
                           u"Ordered (2)"_s, u"Check (1)"_s, u"Reserved (1)"_s, u"Dirty (2)"_s}));
}

TEST(FloorPlanScreenModelTest, SectionColoursReadSixOrEightHexDigits)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QRgb> argb;
    };
    const Case cases[] = {
        {u"#3366CC"_s, 0xFF3366CC},   {u"80FF0000"_s, 0x80FF0000}, {u"##33#66cc"_s, 0xFF3366CC},
        {u"#12345"_s, std::nullopt},  {u"GGGGGG"_s, std::nullopt}, {u"+12345"_s, std::nullopt},
        {u" 12345"_s, std::nullopt},  {u"#"_s, std::nullopt},      {u""_s, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<QColor> color = parseFloorColor(c.text);
        ASSERT_EQ(color.has_value(), c.argb.has_value())
            << c.text.value_or(u"(none)"_s).toStdString();
        if (color)
            EXPECT_EQ(color->rgba(), *c.argb);
    }
    EXPECT_EQ(parseFloorColor(u"80FF0000"_s)->alpha(), 128);
}

TEST(FloorPlanScreenModelTest, GroupsFollowThePlanThenTheTablesWithoutASection)
{
    const FloorPlanModel plan =
        floorModelPlan({floorModelSection("S2", "Terrace"), floorModelSection("S3", "Empty"),
                        floorModelSection("S1", "Hall")});
    QStringList shown;
    for (const FloorGridGroup &group : floorGridGroups(plan, kFloorModelTables))
        shown << group.key + u": "_s + floorModelIds(group.tables).join(u',');
    EXPECT_EQ(shown,
              (QStringList{u"S2: A3,B1,B3"_s, u"S1: A1,A2,C1,D1"_s, u"_none: B2,B5,D2,E1,E2"_s}))
        << "a section without tables has no group; B4's section is not in the plan";
    EXPECT_FALSE(floorGridGroups(plan, kFloorModelTables).last().section);

    const QList<FloorGridGroup> onlyHall =
        floorGridGroups(plan, floorVisibleTables(kFloorModelTables, {.sectionId = u"S1"_s}));
    ASSERT_EQ(onlyHall.size(), 1);
    EXPECT_EQ(onlyHall.first().section->name(), u"Hall"_s);

    EXPECT_TRUE(floorPlanHasSection(plan, u"S3"_s));
    EXPECT_FALSE(floorPlanHasSection(plan, u"GONE"_s));
    EXPECT_FALSE(floorSectionOf(plan, QString()));
}

TEST(FloorPlanScreenModelTest, ColumnsByWidthAndTextScale)
{
    struct Case {
        double width;
        double scale;
        int columns;
    };
    const Case cases[] = {
        {499, 1, 2},    {500, 1, 3},    {700, 1, 3},   {779, 1, 3},  {780, 1, 4},
        {1079, 1, 4},   {1080, 1, 5},   {1439, 1, 5},  {1440, 1, 6}, {3000, 1, 6},
        {1000, 1.4, 4}, {1000, 1.5, 3}, {200, 2.5, 1}, {1000, 2, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorGridColumns(c.width, c.scale), c.columns) << c.width << " at " << c.scale;

    EXPECT_DOUBLE_EQ(floorCardHeight(1), 148);
    EXPECT_DOUBLE_EQ(floorCardHeight(0.8), 148);
    EXPECT_DOUBLE_EQ(floorCardHeight(1.5), 222);
    EXPECT_DOUBLE_EQ(floorCardHeight(3), 370);
}

TEST(FloorPlanScreenModelTest, ASectionsServerIsTheFirstNamedOneOfAllItsTables)
{
    const QList<TableModel> tables{
        floorModelTable({"X1", "X1", TableStatus::occupied, "S9"}),
        floorModelTable({"X2", "X2", TableStatus::occupied, "S9", ""}),
        floorModelTable({"X3", "X3", TableStatus::occupied, "S8", "Zoe"}),
        floorModelTable({"X4", "X4", TableStatus::occupied, "S9", "Sam"}),
        floorModelTable({"X5", "X5", TableStatus::occupied, "S9", "Ann"}),
    };
    EXPECT_EQ(floorSectionServerName(floorModelSection("S9", "Hall"), tables), u"Sam"_s);
    EXPECT_EQ(floorSectionServerName(floorModelSection("S7", "Bar"), tables), std::nullopt);
}

TEST(FloorPlanScreenModelTest, CardTextsSeatsDwellAndTotal)
{
    struct DwellCase {
        std::optional<std::chrono::milliseconds> seated;
        FloorDwellTone tone;
    };
    const DwellCase dwell[] = {
        {std::nullopt, FloorDwellTone::none},  {-5min, FloorDwellTone::normal},
        {60min + 59s, FloorDwellTone::normal}, {61min, FloorDwellTone::long_},
        {90min + 59s, FloorDwellTone::long_},  {91min, FloorDwellTone::overdue},
    };
    for (const DwellCase &c : dwell)
        EXPECT_EQ(floorDwellTone(c.seated), c.tone) << (c.seated ? c.seated->count() : -1);
    EXPECT_EQ(floorDwellColor(FloorDwellTone::overdue).rgba(), 0xFFE53935u);
    EXPECT_EQ(floorDwellColor(FloorDwellTone::long_).rgba(), 0xFFF57C00u);
    EXPECT_FALSE(floorDwellColor(FloorDwellTone::normal).isValid());

    struct SeatsCase {
        TableStatus status;
        std::optional<std::int64_t> guests;
        const char *text;
    };
    const SeatsCase seats[] = {
        {TableStatus::available, 3, "4"},
        {TableStatus::occupied, 2, "2/4"},
        {TableStatus::occupied, std::nullopt, "0/4"},
        {TableStatus::reserved, std::nullopt, "0/4"},
    };
    for (const SeatsCase &c : seats) {
        TableModel::Fields fields = floorModelTable({"S", "S", c.status}).fields();
        fields.guestCount = c.guests;
        EXPECT_EQ(floorSeatsText(TableModel(fields)), QString::fromUtf8(c.text));
    }

    EXPECT_EQ(floorCurrencyCode(std::nullopt), u"MVR"_s);
    EXPECT_EQ(floorCurrencyCode(u""_s), u"MVR"_s);
    EXPECT_EQ(floorCurrencyCode(u"USD"_s), u"USD"_s);

    TableModel::Fields served =
        floorModelTable({"T4", "T4", TableStatus::ordered, "S1", "Sam"}).fields();
    served.guestCount = 2;
    served.currentTotalCents = 5760;
    served.seatedAt = kFloorModelNow.addSecs(-61 * 60);
    served.isCombined = true;
    served.combinedTableIds = {u"T5"_s, u"T6"_s};
    served.shape = TableShape::round;
    const FloorSectionModel hall = floorModelSection("S1", "Hall", u"#3366CC"_s);
    const FloorTableCardContent card = floorTableCardContent(
        TableModel(served), hall, std::nullopt, true, {u"T4"_s}, u"MVR"_s, kFloorModelNow);
    EXPECT_EQ(card, (FloorTableCardContent{.name = u"T4 (+2)"_s,
                                           .pillText = u"Ordered"_s,
                                           .color = QColor::fromRgba(0xFF8E24AA),
                                           .dotColor = QColor::fromRgba(0xFF3366CC),
                                           .selected = true,
                                           .checkMark = true,
                                           .shape = TableShape::round,
                                           .seatsText = u"2/4"_s,
                                           .seatedText = u"1h 1m"_s,
                                           .dwell = FloorDwellTone::long_,
                                           .serverName = u"Sam"_s,
                                           .totalText = u"MVR 58"_s}));
    EXPECT_EQ(floorCardRadius(card.shape), 20);

    // Selected outside combine mode: raised, no check mark. No server and no total: no last
    // line. A section colour that does not read falls back to the theme's.
    TableModel::Fields quiet = floorModelTable({"Q", "Q", TableStatus::available, "S1"}).fields();
    quiet.currentTotalCents = 0;
    const FloorTableCardContent plain =
        floorTableCardContent(TableModel(quiet), floorModelSection("S1", "Hall", u"nope"_s), u"Q"_s,
                              false, {}, u"MVR"_s, kFloorModelNow);
    EXPECT_TRUE(plain.selected);
    EXPECT_FALSE(plain.checkMark);
    EXPECT_FALSE(plain.dotColor.isValid());
    EXPECT_FALSE(plain.serverName);
    EXPECT_FALSE(plain.totalText);
    EXPECT_FALSE(plain.seatedText);
    EXPECT_EQ(plain.dwell, FloorDwellTone::none);
    EXPECT_FALSE(floorTableCardContent(TableModel(quiet), std::nullopt, u"other"_s, true, {u"X"_s},
                                       u"MVR"_s, kFloorModelNow)
                     .selected);
}

// A server seats a joined group at its primary and leaves the others as they were: every
// joined table reads the state of the group's table in service, on its card, in the figures
// and the status filter, in the one colour of that state; the seats stay its own.
TEST(FloorPlanScreenModelTest, AJoinedTableReadsTheStateOfItsGroupInService)
{
    const auto joined = [](const char *id, TableStatus status, const char *combination,
                           QStringList others) {
        TableModel::Fields fields = floorModelTable({id, id, status, "S1"}).fields();
        fields.isCombined = true;
        if (combination)
            fields.combinationId = QString::fromUtf8(combination);
        fields.combinedTableIds = std::move(others);
        fields.seats = 4;
        return TableModel(fields);
    };
    struct Case {
        const char *name;
        QList<TableModel> floor;
        TableStatus shown;
    };
    const QList<Case> cases{
        {"joined to a seated primary",
         {joined("T8", TableStatus::available, "comb-1", {u"T7"_s}),
          joined("T7", TableStatus::occupied, "comb-1", {u"T8"_s})},
         TableStatus::occupied},
        {"joined to one with its check, by id alone",
         {joined("T8", TableStatus::available, nullptr, {}),
          joined("T7", TableStatus::checkPresented, nullptr, {u"T8"_s})},
         TableStatus::checkPresented},
        {"a group not yet seated",
         {joined("T8", TableStatus::available, "comb-1", {u"T7"_s}),
          joined("T7", TableStatus::available, "comb-1", {u"T8"_s})},
         TableStatus::available},
        {"another group's table seated",
         {joined("T8", TableStatus::available, "comb-1", {u"T7"_s}),
          joined("T5", TableStatus::occupied, "comb-2", {u"T6"_s})},
         TableStatus::available},
        {"a table in service keeps its own state",
         {joined("T8", TableStatus::ordered, "comb-1", {u"T7"_s}),
          joined("T7", TableStatus::occupied, "comb-1", {u"T8"_s})},
         TableStatus::ordered},
        {"a table joined to none",
         {floorModelTable({"T8", "T8", TableStatus::dirty, "S1"}),
          floorModelTable({"T7", "T7", TableStatus::occupied, "S1"})},
         TableStatus::dirty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TableModel &partner = c.floor.first();
        EXPECT_EQ(floorShownStatus(partner, c.floor), c.shown);
        const FloorTableCardContent card = floorTableCardContent(
            partner, std::nullopt, std::nullopt, false, {}, u"MVR"_s, kFloorModelNow, c.floor);
        EXPECT_EQ(card.pillText, floorStatusPillLabel(c.shown));
        EXPECT_EQ(card.color, floorStatusColor(c.shown));
        EXPECT_EQ(floorCanvasTableColor(partner, c.floor), card.color) << "drawn on the plan";
        EXPECT_EQ(card.seatsText, floorSeatsText(partner));
        EXPECT_TRUE(floorVisibleTables(c.floor, {.status = c.shown}).contains(partner))
            << "filtered by the state it shows";
    }

    // T8 joined to a seated T7: two in service, none free.
    const QList<TableModel> seated = cases.first().floor;
    EXPECT_EQ(floorCounts(seated), (FloorCounts{.inService = 2}));
    EXPECT_EQ(floorStatusCount(seated, TableStatus::occupied), 2);
    EXPECT_TRUE(floorVisibleTables(seated, {.status = TableStatus::available}).isEmpty());
    // Alone, a table reads its own state.
    EXPECT_EQ(floorTablePillLabel(seated.first()), u"Available"_s);
}
