// The seat prompt's groups: the selected plan's section names in plain text order ("Other"
// among them for tables whose section the plan does not name), tables in the floor state's
// order with the free ones first and the taken ones marked, the seat line that warns of a table
// too small for the party, and the toast that names the table.

#include "features/restaurant/guests/state/seat_prompt_tables.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TableModel seatPromptTestTable(const char *id, const char *section, std::int64_t seats = 4)
{
    return TableModel(TableModel::Fields{.id = QString::fromLatin1(id),
                                         .name = QString::fromLatin1(id).toUpper(),
                                         .sectionId = QString::fromLatin1(section),
                                         .seats = seats});
}

} // namespace

TEST(SeatPromptTablesTest, GroupsBySectionNameWithOtherAmongThem)
{
    FloorPlanState floor;
    floor.floorPlans = {FloorPlanModel(FloorPlanModel::Fields{
        .id = u"p1"_s,
        .name = u"Main"_s,
        .sections = {
            FloorSectionModel(FloorSectionModel::Fields{.id = u"s1"_s, .name = u"bar"_s}),
            FloorSectionModel(FloorSectionModel::Fields{.id = u"s2"_s, .name = u"Window"_s})}})};
    floor.selectedFloorPlanId = u"p1"_s;
    floor.tables = {seatPromptTestTable("t1", "s2"), seatPromptTestTable("t2", "s9"),
                    seatPromptTestTable("t3", "s1"), seatPromptTestTable("t4", ""),
                    seatPromptTestTable("t5", "s2")};
    const QList<SeatPromptGroup> groups = seatPromptGroups(floor);
    QStringList names;
    for (const SeatPromptGroup &group : groups)
        names << group.name;
    // By character code: capitals first.
    EXPECT_EQ(names, (QStringList{u"Other"_s, u"Window"_s, u"bar"_s}));
    ASSERT_EQ(groups[0].tables.size(), 2);
    EXPECT_EQ(groups[0].tables[0].id(), u"t2"_s);
    EXPECT_EQ(groups[1].tables[1].id(), u"t5"_s);

    // Without a selected plan every table is "Other"; without tables there is no group.
    floor.selectedFloorPlanId.reset();
    ASSERT_EQ(seatPromptGroups(floor).size(), 1);
    EXPECT_EQ(seatPromptGroups(floor)[0].tables.size(), 5);
    floor.tables.clear();
    EXPECT_TRUE(seatPromptGroups(floor).isEmpty());
}

TEST(SeatPromptTablesTest, ATableTooSmallForThePartySaysSo)
{
    EXPECT_EQ(seatPromptSeatsText(seatPromptTestTable("t1", "", 4), 6),
              QString::fromUtf8("Seats 4 \u00b7 too small"));
    EXPECT_EQ(seatPromptSeatsText(seatPromptTestTable("t1", "", 4), 4), u"Seats 4"_s);
}

TEST(SeatPromptTablesTest, FreeTablesComeFirstAndTakenOnesAreMarkedNotOffered)
{
    const auto table = [](const char *id, const char *name, TableStatus status) {
        return TableModel(TableModel::Fields{.id = QString::fromLatin1(id),
                                             .name = QString::fromLatin1(name),
                                             .sectionId = u"s1"_s,
                                             .seats = 4,
                                             .status = status});
    };
    // T7 and T8 stand joined; T7's party is seated.
    const auto joined = [&](const char *id, const char *name, const char *other,
                            TableStatus status) {
        TableModel::Changes changes;
        changes.isCombined = true;
        changes.combinationId = std::optional<QString>(u"comb-1"_s);
        changes.combinedTableIds = QStringList{QString::fromLatin1(other)};
        return table(id, name, status).copyWith(changes);
    };
    FloorPlanState floor;
    floor.floorPlans = {FloorPlanModel(
        FloorPlanModel::Fields{.id = u"p1"_s,
                               .name = u"Main"_s,
                               .sections = {FloorSectionModel(
                                   FloorSectionModel::Fields{.id = u"s1"_s, .name = u"Bar"_s})}})};
    floor.selectedFloorPlanId = u"p1"_s;
    floor.tables = {table("t5", "T5", TableStatus::reserved),
                    table("t6", "T6", TableStatus::dirty),
                    joined("t7", "T7", "t8", TableStatus::occupied),
                    joined("t8", "T8", "t7", TableStatus::available),
                    table("t9", "T9", TableStatus::available),
                    table("t10", "T10", TableStatus::blocked)};
    const QList<SeatPromptGroup> groups = seatPromptGroups(floor);
    ASSERT_EQ(groups.size(), 1);
    QStringList order;
    for (const SeatPromptTile &tile : groups[0].tiles)
        order << tile.table.name() + u":"_s + (tile.offered ? u"free"_s : u"taken"_s) + u":"_s +
                     tile.mark;
    EXPECT_EQ(order, (QStringList{u"T9:free:"_s, u"T5:free:Reserved"_s, u"T6:taken:Dirty"_s,
                                  u"T7:taken:Seated"_s,
                                  QString::fromUtf8("T8:taken:Combined with T7 \u00b7 Seated"),
                                  u"T10:taken:Blocked"_s}));
    EXPECT_EQ(groups[0].tiles[4].shownStatus, TableStatus::occupied)
        << "the partner wears the seated colour";
    EXPECT_EQ(groups[0].tables.size(), groups[0].tiles.size());

    // The toast names the table picked by id, and a typed text as typed.
    EXPECT_EQ(seatPromptSeatedText(u"Mariyam Nuha"_s, floor, u"t7"_s),
              u"Seated Mariyam Nuha at T7"_s);
    EXPECT_EQ(seatPromptSeatedText(u"Aisha"_s, floor, u"T-12"_s), u"Seated Aisha at T-12"_s);
}
