// The schedule template rules without widgets: rows and their labels, the editing form's body
// (untouched rows kept, edited rows replaced wholly), the apply form's occurrences, shift count
// and assignments over a range, and the two sends over loopback with the restaurant they were
// opened for.

#include "features/restaurant/staff/state/schedule_template_form.h"

#include "foundation/constants/storage_keys.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json templateRow(const char *id, int day, const char *start, const char *end, const char *role,
                 int slots)
{
    Json row{{"day_of_week", day},   {"start_time", start}, {"end_time", end},       {"role", role},
             {"staff_count", slots}, {"break_minutes", 30}, {"notes", "Dinner rush"}};
    if (id)
        row["id"] = id;
    return row;
}

Json scheduleTemplate(const char *type, Json rows)
{
    return Json{
        {"id", 7}, {"name", "Dinner"}, {"type", type}, {"template_shifts", std::move(rows)}};
}

// Monday 3 March 2025.
const QDate kTemplateMonday(2025, 3, 3);

} // namespace

TEST(ScheduleTemplateRows, AreCutToHoursAndMinutesAndLabelledByTheirDay)
{
    const Json weekly = scheduleTemplate(
        "weekly", Json::array({templateRow("r1", 5, "17:00:00", "23:00:00", "server", 2),
                               templateRow("r2", 0, "09:00", "15:00", "line_cook", 1), 3}));
    const QList<Json> rows = ScheduleTemplateRecord::fromJson(weekly).rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].at("start_time"), "17:00");
    EXPECT_EQ(rows[0].at("end_time"), "23:00");
    EXPECT_EQ(rows[0].at("notes"), "Dinner rush");
    EXPECT_EQ(templateRowLabel(rows[0], false), u"Friday | 17:00 - 23:00 | Server"_s);
    EXPECT_EQ(templateRowLabel(rows[1], false), u"Sunday | 09:00 - 15:00 | Line Cook"_s);
    EXPECT_EQ(templateRowLabel(rows[0], true), u"Every day | 17:00 - 23:00 | Server"_s);
    EXPECT_TRUE(ScheduleTemplateRecord::fromJson(Json{{"name", "Empty"}}).rows().isEmpty());
    EXPECT_EQ(ScheduleTemplateForm::rowDetails(rows[0]), u"2 staff slots | 30 min break"_s);
    EXPECT_EQ(ScheduleTemplateForm::rowDetails(Json{{"staff_count", 1}}),
              u"1 staff slot | 0 min break"_s);
}

TEST(ScheduleTemplateEditing, KeepsUntouchedRowsAndReplacesEditedOnesWholly)
{
    ScheduleTemplateForm fresh;
    EXPECT_TRUE(fresh.isNew());
    EXPECT_EQ(fresh.title(), u"Create schedule template"_s);
    EXPECT_EQ(fresh.type, u"weekly"_s);
    EXPECT_TRUE(fresh.isActive);
    EXPECT_EQ(fresh.rowsError(), u"Add at least one shift."_s);
    EXPECT_EQ(ScheduleTemplateForm::nameError(u"   "_s), u"Name is required"_s);
    EXPECT_FALSE(ScheduleTemplateForm::nameError(u"Brunch"_s));

    for (const Json &active : {Json(nullptr), Json(true)}) {
        Json edited = scheduleTemplate("daily", Json::array());
        edited["is_active"] = active;
        EXPECT_TRUE(ScheduleTemplateForm(ScheduleTemplateRecord::fromJson(edited)).isActive);
    }
    Json inactive = scheduleTemplate("daily", Json::array());
    inactive["is_active"] = false;
    EXPECT_FALSE(ScheduleTemplateForm(ScheduleTemplateRecord::fromJson(inactive)).isActive);

    ScheduleTemplateForm form(ScheduleTemplateRecord::fromJson(scheduleTemplate(
        "daily", Json::array({templateRow("r1", 5, "17:00:00", "23:00:00", "server", 2),
                              templateRow("r2", 6, "09:00:00", "15:00:00", "host", 1)}))));
    EXPECT_EQ(form.title(), u"Edit schedule template"_s);
    EXPECT_EQ(form.templateId(), u"7"_s);
    EXPECT_TRUE(form.daily());
    form.name = u"  Dinner service "_s;
    const Json edited{{"day_of_week", 5},    {"start_time", "18:00"}, {"end_time", "23:30"},
                      {"role", "bartender"}, {"staff_count", 1},      {"break_minutes", 0},
                      {"notes", ""}};
    form.replaceRow(0, edited);
    form.addRow(templateRow(nullptr, 1, "11:00", "14:00", "runner", 1));
    const Json body = form.body();
    EXPECT_EQ(body.at("name"), "Dinner service");
    EXPECT_EQ(body.at("type"), "daily");
    EXPECT_EQ(body.at("is_active"), true);
    ASSERT_EQ(body.at("shifts").size(), 3u);
    EXPECT_EQ(body.at("shifts")[0], edited);
    EXPECT_EQ(body.at("shifts")[1].at("id"), "r2");
    EXPECT_EQ(body.at("shifts")[1].at("start_time"), "09:00");
    EXPECT_FALSE(body.at("shifts")[2].contains("id"));
    form.removeRow(1);
    EXPECT_EQ(form.body().at("shifts").size(), 2u);
}

TEST(ScheduleTemplateApplying, CountsEachRowOnTheDatesItOccurs)
{
    struct Case {
        const char *name;
        ScheduleTemplateRecord scheduleTemplate;
        QDate first;
        QDate last;
        int shifts;
        QList<int> occurring;
    };
    const QList<Case> cases{
        {"weekly Friday, two slots, a week",
         ScheduleTemplateRecord::fromJson(scheduleTemplate(
             "weekly", Json::array({templateRow("r1", 5, "17:00", "23:00", "server", 2)}))),
         kTemplateMonday,
         kTemplateMonday.addDays(6),
         2,
         {0}},
        {"daily, three slots, ten days",
         ScheduleTemplateRecord::fromJson(scheduleTemplate(
             "daily", Json::array({templateRow("r1", 2, "09:00", "17:00", "cook", 3)}))),
         kTemplateMonday,
         kTemplateMonday.addDays(9),
         30,
         {0}},
        {"a Sunday row, Monday to Saturday",
         ScheduleTemplateRecord::fromJson(scheduleTemplate(
             "weekly", Json::array({templateRow("sun", 0, "09:00", "15:00", "host", 1),
                                    templateRow("wed", 3, "09:00", "15:00", "host", 2)}))),
         kTemplateMonday,
         kTemplateMonday.addDays(5),
         2,
         {1}},
        {"two Fridays in a fortnight",
         ScheduleTemplateRecord::fromJson(scheduleTemplate(
             "weekly", Json::array({templateRow("r1", 5, "17:00", "23:00", "server", 2)}))),
         kTemplateMonday,
         kTemplateMonday.addDays(13),
         4,
         {0}},
    };
    for (const Case &c : cases) {
        ScheduleTemplateApplyForm form(c.scheduleTemplate, c.first);
        EXPECT_EQ(form.lastDay(), c.first.addDays(6)) << c.name;
        form.setRange(c.first, c.last);
        EXPECT_EQ(form.shiftCount(), c.shifts) << c.name;
        EXPECT_EQ(form.occurringRows(), c.occurring) << c.name;
        EXPECT_EQ(form.previewText(),
                  u"Preview: %1 shifts. Assignments repeat on matching dates."_s.arg(c.shifts))
            << c.name;
        EXPECT_EQ(form.assignmentError(),
                  u"Assign staff to every slot that occurs in this date range."_s)
            << c.name;
    }

    // The week's Friday row with both slots assigned: one entry of two staff.
    ScheduleTemplateApplyForm friday(
        ScheduleTemplateRecord::fromJson(scheduleTemplate(
            "weekly", Json::array({templateRow("r1", 5, "17:00:00", "23:00:00", "server", 2),
                                   templateRow("r0", 0, "09:00", "15:00", "host", 1)}))),
        kTemplateMonday);
    EXPECT_EQ(friday.title(), u"Apply Dinner"_s);
    EXPECT_EQ(friday.slots(0), (QStringList{QString(), QString()}));
    friday.assign(0, 0, u"a"_s);
    EXPECT_TRUE(friday.assignmentError());
    friday.assign(0, 1, u"b"_s);
    // The Sunday row occurs too (9 March), so it needs its slot.
    EXPECT_EQ(friday.shiftCount(), 3);
    EXPECT_TRUE(friday.assignmentError());
    friday.setRange(kTemplateMonday, kTemplateMonday.addDays(5));
    EXPECT_FALSE(friday.assignmentError());
    EXPECT_EQ(friday.staffAssignments(), (Json{{"r1", Json::array({"a", "b"})}}));
    EXPECT_EQ(friday.reviewLabel(), u"Review 2 shifts"_s);
    EXPECT_EQ(friday.confirmTitle(), u"Create 2 roster shifts?"_s);

    // No rows occur: nothing to make.
    ScheduleTemplateApplyForm none(
        ScheduleTemplateRecord::fromJson(scheduleTemplate(
            "weekly", Json::array({templateRow("sun", 0, "09:00", "15:00", "host", 1)}))),
        kTemplateMonday);
    none.setRange(kTemplateMonday, kTemplateMonday.addDays(5));
    EXPECT_EQ(none.shiftCount(), 0);
    EXPECT_EQ(none.staffAssignments(), Json::object());
    EXPECT_TRUE(none.assignmentError());
}

namespace {

class ScheduleTemplateSendTest : public SessionHolderFixture {
protected:
    ScheduleTemplateSendTest()
    {
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    void selectRestaurant(const char *id)
    {
        holder->update([id](AuthState::Fields &fields) {
            fields.selectedStore = StoreModel({.id = QString::fromLatin1(id), .name = "Other"});
        });
    }
    ScheduleTemplateApplyForm assignedFriday()
    {
        ScheduleTemplateApplyForm form(
            ScheduleTemplateRecord::fromJson(scheduleTemplate(
                "weekly", Json::array({templateRow("r1", 5, "17:00", "23:00", "server", 2)}))),
            kTemplateMonday);
        form.assign(0, 0, u"a"_s);
        form.assign(0, 1, u"b"_s);
        return form;
    }
};

} // namespace

TEST_F(ScheduleTemplateSendTest, AnApplyGoesOnlyForTheRestaurantTheDialogOpenedFor)
{
    const QString apply = u"/api/v1/schedule-templates/7/apply"_s;
    restaurant.onJson("POST", apply, Json{{"created", 2}});
    const ScheduleTemplateOutcome done =
        await(ScheduleTemplateApplyForm::apply(container, u"21"_s, assignedFriday(), u"k-1"_s));
    EXPECT_TRUE(done.done) << done.message.toStdString();
    const RecordedRequest sent = restaurant.lastRequest();
    EXPECT_EQ(sent.json(), (Json{{"start_date", "2025-03-03"},
                                 {"end_date", "2025-03-09"},
                                 {"staff_assignments", {{"r1", Json::array({"a", "b"})}}}}));
    EXPECT_EQ(sent.header("Idempotency-Key"), "k-1");

    // Opened for another restaurant, or for none: nothing is sent.
    restaurant.clearRequests();
    for (const std::optional<QString> &openedFor :
         {std::optional<QString>(u"22"_s), std::optional<QString>()}) {
        const ScheduleTemplateOutcome refused =
            await(ScheduleTemplateApplyForm::apply(container, openedFor, assignedFriday(), {}));
        EXPECT_FALSE(refused.done);
        EXPECT_EQ(refused.message, u"Restaurant changed. Reopen this form."_s);
    }
    EXPECT_TRUE(restaurant.requests().isEmpty());

    // Another restaurant chosen while the request ran: made, but not reported as done here.
    restaurant.on("POST", apply, FakeResponse::json(200, Json::object()).withDelay(5s));
    auto applying = ScheduleTemplateApplyForm::apply(container, u"21"_s, assignedFriday(), {});
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("POST", apply) == 1; }));
    selectRestaurant("22");
    clock.advance(5s);
    const ScheduleTemplateOutcome moved = await(std::move(applying));
    EXPECT_FALSE(moved.done);
    EXPECT_EQ(
        moved.message,
        u"Restaurant changed. Check the original restaurant roster for the applied shifts."_s);
}

TEST_F(ScheduleTemplateSendTest, ASaveCreatesOrUpdatesAndShowsTheServersRefusal)
{
    restaurant.onJson("POST", u"/api/v1/schedule-templates"_s, Json{{"id", "t-9"}}, 201);
    restaurant.onJson("PUT", u"/api/v1/schedule-templates/7"_s,
                      Json{{"errors", {{"name", Json::array({"The name is taken."})}}}}, 422);
    ScheduleTemplateForm fresh;
    fresh.name = u"Brunch"_s;
    fresh.addRow(templateRow(nullptr, 0, "09:00", "15:00", "server", 2));
    EXPECT_TRUE(await(ScheduleTemplateForm::save(container, u"21"_s, fresh, u"k-new"_s)).done);
    EXPECT_EQ(restaurant.lastRequest().header("Idempotency-Key"), "k-new");
    EXPECT_EQ(restaurant.lastRequest().json().at("is_active"), true);

    const ScheduleTemplateOutcome refused =
        await(ScheduleTemplateForm::save(container, u"21"_s,
                                         ScheduleTemplateForm(ScheduleTemplateRecord::fromJson(
                                             scheduleTemplate("weekly", Json::array()))),
                                         {}));
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.message, u"The name is taken."_s);

    ScheduleTemplateWriteKey key;
    const QString first = key.keyFor(Json{{"a", 1}});
    EXPECT_EQ(key.keyFor(Json{{"a", 1}}), first);
    EXPECT_NE(key.keyFor(Json{{"a", 2}}), first);
}
