// Demo routes of the bistro's time clock: every active member punches with the demo time-clock
// PIN (never their sign-in PIN), three wrong tries lock it until a manager unlocks it, and a
// manager may set a new one. The team's status and the time entries (a week of shifts, one
// flagged) are for owners and managers only; anyone else is answered 403. What is punched,
// set or cleared is kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

constexpr int kDemoTimeClockPerPage = 10;
constexpr int kDemoTimeClockTries = 3;

struct DemoTimeClockMember {
    Json record;
    QString pin;
    int wrongTries = 0;
    QString status = u"off_duty"_s;
};

struct DemoTimeClock {
    QHash<QString, DemoTimeClockMember> members;
    // Newest first.
    std::vector<Json> entries;
    QDateTime now;
    int nextEntry = 1;
};

QString demoTimeClockText(const Json &body, const char *key)
{
    const Json &value = body.contains(key) ? json::member(body, key) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

FakeResponse demoTimeClockRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

bool demoTimeClockAtBistro(const RouteParams &params)
{
    return params.value(u"rid"_s) == QLatin1String(demo::kBistroId);
}

QString demoTimeClockName(const Json &record)
{
    return QString::fromStdString(record.value("first_name", std::string()) + " " +
                                  record.value("last_name", std::string()));
}

Json demoTimeClockAllowed(const QString &status)
{
    if (status == u"working"_s)
        return Json::array({"clock_out", "break_start"});
    if (status == u"on_break"_s)
        return Json::array({"break_end"});
    return Json::array({"clock_in"});
}

Json demoTimeClockStaffRef(const Json &record)
{
    return Json{{"first_name", record.value("first_name", std::string())},
                {"last_name", record.value("last_name", std::string())}};
}

Json demoTimeClockShift(int id, const Json &record, const QDateTime &in, const QDateTime &out,
                        const char *hours, const char *flag)
{
    Json entry{{"id", QStringLiteral("tce-%1").arg(id).toStdString()},
               {"staff_id", record.value("id", std::string())},
               {"staff", demoTimeClockStaffRef(record)},
               {"clock_in", in.toString(Qt::ISODate).toStdString()},
               {"clock_out", out.toString(Qt::ISODate).toStdString()},
               {"hours_worked", hours}};
    if (flag)
        entry["flag_reason"] = flag;
    return entry;
}

// Who asks may review the team: an owner or an active manager.
bool demoTimeClockManages(const RecordedRequest &request)
{
    const std::optional<QString> role = demoRestaurantStaffRole(request);
    return role == u"owner"_s || role == u"manager"_s;
}

FakeBackend::Handler demoTimeClockManagerRoute(FakeBackend::Handler handler)
{
    return demoBistroRoute(
        [handler = std::move(handler)](const RecordedRequest &request, const RouteParams &params) {
            if (!demoTimeClockAtBistro(params))
                return demoTimeClockRefusal(403, "This restaurant has no time clock here.");
            if (!demoTimeClockManages(request))
                return demoTimeClockRefusal(403,
                                            "Only owners and managers can review team attendance.");
            return handler(request, params);
        });
}

// The member a PIN body names, checked against its PIN; a refusal otherwise.
std::optional<FakeResponse> demoTimeClockCheckPin(DemoTimeClock &clock, const Json &body,
                                                  DemoTimeClockMember *&member)
{
    const QString staffId = demoTimeClockText(body, "staff_id");
    auto found = clock.members.find(staffId);
    if (found == clock.members.end())
        return demoTimeClockRefusal(404, "No active staff member has this id.");
    member = &*found;
    if (member->wrongTries >= kDemoTimeClockTries)
        return demoTimeClockRefusal(423,
                                    "This time-clock PIN is locked. Ask a manager to unlock it.");
    if (member->pin.isEmpty() || demoTimeClockText(body, "pin") != member->pin) {
        ++member->wrongTries;
        if (member->wrongTries >= kDemoTimeClockTries)
            return demoTimeClockRefusal(
                423, "This time-clock PIN is locked. Ask a manager to unlock it.");
        return demoTimeClockRefusal(422, "The time-clock PIN is not correct.");
    }
    member->wrongTries = 0;
    return std::nullopt;
}

// One punch: the action must be one the member's status allows.
FakeBackend::Handler demoTimeClockPunch(std::shared_ptr<DemoTimeClock> clock, const char *action,
                                        const char *nextStatus)
{
    return demoBistroWriteRoute(
        [clock, action, nextStatus](const Json &body, const RouteParams &params) {
            if (!demoTimeClockAtBistro(params))
                return demoTimeClockRefusal(403, "This restaurant has no time clock here.");
            DemoTimeClockMember *member = nullptr;
            if (std::optional<FakeResponse> refusal = demoTimeClockCheckPin(*clock, body, member))
                return std::move(*refusal);
            const Json allowed = demoTimeClockAllowed(member->status);
            if (std::find(allowed.begin(), allowed.end(), Json(action)) == allowed.end())
                return demoTimeClockRefusal(422, "That punch is not possible now.");
            member->status = QLatin1String(nextStatus);
            // Stamped when it is answered, as a server does, not when the routes were laid out.
            const QString at = demoNowUtc().toString(Qt::ISODate);
            Json punch{{"id", QStringLiteral("tcp-%1").arg(clock->nextEntry++).toStdString()},
                       {"staff_id", member->record.value("id", std::string())},
                       {"staff", demoTimeClockStaffRef(member->record)},
                       {"type", action},
                       {"punched_at", at.toStdString()}};
            clock->entries.insert(clock->entries.begin(), punch);
            Json answer = punch;
            answer["action"] = action;
            return FakeResponse::json(200, Json{{"data", answer}});
        });
}

} // namespace

void registerDemoRestaurantTimeClockRoutes(FakeBackend &restaurant, const QDateTime &now)
{
    auto clock = std::make_shared<DemoTimeClock>();
    clock->now = now;
    for (const Json &record : demoBistroStaff()) {
        if (record.value("status", std::string()) != "active")
            continue;
        DemoTimeClockMember member;
        member.record = record;
        member.pin = QLatin1String(demo::kBistroTimeClockPin);
        clock->members.insert(QString::fromStdString(record.value("id", std::string())), member);
    }
    // A week of shifts back from yesterday; the one that ran long is flagged.
    const Json staff = demoBistroStaff();
    const QDate today = now.date();
    for (int day = 1; day <= 7; ++day) {
        const Json &record = staff.at(std::size_t(day % 2));
        const QDate on = today.addDays(-day);
        const bool long_ = day == 2;
        clock->entries.push_back(
            demoTimeClockShift(clock->nextEntry++, record, QDateTime(on, QTime(9, 0)),
                               QDateTime(on, long_ ? QTime(23, 30) : QTime(17, 0)),
                               long_ ? "14.5" : "8", long_ ? "Shift over 12 hours" : nullptr));
    }

    restaurant.on("GET", u"/api/v1/restaurants/:rid/time-clock/staff"_s,
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &params) {
                      if (!demoTimeClockAtBistro(params))
                          return demoTimeClockRefusal(403,
                                                      "This restaurant has no time clock here.");
                      return FakeResponse::json(200, Json{{"data", demoBistroStaff()}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/restaurants/:rid/time-clock/pin/verify"_s,
        demoBistroWriteRoute([clock](const Json &body, const RouteParams &params) {
            if (!demoTimeClockAtBistro(params))
                return demoTimeClockRefusal(403, "This restaurant has no time clock here.");
            DemoTimeClockMember *member = nullptr;
            if (std::optional<FakeResponse> refusal = demoTimeClockCheckPin(*clock, body, member))
                return std::move(*refusal);
            return FakeResponse::json(
                200, Json{{"verified", true},
                          {"attendance",
                           {{"status", member->status.toStdString()},
                            {"allowed_actions", demoTimeClockAllowed(member->status)}}}});
        }));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/clock-in"_s,
                  demoTimeClockPunch(clock, "clock_in", "working"));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/clock-out"_s,
                  demoTimeClockPunch(clock, "clock_out", "off_duty"));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/break/start"_s,
                  demoTimeClockPunch(clock, "break_start", "on_break"));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/break/end"_s,
                  demoTimeClockPunch(clock, "break_end", "working"));

    restaurant.on("GET", u"/api/v1/restaurants/:rid/time-clock/status"_s,
                  demoTimeClockManagerRoute([clock](const RecordedRequest &, const RouteParams &) {
                      Json team = Json::array();
                      for (const DemoTimeClockMember &member : std::as_const(clock->members))
                          team.push_back(
                              Json{{"id", member.record.value("id", std::string())},
                                   {"name", demoTimeClockName(member.record).toStdString()},
                                   {"status", member.status.toStdString()}});
                      std::sort(team.begin(), team.end(), [](const Json &a, const Json &b) {
                          return json::member(a, "id").get<std::string>() <
                                 json::member(b, "id").get<std::string>();
                      });
                      return FakeResponse::json(200, Json{{"data", team}});
                  }));
    restaurant.on(
        "GET", u"/api/v1/restaurants/:rid/time-clock/entries"_s,
        demoTimeClockManagerRoute([clock](const RecordedRequest &request, const RouteParams &) {
            const QString staffId = request.queryValue(u"staff_id"_s);
            const bool flagged = request.queryValue(u"flagged"_s) == u"1"_s;
            const QString start = request.queryValue(u"start_date"_s);
            const QString end = request.queryValue(u"end_date"_s);
            Json chosen = Json::array();
            for (const Json &entry : clock->entries) {
                if (!staffId.isEmpty() &&
                    QString::fromStdString(entry.value("staff_id", std::string())) != staffId)
                    continue;
                if (flagged && !entry.contains("flag_reason"))
                    continue;
                const std::string when = entry.contains("punched_at")
                                             ? json::member(entry, "punched_at").get<std::string>()
                                             : json::member(entry, "clock_in").get<std::string>();
                const QString day = QString::fromStdString(when).left(10);
                if ((!start.isEmpty() && day < start) || (!end.isEmpty() && day > end))
                    continue;
                chosen.push_back(entry);
            }
            const int page = std::max(1, request.queryValue(u"page"_s).toInt());
            const int lastPage = std::max(
                1, int((chosen.size() + kDemoTimeClockPerPage - 1) / kDemoTimeClockPerPage));
            Json data = Json::array();
            for (std::size_t i = std::size_t((page - 1) * kDemoTimeClockPerPage);
                 i < chosen.size() && data.size() < std::size_t(kDemoTimeClockPerPage); ++i)
                data.push_back(chosen[i]);
            return FakeResponse::json(
                200, Json{{"data", data}, {"current_page", page}, {"last_page", lastPage}});
        }));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/entries/:entry/clear-flag"_s,
                  demoTimeClockManagerRoute(
                      [clock](const RecordedRequest &request, const RouteParams &params) {
                          const std::optional<Json> body = demoObjectBody(request);
                          if (!body)
                              return demoTimeClockRefusal(400, "The body must be an object.");
                          for (Json &entry : clock->entries) {
                              if (QString::fromStdString(entry.value("id", std::string())) !=
                                  params.value(u"entry"_s))
                                  continue;
                              entry.erase("flag_reason");
                              return FakeResponse::json(200, Json{{"data", entry}});
                          }
                          return demoTimeClockRefusal(404, "No such time entry.");
                      }));
    restaurant.on(
        "POST", u"/api/v1/restaurants/:rid/time-clock/pin/set"_s,
        demoTimeClockManagerRoute([clock](const RecordedRequest &request, const RouteParams &) {
            const Json body = demoObjectBody(request).value_or(Json::object());
            const QString pin = demoTimeClockText(body, "pin");
            auto found = clock->members.find(demoTimeClockText(body, "staff_id"));
            if (found == clock->members.end())
                return demoTimeClockRefusal(404, "No active staff member has this id.");
            if (pin.size() != 4 || demoTimeClockText(body, "pin_confirmation") != pin)
                return FakeResponse::json(
                    422, Json{{"message", "The given data was invalid."},
                              {"errors", {{"pin", Json::array({"The PINs must match."})}}}});
            found->pin = pin;
            found->wrongTries = 0;
            return FakeResponse::json(200, Json{{"message", "Time-clock PIN saved."}});
        }));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/time-clock/pin/reset/:staff"_s,
                  demoTimeClockManagerRoute([clock](const RecordedRequest &request,
                                                    const RouteParams &params) {
                      if (!request.body.isEmpty())
                          return demoTimeClockRefusal(400, "An unlock has no body.");
                      auto found = clock->members.find(params.value(u"staff"_s));
                      if (found == clock->members.end())
                          return demoTimeClockRefusal(404, "No active staff member has this id.");
                      found->wrongTries = 0;
                      return FakeResponse::json(200, Json{{"message", "Time-clock PIN unlocked."}});
                  }));
}

} // namespace kelvra::test
