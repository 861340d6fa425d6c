// The shift editor without widgets: its start values from the edited object, the duration
// summary, the field checks, the 24-hour limit of open and template shifts, and the wall-clock
// times it writes, also on a night the device's clocks change.

#include "features/restaurant/staff/state/shift_editor_form.h"

#include "support/json_fields.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <ctime>

using kelvra::test::fieldOf;
using namespace kelvra;
using kelvra::test::ScopedTimeZone;
using namespace Qt::StringLiterals;

namespace {

const QDate kShiftEditorTestToday(2025, 3, 5);

ShiftEditorForm shiftEditorTestForm(ShiftEditorFormMode mode, std::optional<Json> edited = {},
                                    std::optional<QDate> day = {})
{
    std::optional<ShiftRecord> record;
    if (edited)
        record = ShiftRecord::fromJson(*edited);
    return ShiftEditorForm(mode, ShiftEditorFormStart{.edited = std::move(record),
                                                      .initialDate = day,
                                                      .today = kShiftEditorTestToday});
}

RestaurantStaffModel shiftEditorTestMember(const char *id, RestaurantStaffRole role,
                                           StaffStatus status = StaffStatus::active)
{
    RestaurantStaffModel::Fields fields;
    fields.id = QString::fromLatin1(id);
    fields.firstName = u"Aminath"_s;
    fields.role = role;
    fields.status = status;
    return RestaurantStaffModel(fields);
}

} // namespace

TEST(ShiftEditorFormTest, ANewRosterShiftStartsAtNineToFiveOnItsDay)
{
    ShiftEditorForm form =
        shiftEditorTestForm(ShiftEditorFormMode::rosterShift, {}, QDate(2025, 1, 6));
    EXPECT_EQ(form.title(), u"Create shift"_s);
    EXPECT_EQ(form.day, QDate(2025, 1, 6));
    EXPECT_EQ(form.start, QTime(9, 0));
    EXPECT_EQ(form.end, QTime(17, 0));
    EXPECT_FALSE(form.nextDay);
    EXPECT_EQ(form.breakText, u"0"_s);
    EXPECT_EQ(form.durationSummary(), u"8h 0m scheduled"_s);
    EXPECT_EQ(shiftEditorTestForm(ShiftEditorFormMode::openShift).day, kShiftEditorTestToday);
    EXPECT_EQ(shiftEditorTestForm(ShiftEditorFormMode::openShift, Json{{"id", 4}}).title(),
              u"Edit open shift"_s);
    EXPECT_EQ(shiftEditorTestForm(ShiftEditorFormMode::templateRow).title(), u"Template shift"_s);

    form.end = QTime(17, 30);
    form.breakText = u"30"_s;
    EXPECT_EQ(form.durationSummary(), u"8h 30m scheduled | 8h 0m excluding break"_s);
    form.start = QTime(22, 0);
    form.end = QTime(6, 0);
    form.breakText = u"0"_s;
    EXPECT_EQ(form.durationSummary(), u"Check start, end and break times"_s);
    form.nextDay = true;
    EXPECT_EQ(form.durationSummary(), u"8h 0m scheduled | Ends next day"_s);
}

TEST(ShiftEditorFormTest, AnEditedShiftOpensOnItsOwnDayTimesAndFlag)
{
    struct Case {
        const char *name;
        Json shift;
        QDate day;
        QTime start;
        QTime end;
        bool nextDay;
    };
    const Case cases[] = {
        {"clock texts over night",
         Json{{"id", "sh-1"},
              {"scheduled_date", "2025-03-07"},
              {"scheduled_start_time", "22:00:00"},
              {"scheduled_end_time", "06:00:00"}},
         QDate(2025, 3, 7), QTime(22, 0), QTime(6, 0), true},
        {"two date-times within a day",
         Json{{"id", "sh-2"},
              {"scheduled_start", "2025-03-07T09:15:00.000"},
              {"scheduled_end", "2025-03-07T17:45:00.000"}},
         QDate(2025, 3, 7), QTime(9, 15), QTime(17, 45), false},
        {"two date-times a full day apart",
         Json{{"id", "sh-3"},
              {"scheduled_start", "2025-03-07T09:00:00"},
              {"scheduled_end", "2025-03-08T09:00:00"}},
         QDate(2025, 3, 7), QTime(9, 0), QTime(9, 0), true},
        {"an unreadable clock text falls back to the date-time",
         Json{{"id", "sh-4"},
              {"scheduled_start_time", "nine:thirty"},
              {"scheduled_start", "2025-03-07T10:00:00"},
              {"shift_date", "2025-02-01"}},
         QDate(2025, 3, 7), QTime(10, 0), QTime(17, 0), false},
        {"a template row's day and times",
         Json{{"start_time", "17:00"}, {"end_time", "23:00"}, {"shift_date", "2025-02-01"}},
         QDate(2025, 2, 1), QTime(17, 0), QTime(23, 0), false},
    };
    for (const Case &c : cases) {
        const ShiftEditorForm form = shiftEditorTestForm(ShiftEditorFormMode::rosterShift, c.shift);
        EXPECT_EQ(form.day, c.day) << c.name;
        EXPECT_EQ(form.start, c.start) << c.name;
        EXPECT_EQ(form.end, c.end) << c.name;
        EXPECT_EQ(form.nextDay, c.nextDay) << c.name;
    }
}

TEST(ShiftEditorFormTest, AnOvernightShiftIsWrittenOnItsCalendarDaysWhateverTheZone)
{
    const Json edited{{"id", "sh-1"},
                      {"staff_id", "s-1"},
                      {"role", " cook "},
                      {"scheduled_date", "2025-03-07"},
                      {"scheduled_start_time", "22:00"},
                      {"scheduled_end_time", "06:00"},
                      {"notes", "  prep  "}};
    const Json expected{{"staff_id", "s-1"},
                        {"role", "cook"},
                        {"scheduled_start", "2025-03-07T22:00:00.000"},
                        {"scheduled_end", "2025-03-08T06:00:00.000"},
                        {"scheduled_break_minutes", 0},
                        {"notes", "prep"}};
    ShiftEditorForm form = shiftEditorTestForm(ShiftEditorFormMode::rosterShift, edited);
    ASSERT_TRUE(form.nextDay);
    EXPECT_EQ(form.editedId(), u"sh-1"_s);
    EXPECT_EQ(form.outcome().object, expected);

    // New York moves its clocks at 02:00 on 9 March 2025: the night of the 8th still runs
    // 22:00 to 06:00 as written.
    const ScopedTimeZone zone("America/New_York");
    form.day = QDate(2025, 3, 8);
    const ShiftEditorOutcome overDst = form.outcome();
    ASSERT_FALSE(overDst.error);
    EXPECT_EQ(fieldOf(overDst.object, "scheduled_start"), "2025-03-08T22:00:00.000");
    EXPECT_EQ(fieldOf(overDst.object, "scheduled_end"), "2025-03-09T06:00:00.000");
    form.day = QDate(2025, 12, 31);
    EXPECT_EQ(form.endText(), u"2026-01-01T06:00:00.000"_s);
    form.day = QDate(2025, 3, 7);
    EXPECT_EQ(form.outcome().object, expected);
}

TEST(ShiftEditorFormTest, OpenAndTemplateShiftsFitInADayRosterShiftsNeedNot)
{
    struct Case {
        ShiftEditorFormMode mode;
        QTime end;
        std::optional<QString> error;
    };
    const QString limit = ShiftEditorForm::dayLimitMessage();
    const Case cases[] = {
        {ShiftEditorFormMode::openShift, QTime(9, 30), limit},
        {ShiftEditorFormMode::openShift, QTime(9, 0), std::nullopt},
        {ShiftEditorFormMode::templateRow, QTime(9, 30), limit},
        {ShiftEditorFormMode::templateRow, QTime(9, 0), std::nullopt},
        {ShiftEditorFormMode::rosterShift, QTime(9, 30), std::nullopt},
        {ShiftEditorFormMode::rosterShift, QTime(9, 0), std::nullopt},
    };
    for (const Case &c : cases) {
        ShiftEditorForm form = shiftEditorTestForm(c.mode, {}, QDate(2025, 3, 7));
        form.role = u"server"_s;
        form.start = QTime(9, 0);
        form.end = c.end;
        form.nextDay = true;
        EXPECT_EQ(form.outcome().error, c.error) << int(c.mode) << c.end.toString().toStdString();
    }
    ShiftEditorForm open =
        shiftEditorTestForm(ShiftEditorFormMode::openShift, {}, QDate(2025, 3, 7));
    open.role = u" bartender "_s;
    open.urgent = true;
    EXPECT_EQ(open.outcome().object, (Json{{"starts_at", "2025-03-07T09:00:00.000"},
                                           {"ends_at", "2025-03-07T17:00:00.000"},
                                           {"required_role", "bartender"},
                                           {"notes", ""},
                                           {"is_urgent", true}}));
}

TEST(ShiftEditorFormTest, TheSpanAndFieldChecksRefuseWhatCannotBeWorked)
{
    ShiftEditorForm form = shiftEditorTestForm(ShiftEditorFormMode::rosterShift);
    form.start = QTime(9, 0);
    form.end = QTime(9, 0);
    EXPECT_EQ(form.outcome().error, ShiftEditorForm::spanMessage()) << "end equal to start";
    form.end = QTime(10, 0);
    form.breakText = u"60"_s;
    EXPECT_EQ(form.outcome().error, ShiftEditorForm::spanMessage()) << "break as long as shift";

    for (const QString &text : {u"-5"_s, u"ab"_s, QString(), u"1.5"_s}) {
        form.breakText = text;
        EXPECT_EQ(form.breakError(), u"Enter zero or a positive whole number"_s)
            << text.toStdString();
    }
    form.breakText = u"0"_s;
    EXPECT_FALSE(form.breakError());
    for (const auto &[text, ok] : QList<QPair<QString, bool>>{
             {u"0"_s, false}, {u"51"_s, false}, {u"1"_s, true}, {u"50"_s, true}}) {
        form.slotsText = text;
        EXPECT_EQ(form.slotsError().has_value(), !ok) << text.toStdString();
    }

    // An inactive member cannot be chosen; choosing another takes their role.
    form.staffId = u"s-9"_s;
    const QList<RestaurantStaffModel> staff{
        shiftEditorTestMember("s-9", RestaurantStaffRole::cook, StaffStatus::inactive),
        shiftEditorTestMember("s-2", RestaurantStaffRole::bartender)};
    EXPECT_EQ(form.staffError(staff), u"Choose an active staff member"_s);
    form.fillRoleFrom(staff);
    EXPECT_EQ(form.role, u"cook"_s) << "the role fills from a member of any status";
    form.chooseStaff(staff.at(1));
    EXPECT_FALSE(form.staffError(staff));
    EXPECT_EQ(form.role, u"bartender"_s);
    form.role = u" "_s;
    EXPECT_EQ(form.roleError(), u"Role is required"_s);

    // A role outside the set is offered last and saved unchanged.
    form.role = u"expo"_s;
    EXPECT_EQ(form.roleChoices().size(), 14);
    EXPECT_EQ(form.roleChoices().last(), u"expo"_s);
    EXPECT_EQ(form.roleChoices().first(), u"owner"_s);
}

TEST(ShiftEditorFormTest, ATemplateRowComesBackAsItsObject)
{
    ShiftEditorForm form =
        shiftEditorTestForm(ShiftEditorFormMode::templateRow, {}, QDate(2025, 3, 7));
    EXPECT_EQ(form.dayOfWeek, 5) << "a Friday";
    form.start = QTime(17, 0);
    form.end = QTime(23, 0);
    form.role = u"server"_s;
    form.slotsText = u"2"_s;
    form.breakText = u"15"_s;
    EXPECT_EQ(form.outcome().object, (Json{{"day_of_week", 5},
                                           {"start_time", "17:00"},
                                           {"end_time", "23:00"},
                                           {"role", "server"},
                                           {"staff_count", 2},
                                           {"break_minutes", 15},
                                           {"notes", ""}}));
    EXPECT_EQ(shiftEditorTestForm(ShiftEditorFormMode::templateRow,
                                  Json{{"day_of_week", 0.0}, {"staff_count", 3}})
                  .dayOfWeek,
              0);
}
