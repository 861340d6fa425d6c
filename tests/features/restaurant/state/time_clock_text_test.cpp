// How the time clock words the server's maps: the first usable value of several keys, names
// from a "staff" object, punch summaries, and times in local time (or unchanged).

#include "features/restaurant/staff/state/time_clock_text.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(TimeClockTextTest, NamesComeFromTheFirstUsableKey)
{
    const Json named{{"staff_name", ""}, {"staffName", "Ana Lee"}};
    EXPECT_EQ(staff_room::pickText(named, {"staff_name", "staffName"}), u"Ana Lee"_s);
    EXPECT_EQ(staff_room::pickText(Json{{"staff_name", 42}}, {"staff_name"}), u"42"_s);
    EXPECT_EQ(staff_room::pickText(Json{{"staff_name", "  "}}, {"staff_name"}), u"  "_s);
    EXPECT_EQ(staff_room::pickText(Json{{"other", "x"}}, {"staff_name", "staffName"}),
              std::nullopt);
    EXPECT_EQ(timeClockStaffName(Json{{"staff", {{"first_name", "Ana"}, {"last_name", "Lee"}}}}),
              u"Ana Lee"_s);
    EXPECT_EQ(timeClockStaffName(Json{{"staff", {{"first_name", ""}, {"last_name", "Lee"}}}}),
              u"Lee"_s);
    EXPECT_EQ(timeClockStaffName(Json{{"staff", "Ana"}}), std::nullopt);
}

TEST(TimeClockTextTest, SummariesAndLabels)
{
    const auto summary = [](const Json &answer) {
        return timeClockSummariseAction(TimeClockPunch::fromJson(answer));
    };
    EXPECT_EQ(summary(Json{{"action", "break_end"},
                           {"staff", {{"first_name", "Ana"}, {"last_name", ""}}}}),
              u"Break ended — Ana"_s);
    EXPECT_EQ(summary(Json{{"type", "clock_out"}}), u"Clocked out"_s);
    EXPECT_EQ(summary(Json::object()), u"Recorded"_s);
    EXPECT_EQ(timeClockActionLabel(u"nap"_s), u"Recorded"_s);
    EXPECT_EQ(timeClockStatusLabel(u"on_break"_s), u"On break"_s);
    EXPECT_EQ(timeClockStatusLabel(u"clocked_in"_s), u"Off duty"_s);
}

TEST(TimeClockTextTest, TimesAreShownInLocalTimeOrUnchanged)
{
    EXPECT_EQ(timeClockFormatTime(u"2026-03-07T09:05:00"_s), u"3/7 09:05"_s);
    const QDateTime utc(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC);
    EXPECT_EQ(timeClockFormatTime(u"2026-03-07T09:05:00Z"_s),
              utc.toLocalTime().toString(u"M/d HH:mm"_s));
    EXPECT_EQ(timeClockFormatTime(u"yesterday"_s), u"yesterday"_s);
    EXPECT_EQ(timeClockFormatTime(std::nullopt), u"—"_s);
}
