// What the scheduling page writes on its cards: a posting's day and times (overnight, seconds,
// a day that is no date), its chips and whether it may be edited, a template's slot line and
// first rows, and a violation's line.

#include "features/restaurant/staff/state/scheduling_screen_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(SchedulingCardTexts, APostingShowsItsTimesChipsAndEditability)
{
    struct Case {
        const char *name;
        Json posting;
        QString whenEndsWith;
        QStringList managedChips;
        bool editable;
    };
    const QList<Case> cases{
        {"overnight with seconds",
         Json{{"role", "bartender"},
              {"shift_date", "2026-12-17T00:00:00Z"},
              {"start_time", "20:00:00"},
              {"end_time", "02:00:00"},
              {"status", "open"},
              {"is_urgent", true}},
         u" | 20:00 - 02:00 (+1 day)"_s,
         {u"Open"_s, u"Urgent coverage"_s, u"0 pending claims"_s},
         true},
        {"equal times, no status, a day that is no date",
         Json{{"position", "line_cook"},
              {"date", "next Friday"},
              {"start_time", "09:00"},
              {"end_time", "09:00"},
              {"has_conflict", true},
              {"claims", Json::array({Json{{"status", "pending"}}, Json{{"status", "approved"}}})}},
         u"next Friday | 09:00 - 09:00 (+1 day)"_s,
         {u"Open"_s, u"1 pending claim"_s, u"Schedule conflict"_s},
         false},
        {"a day shift, filled",
         Json{{"role", "server"},
              {"start_time", "11:00"},
              {"end_time", "15:30"},
              {"status", "filled"}},
         u" | 11:00 - 15:30"_s,
         {u"Filled"_s, u"0 pending claims"_s},
         false},
    };
    for (const Case &c : cases) {
        const OpenShiftPosting posting = OpenShiftPosting::fromJson(c.posting);
        EXPECT_TRUE(schedulingPostingWhen(posting).endsWith(c.whenEndsWith))
            << c.name << ": " << schedulingPostingWhen(posting).toStdString();
        EXPECT_EQ(schedulingPostingChips(posting, true), c.managedChips) << c.name;
        EXPECT_EQ(schedulingPostingEditable(posting), c.editable) << c.name;
    }
    const OpenShiftPosting second = OpenShiftPosting::fromJson(cases[1].posting);
    EXPECT_EQ(schedulingPostingTitle(second), u"Line Cook"_s);
    EXPECT_EQ(schedulingPostingTitle(OpenShiftPosting::fromJson(Json::object())), u"—"_s);
    // The claimant's own list counts no claims.
    EXPECT_EQ(schedulingPostingChips(second, false),
              (QStringList{u"Open"_s, u"Schedule conflict"_s}));
}

TEST(SchedulingCardTexts, ATemplateShowsItsSlotsAndFirstThreeRows)
{
    Json rows = Json::array();
    for (int day = 1; day <= 5; ++day)
        rows.push_back(Json{{"day_of_week", day},
                            {"start_time", "09:00:00"},
                            {"end_time", "17:00:00"},
                            {"role", "cook"}});
    const ScheduleTemplateRecord five = ScheduleTemplateRecord::fromJson(
        Json{{"type", "weekly"}, {"template_shifts_count", 5}, {"template_shifts", rows}});
    EXPECT_EQ(schedulingTemplateSubtitle(five), u"5 staff slots | Weekly pattern"_s);
    EXPECT_EQ(schedulingTemplateRowLines(five),
              (QStringList{u"Monday | 09:00 - 17:00 | Cook"_s, u"Tuesday | 09:00 - 17:00 | Cook"_s,
                           u"Wednesday | 09:00 - 17:00 | Cook"_s, u"+ 2 more coverage shifts"_s}));
    EXPECT_TRUE(schedulingTemplateActive(five));
    EXPECT_EQ(schedulingTemplateSubtitle(
                  ScheduleTemplateRecord::fromJson(Json{{"type", "daily"}, {"total_shifts", 1}})),
              u"1 staff slot | Daily pattern"_s);
    EXPECT_FALSE(
        schedulingTemplateActive(ScheduleTemplateRecord::fromJson(Json{{"is_active", false}})));
}

TEST(SchedulingCardTexts, AViolationLeavesOutWhatIsEmpty)
{
    const auto schedulingViolationLine = [](const Json &violation) {
        return kelvra::schedulingViolationLine(LaborViolation::fromJson(violation));
    };
    const auto schedulingViolationTitle = [](const Json &violation) {
        return kelvra::schedulingViolationTitle(LaborViolation::fromJson(violation));
    };
    const auto schedulingViolationSerious = [](const Json &violation) {
        return kelvra::schedulingViolationSerious(LaborViolation::fromJson(violation));
    };
    const auto schedulingTimeOffLine = [](const Json &request) {
        return kelvra::schedulingTimeOffLine(TimeOffRequest::fromJson(request));
    };
    EXPECT_EQ(schedulingViolationLine(
                  Json{{"staff_name", "Aisha"}, {"severity", "critical"}, {"resolved", true}}),
              u"Aisha · critical · RESOLVED"_s);
    EXPECT_EQ(schedulingViolationLine(Json{{"severity", "low"}}), u"low"_s);
    EXPECT_EQ(schedulingViolationTitle(Json{{"rule", "Split shift"}}), u"Split shift"_s);
    EXPECT_EQ(schedulingViolationTitle(Json::object()), u"—"_s);
    EXPECT_TRUE(schedulingViolationSerious(Json{{"severity", "high"}}));
    EXPECT_FALSE(schedulingViolationSerious(Json{{"severity", "High"}}));
    EXPECT_EQ(schedulingTimeOffLine(Json{{"start_date", "2026-12-22"}, {"end_date", "2026-12-24"}}),
              u"2026-12-22 → 2026-12-24 · pending"_s);
}
