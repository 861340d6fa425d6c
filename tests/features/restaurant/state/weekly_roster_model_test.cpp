// The roster's rows, days and cells without widgets, the texts of one shift block, the label
// rule of scheduling wire values, and the wall-clock reading of scheduling date-times.

#include "features/restaurant/staff/state/weekly_roster_model.h"

#include "features/restaurant/staff/state/schedule_label.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::ScopedTimeZone;
using namespace Qt::StringLiterals;

namespace {

RestaurantStaffModel weeklyRosterTestMember(const char *id, const char *first, const char *last,
                                            StaffStatus status = StaffStatus::active)
{
    RestaurantStaffModel::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.firstName = QString::fromLatin1(first);
    fields.lastName = QString::fromLatin1(last);
    fields.status = status;
    return RestaurantStaffModel(fields);
}

QList<ShiftRecord> weeklyRosterTestShifts(const QList<Json> &objects)
{
    QList<ShiftRecord> shifts;
    for (const Json &object : objects)
        shifts << ShiftRecord::fromJson(object);
    return shifts;
}

QStringList weeklyRosterTestNames(const WeeklyRosterModel &model)
{
    QStringList names;
    for (const RosterRow &row : model.rows())
        names << row.name + u'/' + QString::number(row.assigned);
    return names;
}

} // namespace

TEST(ScheduleLabelTest, CapitalisesEachWordOfAWireValue)
{
    const QList<QPair<QString, QString>> cases{
        {u"no_show"_s, u"No Show"_s},
        {u"in_progress"_s, u"In Progress"_s},
        {u"line_cook"_s, u"Line Cook"_s},
        {u"Already Fine"_s, u"Already Fine"_s},
        {QString(), QString()},
        {u"two  spaces"_s, u"Two  Spaces"_s},
        {u"mIxed_case"_s, u"MIxed Case"_s},
    };
    for (const auto &[wire, label] : cases)
        EXPECT_EQ(scheduleLabel(wire), label) << wire.toStdString();
}

TEST(WeeklyRosterModelTest, RowsComeFromTheStaffThenFromTheShiftsSortedByName)
{
    const QList<RestaurantStaffModel> staff{
        weeklyRosterTestMember("s-2", "zara", "Ali"),
        weeklyRosterTestMember("s-1", "Ahmed", "Rizwan"),
        weeklyRosterTestMember("s-3", "Mariyam", "Idle"),
        // A repeated id keeps its place and takes the later name.
        weeklyRosterTestMember("s-1", "Ahmed", "Riza"),
    };
    const QList<ShiftRecord> shifts = weeklyRosterTestShifts({
        Json{{"id", "1"}, {"staff_id", "s-1"}, {"scheduled_date", "2026-12-14"}},
        Json{{"id", "2"}, {"staff_id", 9}, {"staff", {{"full_name", "Nine Full"}}}},
        Json{{"id", "3"}, {"staff_id", "s-8"}, {"staff", {{"name", "Eight"}}}},
        Json{{"id", "4"}, {"staff_id", "s-7"}, {"staff", "not an object"}},
        // Outside the week: counted, but in no cell.
        Json{{"id", "5"}, {"staff_id", "s-1"}, {"scheduled_date", "2026-12-21"}},
        Json{{"id", "6"}, {"staff_id", "s-1"}, {"scheduled_start", "2026-12-14T22:00:00.000"}},
    });
    const WeeklyRosterModel model(QDate(2026, 12, 14), staff, shifts, QDate(2026, 12, 19));
    // By character codes: capitals first, "zara" last.
    EXPECT_EQ(weeklyRosterTestNames(model),
              (QStringList{u"Ahmed Riza/3"_s, u"Eight/1"_s, u"Mariyam Idle/0"_s, u"Nine Full/1"_s,
                           u"Staff member/1"_s, u"zara Ali/0"_s}));
    EXPECT_EQ(model.cell(0, 0), (QList<int>{0, 5}));
    int placed = 0;
    for (int row = 0; row < model.rows().size(); ++row)
        for (int day = 0; day < 7; ++day)
            placed += int(model.cell(row, day).size());
    EXPECT_EQ(placed, 2) << "the undated shifts and the one of next week are in no cell";
    EXPECT_EQ(model.mostInRow(0), 2);
    EXPECT_EQ(model.todayColumn(), 5);
    EXPECT_EQ(
        WeeklyRosterModel(QDate(2026, 12, 7), staff, shifts, QDate(2026, 12, 19)).todayColumn(),
        -1);
}

TEST(WeeklyRosterModelTest, TheWeekRunsOverTheMonthsEnd)
{
    const QList<ShiftRecord> shifts = weeklyRosterTestShifts({
        Json{{"id", "a"}, {"staff_id", "s-1"}, {"scheduled_date", "2026-12-01"}},
        Json{{"id", "b"}, {"staff_id", "s-1"}, {"scheduled_date", "2026-11-30"}},
    });
    const WeeklyRosterModel model(QDate(2026, 11, 29), {weeklyRosterTestMember("s-1", "A", "B")},
                                  shifts, QDate(2026, 12, 1));
    QStringList days;
    for (const QDate &day : model.days())
        days << day.toString(Qt::ISODate);
    EXPECT_EQ(days, (QStringList{u"2026-11-29"_s, u"2026-11-30"_s, u"2026-12-01"_s, u"2026-12-02"_s,
                                 u"2026-12-03"_s, u"2026-12-04"_s, u"2026-12-05"_s}));
    EXPECT_EQ(model.cell(0, 1), QList<int>{1});
    EXPECT_EQ(model.cell(0, 2), QList<int>{0});
    EXPECT_EQ(model.todayColumn(), 2);
}

TEST(WeeklyRosterModelTest, ABlockShowsItsTimesRoleAndStatus)
{
    struct Case {
        const char *name;
        Json shift;
        RosterBlockFacts facts;
    };
    const Case cases[] = {
        {"overnight from two date-times",
         Json{{"scheduled_start", "2025-03-07T22:00:00.000"},
              {"scheduled_end", "2025-03-08T06:00:00.000"},
              {"role", "line_cook"},
              {"status", "in_progress"}},
         {u"22:00 - 06:00 (+1 day)"_s, u"Line Cook"_s, u"In Progress"_s,
          RosterStatusTone::working}},
        {"clock texts win and never add a day",
         Json{{"scheduled_start_time", "22:00:00"},
              {"scheduled_end_time", "06:00:00"},
              {"status", "no_show"}},
         {u"22:00:00 - 06:00:00"_s, u"Staff"_s, u"No Show"_s, RosterStatusTone::error}},
        {"a zone is read in UTC",
         Json{{"scheduled_start", "2025-01-06T09:30:00+05:00"},
              {"scheduled_end", "2025-01-06T17:00:00Z"},
              {"status", "completed"}},
         {u"04:30 - 17:00"_s, u"Staff"_s, u"Completed"_s, RosterStatusTone::muted}},
        {"nothing readable still draws",
         Json{{"scheduled_start", "soon"}, {"status", "cancelled"}},
         {u"— - —"_s, u"Staff"_s, u"Cancelled"_s, RosterStatusTone::error}},
        {"no status is scheduled",
         Json::object(),
         {u"— - —"_s, u"Staff"_s, u"Scheduled"_s, RosterStatusTone::primary}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rosterBlockFacts(ShiftRecord::fromJson(c.shift)), c.facts) << c.name;
}

TEST(WeeklyRosterModelTest, AWallClockTextIsReadAsWrittenWhateverTheDevicesZone)
{
    std::optional<QDateTime> gap;
    {
        ScopedTimeZone zone("America/New_York");
        // 02:30 does not exist in New York that night; as a wall-clock text it still reads 02:30.
        gap = scheduleWallDateTime(u"2025-03-09T02:30:00.000"_s);
    }
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->date(), QDate(2025, 3, 9));
    EXPECT_EQ(gap->time(), QTime(2, 30));
    EXPECT_FALSE(scheduleWallDateTime(u"not a time"_s));
    EXPECT_FALSE(scheduleWallDateTime(QString()));
}
