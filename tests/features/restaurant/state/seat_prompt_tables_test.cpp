// The seat prompt's groups: the selected plan's section names in plain text order ("Other"
// among them for tables whose section the plan does not name), tables in the floor state's
// order, and the seat line that warns of a table too small for the party.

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
