// Demo routes of the bistro's rostered shifts: a week of shifts for the week of the day given
// (one running overnight from 22:00 to 06:00), listed by date range, staff member and status,
// today's schedule, creates (once per "Idempotency-Key") and updates by owners and managers
// only, and the day's attendance and cancellations. Bodies are held to what the terminal
// sends: clock-in, break end and clock-out carry none, break start and cancel an empty object.
// What is written is kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoShiftBook {
    std::vector<Json> shifts;
    QHash<QByteArray, Json> createdByKey;
    QDate today;
    int next = 1;

    Json *find(const QString &id)
    {
        for (Json &shift : shifts)
            if (json::textOf(shift["id"]) == id)
                return &shift;
        return nullptr;
    }
};

FakeResponse demoShiftRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

QString demoShiftText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    return value.is_string() || value.is_number() ? json::textOf(value) : QString();
}

QString demoShiftWall(const QDate &day, const QTime &time)
{
    return day.toString(u"yyyy-MM-dd"_s) + u'T' + time.toString(u"HH:mm"_s) + u":00.000"_s;
}

Json demoShiftStaffRef(const QString &staffId)
{
    for (const Json &member : demoBistroStaff()) {
        if (json::textOf(json::member(member, "id")) != staffId)
            continue;
        return Json{{"id", staffId.toStdString()},
                    {"full_name", member.value("first_name", std::string()) + " " +
                                      member.value("last_name", std::string())}};
    }
    return Json();
}

// The shift's day and staff read again from what it holds now.
void demoShiftRefresh(Json &shift)
{
    const QString start = demoShiftText(shift, "scheduled_start");
    shift["scheduled_date"] = start.left(10).toStdString();
    shift["staff"] = demoShiftStaffRef(demoShiftText(shift, "staff_id"));
}

Json demoShift(int id, const QString &staffId, const char *role, const QDate &day, QTime start,
               QTime end, bool overnight, int breakMinutes, const char *status)
{
    Json shift{
        {"id", QStringLiteral("shift-%1").arg(id).toStdString()},
        {"staff_id", staffId.toStdString()},
        {"role", role},
        {"scheduled_start", demoShiftWall(day, start).toStdString()},
        {"scheduled_end", demoShiftWall(overnight ? day.addDays(1) : day, end).toStdString()},
        {"scheduled_break_minutes", breakMinutes},
        {"notes", ""},
        {"status", status}};
    demoShiftRefresh(shift);
    return shift;
}

bool demoShiftManages(const RecordedRequest &request)
{
    const std::optional<QString> role = demoRestaurantStaffRole(request);
    return role == u"owner"_s || role == u"manager"_s;
}

// A manager's write with an object body (none counts as {}).
FakeBackend::Handler demoShiftManagerWrite(DemoBistroWrite write)
{
    return demoBistroRoute(
        [write = std::move(write)](const RecordedRequest &request, const RouteParams &params) {
            if (!demoShiftManages(request))
                return demoShiftRefusal(403, "Only owners and managers can change the roster.");
            if (request.body.isEmpty())
                return write(Json::object(), params);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return demoShiftRefusal(400, "The body must be an object.");
            return write(*body, params);
        });
}

std::optional<FakeResponse> demoShiftInvalid(const Json &body)
{
    Json errors = Json::object();
    for (const char *key : {"staff_id", "role", "scheduled_start", "scheduled_end"})
        if (demoShiftText(body, key).isEmpty())
            errors[key] = Json::array({std::string("The ") + key + " field is required."});
    if (errors.empty() &&
        demoShiftText(body, "scheduled_end") <= demoShiftText(body, "scheduled_start"))
        errors["scheduled_end"] = Json::array({"The end must be after the start."});
    if (errors.empty())
        return std::nullopt;
    return FakeResponse::json(
        422, Json{{"message", "The given data was invalid."}, {"errors", std::move(errors)}});
}

enum class DemoShiftBody { none, emptyObject, note };

// One attendance or cancel step: allowed from the given statuses, with the body the terminal
// sends for it.
FakeBackend::Handler demoShiftStep(std::shared_ptr<DemoShiftBook> book, QStringList from,
                                   const char *to, DemoShiftBody expected)
{
    return demoBistroRoute(
        [book, from, to, expected](const RecordedRequest &request, const RouteParams &params) {
            std::optional<Json> body;
            if (!request.body.isEmpty()) {
                body = demoObjectBody(request);
                if (!body)
                    return demoShiftRefusal(400, "The body must be an object.");
            }
            if (expected == DemoShiftBody::none && body)
                return demoShiftRefusal(400, "This step takes no body.");
            if (expected == DemoShiftBody::emptyObject && (!body || !body->empty()))
                return demoShiftRefusal(400, "This step takes an empty object.");
            if (expected == DemoShiftBody::note && !body)
                return demoShiftRefusal(400, "This step takes an object.");
            Json *shift = book->find(params.value(u"id"_s));
            if (!shift)
                return demoShiftRefusal(404, "Shift not found.");
            if (!from.contains(demoShiftText(*shift, "status")))
                return demoShiftRefusal(422, "That step is not possible for this shift now.");
            (*shift)["status"] = to;
            if (body && body->contains("note"))
                (*shift)["notes"] = (*body)["note"];
            return FakeResponse::json(200, Json{{"success", true}, {"data", *shift}});
        });
}

} // namespace

void registerDemoRestaurantShiftRoutes(FakeBackend &restaurant, const QDate &today)
{
    auto book = std::make_shared<DemoShiftBook>();
    book->today = today;
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1));
    const QString fathimath = demo::bistroStaffId(601);
    const QString ahmed = demo::bistroStaffId(602);
    const QString aminath = demo::bistroStaffId(603);
    const QString hassan = demo::bistroStaffId(604);
    auto statusOn = [&today](const QDate &day, bool working = false) {
        if (day < today)
            return "completed";
        return day == today && working ? "in_progress" : "scheduled";
    };
    auto add = [&](const QString &staff, const char *role, int dayOffset, QTime start, QTime end,
                   bool overnight, int breaks, bool working = false) {
        const QDate day = monday.addDays(dayOffset);
        book->shifts.push_back(demoShift(book->next++, staff, role, day, start, end, overnight,
                                         breaks, statusOn(day, working)));
    };
    for (int day = 0; day < 5; ++day)
        add(fathimath, "manager", day, QTime(9, 0), QTime(17, 0), false, 30, true);
    for (int day : {0, 1, 3, 5})
        add(ahmed, "server", day, QTime(11, 0), QTime(19, 0), false, 30);
    for (int day = 2; day < 7; ++day)
        add(aminath, "server", day, QTime(17, 0), QTime(23, 0), false, 0);
    for (int day = 0; day < 3; ++day)
        add(hassan, "cook", day, QTime(10, 0), QTime(18, 0), false, 45);
    // The night prep: 22:00 on Friday to 06:00 on Saturday.
    add(hassan, "cook", 4, QTime(22, 0), QTime(6, 0), true, 30);

    restaurant.on("GET", u"/api/v1/shifts"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const QString start = request.queryValue(u"start_date"_s);
                      const QString end = request.queryValue(u"end_date"_s);
                      const QString staff = request.queryValue(u"staff_id"_s);
                      const QString status = request.queryValue(u"status"_s);
                      Json data = Json::array();
                      for (const Json &shift : book->shifts) {
                          const QString day = demoShiftText(shift, "scheduled_date");
                          if ((!start.isEmpty() && day < start) || (!end.isEmpty() && day > end))
                              continue;
                          if (!staff.isEmpty() && demoShiftText(shift, "staff_id") != staff)
                              continue;
                          if (!status.isEmpty() && demoShiftText(shift, "status") != status)
                              continue;
                          data.push_back(shift);
                      }
                      std::stable_sort(data.begin(), data.end(), [](const Json &a, const Json &b) {
                          return json::member(a, "scheduled_start").get<std::string>() <
                                 json::member(b, "scheduled_start").get<std::string>();
                      });
                      return FakeResponse::json(200, Json{{"data", std::move(data)}});
                  }));
    restaurant.on(
        "GET", u"/api/v1/schedule/today"_s,
        demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
            const QString day = book->today.toString(u"yyyy-MM-dd"_s);
            Json shifts = Json::array();
            for (const Json &shift : book->shifts)
                if (demoShiftText(shift, "scheduled_date") == day)
                    shifts.push_back(shift);
            return FakeResponse::json(
                200, Json{{"data", {{"date", day.toStdString()}, {"shifts", std::move(shifts)}}}});
        }));
    restaurant.on(
        "POST", u"/api/v1/shifts"_s, [book](const RecordedRequest &request, const RouteParams &p) {
            const QByteArray key = request.header("idempotency-key");
            if (!key.isEmpty() && book->createdByKey.contains(key))
                return FakeResponse::json(
                    201, Json{{"success", true}, {"data", book->createdByKey.value(key)}});
            return demoShiftManagerWrite([book, key](const Json &body, const RouteParams &) {
                if (std::optional<FakeResponse> invalid = demoShiftInvalid(body))
                    return std::move(*invalid);
                if (demoShiftStaffRef(demoShiftText(body, "staff_id")).is_null())
                    return FakeResponse::json(
                        422, Json{{"message", "The given data was invalid."},
                                  {"errors", {{"staff_id", {"No such staff member."}}}}});
                Json shift = body;
                shift["id"] = QStringLiteral("shift-%1").arg(book->next++).toStdString();
                shift["status"] = "scheduled";
                demoShiftRefresh(shift);
                book->shifts.push_back(shift);
                if (!key.isEmpty())
                    book->createdByKey.insert(key, shift);
                return FakeResponse::json(201, Json{{"success", true}, {"data", shift}});
            })(request, p);
        });
    restaurant.on("PUT", u"/api/v1/shifts/:id"_s,
                  demoShiftManagerWrite([book](const Json &body, const RouteParams &params) {
                      Json *shift = book->find(params.value(u"id"_s));
                      if (!shift)
                          return demoShiftRefusal(404, "Shift not found.");
                      if (std::optional<FakeResponse> invalid = demoShiftInvalid(body))
                          return std::move(*invalid);
                      for (auto it = body.begin(); it != body.end(); ++it)
                          (*shift)[it.key()] = it.value();
                      demoShiftRefresh(*shift);
                      return FakeResponse::json(200, Json{{"success", true}, {"data", *shift}});
                  }));
    restaurant.on("POST", u"/api/v1/shifts/:id/clock-in"_s,
                  demoShiftStep(book, {u"scheduled"_s}, "in_progress", DemoShiftBody::none));
    restaurant.on("POST", u"/api/v1/shifts/:id/break/start"_s,
                  demoShiftStep(book, {u"in_progress"_s, u"clocked_in"_s}, "on_break",
                                DemoShiftBody::emptyObject));
    restaurant.on("POST", u"/api/v1/shifts/:id/break/end"_s,
                  demoShiftStep(book, {u"on_break"_s}, "in_progress", DemoShiftBody::none));
    restaurant.on("POST", u"/api/v1/shifts/:id/clock-out"_s,
                  demoShiftStep(book, {u"in_progress"_s, u"clocked_in"_s, u"on_break"_s},
                                "completed", DemoShiftBody::none));
    restaurant.on("POST", u"/api/v1/shifts/:id/cancel"_s,
                  demoShiftStep(book, {u"scheduled"_s}, "cancelled", DemoShiftBody::emptyObject));
    restaurant.on("POST", u"/api/v1/shifts/:id/no-show"_s,
                  demoShiftStep(book, {u"scheduled"_s}, "no_show", DemoShiftBody::note));
}

} // namespace kelvra::test
