// The staff room's records read the server's words as the pages show them: names and times
// from their snake or camel key or a nested staff object, a clearable entry only with a text
// id, a verification's attendance only from an object, and values of an unexpected kind as
// nothing rather than a failed list.

#include "data/models/restaurant/scheduling_records.h"
#include "data/models/restaurant/shift_records.h"
#include "data/models/restaurant/staff_ops_records.h"
#include "data/models/restaurant/time_clock_records.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(StaffRoomRecordsTest, ATimeEntryTakesTheFirstUsableKeyOfEachValue)
{
    const TimeEntryRecord camel =
        TimeEntryRecord::fromJson(Json{{"id", "e-1"},
                                       {"staffName", "Ana Lee"},
                                       {"clock_in", ""},
                                       {"clockIn", "2026-03-07T09:00:00"},
                                       {"clockOut", "2026-03-07T17:00:00"},
                                       {"hoursWorked", 8},
                                       {"flagReason", "Late"}});
    EXPECT_EQ(camel.id(), u"e-1"_s);
    EXPECT_EQ(camel.staffName(), u"Ana Lee"_s);
    EXPECT_EQ(camel.clockIn(), u"2026-03-07T09:00:00"_s) << "an empty text is passed over";
    EXPECT_EQ(camel.clockOut(), u"2026-03-07T17:00:00"_s);
    EXPECT_EQ(camel.hoursWorked(), u"8"_s);
    EXPECT_EQ(camel.flagReason(), u"Late"_s);
    EXPECT_FALSE(camel.punchedAt());

    // The snake key wins even when empty; a number id cannot be cleared; a staff object names.
    const TimeEntryRecord snake =
        TimeEntryRecord::fromJson(Json{{"id", 42},
                                       {"staff", {{"first_name", "Ana"}, {"last_name", ""}}},
                                       {"type", "clock_in"},
                                       {"punched_at", "2026-03-07T09:00:00"},
                                       {"hours_worked", 7.5},
                                       {"hoursWorked", 9}});
    EXPECT_FALSE(snake.id());
    EXPECT_EQ(snake.staffName(), u"Ana"_s);
    EXPECT_EQ(snake.punchType(), u"clock_in"_s);
    EXPECT_EQ(snake.hoursWorked(), u"7.5"_s);

    const TimeEntryRecord bare = TimeEntryRecord::fromJson(Json{{"staff", "Ana"}, {"id", nullptr}});
    EXPECT_EQ(bare, TimeEntryRecord());
}

TEST(StaffRoomRecordsTest, APunchKeepsAnAttendanceOnlyFromAnObject)
{
    const TimeClockPunch verified = TimeClockPunch::fromJson(
        Json{{"type", "verify"},
             {"staff_name", "Ana"},
             {"attendance",
              {{"status", "working"}, {"allowed_actions", {"clock_out", 7, "break_start"}}}}});
    EXPECT_EQ(verified.action(), u"verify"_s);
    EXPECT_EQ(verified.staffName(), u"Ana"_s);
    ASSERT_TRUE(verified.attendance());
    EXPECT_EQ(verified.attendance()->status(), u"working"_s);
    EXPECT_TRUE(verified.attendance()->offers(u"break_start"_s));
    EXPECT_FALSE(verified.attendance()->offers(u"7"_s)) << "only texts are punches";
    EXPECT_FALSE(verified.attendance()->offers(u"clock_in"_s));

    EXPECT_FALSE(TimeClockPunch::fromJson(Json{{"attendance", "working"}}).attendance());
    EXPECT_EQ(TimeClockPunch::fromJson(Json{{"action", "clock_in"}, {"type", "x"}}).action(),
              u"clock_in"_s);
}

TEST(StaffRoomRecordsTest, AShiftReadsScalarsAsTextAndItsStaffObjectByKey)
{
    const ShiftRecord shift = ShiftRecord::fromJson(Json{{"id", 7},
                                                         {"staff_id", "s-1"},
                                                         {"staff", {{"full_name", "Ana Lee"}}},
                                                         {"role", Json::array({"server"})},
                                                         {"scheduled_break_minutes", 30},
                                                         {"day_of_week", 5.9},
                                                         {"is_urgent", "true"},
                                                         {"scheduled_date", nullptr}});
    EXPECT_EQ(shift.id(), u"7"_s);
    EXPECT_EQ(shift.staffId(), u"s-1"_s);
    EXPECT_EQ(shift.staffFullName(), u"Ana Lee"_s);
    EXPECT_EQ(shift.role(), QString()) << "a list is no text";
    EXPECT_EQ(shift.scheduledBreakMinutes(), u"30"_s);
    EXPECT_EQ(shift.breakMinutesShown(), u"30"_s);
    EXPECT_EQ(shift.dayOfWeek(), 5);
    EXPECT_FALSE(shift.urgent()) << "only the flag true is urgent";
    EXPECT_FALSE(shift.hasScheduledDate());

    const struct {
        Json breaks;
        std::optional<QString> shown;
    } breakCases[] = {{0, std::nullopt}, {-5, std::nullopt}, {"30", std::nullopt}, {7.5, u"7.5"_s}};
    for (const auto &c : breakCases)
        EXPECT_EQ(
            ShiftRecord::fromJson(Json{{"scheduled_break_minutes", c.breaks}}).breakMinutesShown(),
            c.shown)
            << c.breaks.dump();
    EXPECT_EQ(ShiftRecord::fromJson(Json{{"day_of_week", 1e300}}).dayOfWeek(),
              std::numeric_limits<int>::max())
        << "a day beyond an int is held, not undefined";
    EXPECT_EQ(ShiftRecord::firstOf({QString(), u"b"_s, u"c"_s}), u"b"_s);
}

TEST(StaffRoomRecordsTest, IdsMatchAsJsonValuesAndCountsStayWithinAnInt)
{
    const auto idOf = [](const Json &id) {
        return StaffCertification::fromJson(Json{{"id", id}}).id();
    };
    EXPECT_EQ(idOf(7), idOf(7.0)) << "1 equals 1.0";
    EXPECT_NE(idOf(7), idOf("7")) << "a text never matches a number";
    EXPECT_FALSE(idOf(nullptr));

    const struct {
        Json answer;
        std::optional<int> count;
    } counts[] = {
        {Json::object(), 0},
        {Json{{"data", {{"unread_count", 4.9}}}}, 4},
        {Json{{"unread_count", 1e300}}, std::numeric_limits<int>::max()},
        {Json{{"unread_count", "3"}}, std::nullopt},
    };
    for (const auto &c : counts)
        EXPECT_EQ(staff_room::countOf(c.answer, "unread_count"), c.count) << c.answer.dump();
}

TEST(StaffRoomRecordsTest, APostingKeepsItsPendingClaimsAndTheShiftTheEditorReads)
{
    const OpenShiftPosting posting = OpenShiftPosting::fromJson(
        Json{{"id", 12},
             {"role", ""},
             {"position", "host"},
             {"status", "open"},
             {"start_time", "17:00:00"},
             {"claims",
              {Json{{"id", "c1"}, {"status", "pending"}, {"staff", {{"first_name", "Ana"}}}},
               "not a claim", Json{{"id", "c2"}, {"status", "approved"}, {"notes", 5}}}}});
    EXPECT_EQ(posting.id(), u"12"_s);
    EXPECT_EQ(posting.role(), QString()) << "an empty role is there, so the position waits";
    EXPECT_TRUE(posting.isOpen());
    ASSERT_EQ(posting.claims().size(), 2);
    EXPECT_TRUE(posting.claims().at(0).isPending());
    EXPECT_EQ(posting.claims().at(0).staffFirstName(), u"Ana"_s);
    EXPECT_FALSE(posting.claims().at(1).notes()) << "only a text note shows";
    EXPECT_EQ(posting.shift().id(), u"12"_s);
    EXPECT_EQ(posting.shift().startTime(), u"17:00:00"_s);

    const ScheduleTemplateRecord scheduleTemplate = ScheduleTemplateRecord::fromJson(
        Json{{"type", "daily"},
             {"template_shifts",
              {Json{{"id", "r"}, {"start_time", "09:00:00"}, {"end_time", nullptr}}, 3}}});
    EXPECT_TRUE(scheduleTemplate.daily());
    EXPECT_TRUE(scheduleTemplate.active());
    EXPECT_FALSE(scheduleTemplate.named());
    ASSERT_EQ(scheduleTemplate.rows().size(), 1);
    EXPECT_EQ(scheduleTemplate.rows().at(0).at("start_time"), "09:00");
    EXPECT_EQ(scheduleTemplate.rows().at(0).at("end_time"), "");
    EXPECT_EQ(scheduleTemplate.rows().at(0).at("id"), "r") << "a row goes back as it came";
}
