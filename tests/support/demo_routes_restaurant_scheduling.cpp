// Demo routes of the bistro's scheduling: open shifts in pages of ten (tomorrow's dinner server
// with Aminath's pending claim, and an urgent bartender posting), the ones a staff member may
// claim, time-off requests and their pending count, shift swaps, a weekend dinner template with
// its copies and applications, and labour-compliance violations (a missed break waiting, an
// overtime case already resolved). Writes that change the schedule need the owner or a manager
// (403 otherwise); a create, copy or apply with a repeated "Idempotency-Key" answers its first
// result and makes nothing new. Everything written is kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

constexpr int kDemoOpenShiftPageSize = 10;

struct DemoSchedulingBook {
    Json openShifts = Json::array();
    Json timeOff = Json::array();
    Json templates = Json::array();
    Json violations = Json::array();
    int nextId = 1;
    // Idempotency-Key → the first answer's body.
    QHash<QString, Json> answered;
};

std::string demoSchedulingDay(const QDate &day)
{
    return day.toString(u"yyyy-MM-dd"_s).toStdString();
}

std::shared_ptr<DemoSchedulingBook> demoSchedulingBook(const QDate &today)
{
    auto book = std::make_shared<DemoSchedulingBook>();
    book->openShifts.push_back(Json{
        {"id", "os-1"},
        {"role", "server"},
        {"shift_date", demoSchedulingDay(today.addDays(1)) + "T00:00:00.000000Z"},
        {"start_time", "17:00:00"},
        {"end_time", "23:00:00"},
        {"status", "open"},
        {"is_urgent", false},
        {"has_conflict", false},
        {"claims", Json::array({Json{{"id", "cl-1"},
                                     {"status", "pending"},
                                     {"staff_id", demo::bistroStaffId(603).toStdString()},
                                     {"staff", {{"first_name", "Aminath"}, {"last_name", "Leena"}}},
                                     {"notes", "Can cover until close."}}})}});
    book->openShifts.push_back(Json{{"id", "os-2"},
                                    {"role", "bartender"},
                                    {"shift_date", demoSchedulingDay(today.addDays(2))},
                                    {"start_time", "20:00:00"},
                                    {"end_time", "02:00:00"},
                                    {"status", "open"},
                                    {"is_urgent", true},
                                    {"has_conflict", false},
                                    {"claims", Json::array()}});
    book->timeOff.push_back(Json{{"id", "to-1"},
                                 {"staff_name", "Ahmed Rizwan"},
                                 {"reason", "Family visit"},
                                 {"start_date", demoSchedulingDay(today.addDays(7))},
                                 {"end_date", demoSchedulingDay(today.addDays(9))},
                                 {"status", "pending"}});
    book->timeOff.push_back(Json{{"id", "to-2"},
                                 {"staff_name", "Hassan Nizam"},
                                 {"type", "sick"},
                                 {"start_date", demoSchedulingDay(today.addDays(-3))},
                                 {"end_date", demoSchedulingDay(today.addDays(-2))},
                                 {"status", "approved"}});
    const auto row = [](const char *id, int day, const char *start, const char *end,
                        const char *role, int slots) {
        return Json{
            {"id", id},     {"day_of_week", day},   {"start_time", start}, {"end_time", end},
            {"role", role}, {"staff_count", slots}, {"break_minutes", 30}, {"notes", ""}};
    };
    book->templates.push_back(Json{
        {"id", "tpl-1"},
        {"name", "Weekend dinner"},
        {"description", "Friday and Saturday evenings"},
        {"type", "weekly"},
        {"is_active", true},
        {"total_shifts", 5},
        {"template_shifts", Json::array({row("tr-1", 5, "17:00:00", "23:00:00", "server", 2),
                                         row("tr-2", 6, "17:00:00", "23:00:00", "server", 2),
                                         row("tr-3", 6, "16:00:00", "23:00:00", "cook", 1)})}});
    book->violations.push_back(Json{{"id", "cv-1"},
                                    {"type", "Missed meal break"},
                                    {"staff_name", "Ahmed Rizwan"},
                                    {"severity", "high"},
                                    {"acknowledged", false},
                                    {"resolved", false}});
    book->violations.push_back(Json{{"id", "cv-2"},
                                    {"rule", "Weekly overtime over 48 hours"},
                                    {"staff_name", "Fathimath Zahir"},
                                    {"severity", "medium"},
                                    {"acknowledged", true},
                                    {"resolved", true}});
    return book;
}

bool demoSchedulingManages(const RecordedRequest &request)
{
    const std::optional<QString> role = demoRestaurantStaffRole(request);
    return role == u"owner"_s || role == u"manager"_s;
}

FakeResponse demoSchedulingRefused(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

// A bistro route for restaurant-scoped paths: only the bistro's own.
FakeBackend::Handler demoSchedulingRoute(bool managersOnly, FakeBackend::Handler handler)
{
    return demoBistroRoute([managersOnly, handler = std::move(handler)](
                               const RecordedRequest &request, const RouteParams &params) {
        if (params.contains(u"rid"_s) &&
            params.value(u"rid"_s) != QString::fromLatin1(demo::kBistroId))
            return demoSchedulingRefused(403, "This restaurant has no schedule here.");
        if (managersOnly && !demoSchedulingManages(request))
            return demoSchedulingRefused(403, "Only an owner or manager can change schedules.");
        return handler(request, params);
    });
}

// A write that makes something: a repeated key answers the first result again.
FakeBackend::Handler demoSchedulingOnce(std::shared_ptr<DemoSchedulingBook> book,
                                        FakeBackend::Handler handler)
{
    return [book, handler = std::move(handler)](const RecordedRequest &request,
                                                const RouteParams &params) {
        const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
        if (!key.isEmpty() && book->answered.contains(key))
            return FakeResponse::json(201, book->answered.value(key));
        FakeResponse answer = handler(request, params);
        if (!key.isEmpty() && answer.status / 100 == 2)
            book->answered.insert(key, answer.body);
        return answer;
    };
}

Json *demoSchedulingFind(Json &list, const QString &id)
{
    for (Json &item : list)
        if (json::textOf(item["id"]) == id)
            return &item;
    return nullptr;
}

FakeResponse demoSchedulingNotFound()
{
    return demoSchedulingRefused(404, "Not found.");
}

int demoSchedulingPending(const Json &timeOff)
{
    int count = 0;
    for (const Json &request : timeOff)
        if (request.value("status", "pending") == "pending")
            ++count;
    return count;
}

} // namespace

void registerDemoRestaurantSchedulingRoutes(FakeBackend &restaurant, const QDate &today)
{
    const std::shared_ptr<DemoSchedulingBook> book = demoSchedulingBook(today);
    const QString shifts = u"/api/v1/restaurants/:rid/open-shifts"_s;

    restaurant.on(
        "GET", shifts,
        demoSchedulingRoute(false, [book](const RecordedRequest &request, const RouteParams &) {
            Json open = Json::array();
            for (const Json &posting : book->openShifts)
                if (posting.value("status", "open") != "cancelled")
                    open.push_back(posting);
            const int lastPage = std::max<int>(1, (int(open.size()) + kDemoOpenShiftPageSize - 1) /
                                                      kDemoOpenShiftPageSize);
            const int page = std::clamp(request.queryValue(u"page"_s).toInt(), 1, lastPage);
            Json data = Json::array();
            for (std::size_t at = std::size_t(page - 1) * kDemoOpenShiftPageSize;
                 at < open.size() && data.size() < std::size_t(kDemoOpenShiftPageSize); ++at)
                data.push_back(open[at]);
            return FakeResponse::json(
                200, Json{{"data", data}, {"current_page", page}, {"last_page", lastPage}});
        }));
    // What anyone may claim: open postings the caller has not claimed, and those with the
    // caller's own pending claim (the only claims shown here).
    restaurant.on("GET", shifts + u"/available"_s,
                  demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &) {
                      Json data = Json::array();
                      for (const Json &posting : book->openShifts) {
                          if (posting.value("status", "open") != "open")
                              continue;
                          Json mine = posting;
                          Json own = Json::array();
                          for (const Json &claim : json::member(posting, "claims"))
                              if (claim.value("mine", false))
                                  own.push_back(claim);
                          mine["claims"] = own;
                          data.push_back(mine);
                      }
                      return FakeResponse::json(200, Json{{"data", data}});
                  }));
    restaurant.on(
        "POST", shifts,
        demoSchedulingRoute(
            true,
            demoSchedulingOnce(book, [book](const RecordedRequest &request, const RouteParams &) {
                const std::optional<Json> body = demoObjectBody(request);
                if (!body)
                    return demoSchedulingRefused(422, "The open shift is incomplete.");
                const QString startsAt = json::toQString(body->value("starts_at", Json()));
                const QString endsAt = json::toQString(body->value("ends_at", Json()));
                Json posting{{"id", QStringLiteral("os-n%1").arg(book->nextId++).toStdString()},
                             {"role", body->value("required_role", Json(""))},
                             {"shift_date", startsAt.left(10).toStdString()},
                             {"start_time", startsAt.mid(11, 8).toStdString()},
                             {"end_time", endsAt.mid(11, 8).toStdString()},
                             {"status", "open"},
                             {"is_urgent", body->value("is_urgent", false)},
                             {"notes", body->value("notes", Json(""))},
                             {"claims", Json::array()}};
                book->openShifts.push_back(posting);
                return FakeResponse::json(201, Json{{"data", posting}});
            })));
    restaurant.on("PUT", shifts + u"/:id"_s,
                  demoSchedulingRoute(true, [book](const RecordedRequest &request,
                                                   const RouteParams &params) {
                      Json *posting = demoSchedulingFind(book->openShifts, params.value(u"id"_s));
                      const std::optional<Json> body = demoObjectBody(request);
                      if (!posting || !body)
                          return demoSchedulingNotFound();
                      if (body->contains("required_role"))
                          (*posting)["role"] = json::member((*body), "required_role");
                      for (const char *key : {"notes", "is_urgent"})
                          if (body->contains(key))
                              (*posting)[key] = json::member((*body), key);
                      return FakeResponse::json(200, Json{{"data", *posting}});
                  }));
    restaurant.on(
        "POST", shifts + u"/:id/cancel"_s,
        demoSchedulingRoute(true, [book](const RecordedRequest &, const RouteParams &params) {
            Json *posting = demoSchedulingFind(book->openShifts, params.value(u"id"_s));
            if (!posting)
                return demoSchedulingNotFound();
            (*posting)["status"] = "cancelled";
            for (Json &claim : (*posting)["claims"])
                if (claim["status"] == "pending")
                    claim["status"] = "rejected";
            return FakeResponse::json(200, Json{{"data", *posting}});
        }));
    restaurant.on(
        "POST", shifts + u"/:id/claim"_s,
        demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &params) {
            Json *posting = demoSchedulingFind(book->openShifts, params.value(u"id"_s));
            if (!posting || posting->value("status", "open") != "open")
                return demoSchedulingNotFound();
            for (const Json &claim : (*posting)["claims"])
                if (claim.value("mine", false) && json::member(claim, "status") == "pending")
                    return demoSchedulingRefused(409, "You have already claimed this shift.");
            Json claim{{"id", QStringLiteral("cl-n%1").arg(book->nextId++).toStdString()},
                       {"status", "pending"},
                       {"mine", true},
                       {"staff", {{"first_name", "You"}, {"last_name", ""}}}};
            (*posting)["claims"].push_back(claim);
            return FakeResponse::json(201, Json{{"data", claim}});
        }));
    const auto claimRoute = [&restaurant, book, shifts](const char *action, bool managersOnly,
                                                        const char *status) {
        restaurant.on("POST", shifts + u"/:id/claims/:claim/"_s + QString::fromLatin1(action),
                      demoSchedulingRoute(managersOnly, [book, status](const RecordedRequest &,
                                                                       const RouteParams &params) {
                          Json *posting =
                              demoSchedulingFind(book->openShifts, params.value(u"id"_s));
                          Json *claim = posting ? demoSchedulingFind((*posting)["claims"],
                                                                     params.value(u"claim"_s))
                                                : nullptr;
                          if (!claim || (*claim)["status"] != "pending")
                              return demoSchedulingNotFound();
                          (*claim)["status"] = status;
                          if (QByteArray(status) == "approved") {
                              (*posting)["status"] = "filled";
                              for (Json &other : (*posting)["claims"])
                                  if (other["status"] == "pending")
                                      other["status"] = "rejected";
                          }
                          return FakeResponse::json(200, Json{{"data", *claim}});
                      }));
    };
    claimRoute("approve", true, "approved");
    claimRoute("reject", true, "rejected");
    claimRoute("withdraw", false, "withdrawn");

    restaurant.on("GET", u"/api/v1/time-off"_s,
                  demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", book->timeOff}});
                  }));
    restaurant.on(
        "GET", u"/api/v1/time-off/pending-count"_s,
        demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(
                200, Json{{"data", {{"pending_count", demoSchedulingPending(book->timeOff)}}}});
        }));
    for (const auto &[action, status] :
         {std::pair{"approve", "approved"}, std::pair{"deny", "denied"}}) {
        restaurant.on("POST", u"/api/v1/time-off/:id/"_s + QString::fromLatin1(action),
                      demoSchedulingRoute(true, [book, status = status](const RecordedRequest &,
                                                                        const RouteParams &params) {
                          Json *request = demoSchedulingFind(book->timeOff, params.value(u"id"_s));
                          if (!request || request->value("status", "pending") != "pending")
                              return demoSchedulingNotFound();
                          (*request)["status"] = status;
                          return FakeResponse::json(200, Json{{"data", *request}});
                      }));
    }
    restaurant.on("GET", u"/api/v1/shift-swaps"_s,
                  demoSchedulingRoute(false, [](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", Json::array()}});
                  }));

    const QString templates = u"/api/v1/schedule-templates"_s;
    restaurant.on("GET", templates,
                  demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", book->templates}});
                  }));
    const auto templateOf = [book](Json body, const QString &id) {
        Json rows = Json::array();
        int at = 0;
        for (Json row : body.value("shifts", Json::array())) {
            if (!row.is_object())
                continue;
            if (!row.contains("id"))
                row["id"] = QStringLiteral("%1-r%2").arg(id).arg(++at).toStdString();
            rows.push_back(row);
        }
        return Json{{"id", id.toStdString()},
                    {"name", body.value("name", Json(""))},
                    {"description", body.value("description", Json(""))},
                    {"type", body.value("type", Json("weekly"))},
                    {"is_active", body.value("is_active", true)},
                    {"total_shifts", rows.size()},
                    {"template_shifts", rows}};
    };
    restaurant.on(
        "POST", templates,
        demoSchedulingRoute(
            true, demoSchedulingOnce(book, [book, templateOf](const RecordedRequest &request,
                                                              const RouteParams &) {
                const std::optional<Json> body = demoObjectBody(request);
                if (!body || json::toQString(body->value("name", Json(""))).trimmed().isEmpty())
                    return FakeResponse::json(
                        422, Json{{"errors", {{"name", Json::array({"The name is required."})}}}});
                Json made = templateOf(*body, QStringLiteral("tpl-n%1").arg(book->nextId++));
                book->templates.push_back(made);
                return FakeResponse::json(201, Json{{"data", made}});
            })));
    restaurant.on("PUT", templates + u"/:id"_s,
                  demoSchedulingRoute(true, [book, templateOf](const RecordedRequest &request,
                                                               const RouteParams &params) {
                      Json *found = demoSchedulingFind(book->templates, params.value(u"id"_s));
                      const std::optional<Json> body = demoObjectBody(request);
                      if (!found || !body)
                          return demoSchedulingNotFound();
                      *found = templateOf(*body, params.value(u"id"_s));
                      return FakeResponse::json(200, Json{{"data", *found}});
                  }));
    restaurant.on("POST", templates + u"/:id/duplicate"_s,
                  demoSchedulingRoute(
                      true, demoSchedulingOnce(book, [book](const RecordedRequest &request,
                                                            const RouteParams &params) {
                          Json *found = demoSchedulingFind(book->templates, params.value(u"id"_s));
                          if (!found)
                              return demoSchedulingNotFound();
                          Json copy = *found;
                          copy["id"] = QStringLiteral("tpl-n%1").arg(book->nextId++).toStdString();
                          const std::optional<Json> body = demoObjectBody(request);
                          if (body && body->contains("name"))
                              copy["name"] = json::member((*body), "name");
                          book->templates.push_back(copy);
                          return FakeResponse::json(201, Json{{"data", copy}});
                      })));
    // Applying answers how many roster shifts it made; the roster itself is the shifts area's.
    restaurant.on(
        "POST", templates + u"/:id/apply"_s,
        demoSchedulingRoute(
            true, demoSchedulingOnce(book, [book](const RecordedRequest &request,
                                                  const RouteParams &params) {
                const Json *found = demoSchedulingFind(book->templates, params.value(u"id"_s));
                const std::optional<Json> body = demoObjectBody(request);
                if (!found || !body)
                    return demoSchedulingNotFound();
                const QDate first = QDate::fromString(
                    json::toQString(body->value("start_date", Json(""))), u"yyyy-MM-dd"_s);
                const QDate last = QDate::fromString(
                    json::toQString(body->value("end_date", Json(""))), u"yyyy-MM-dd"_s);
                const Json assignments = body->value("staff_assignments", Json::object());
                if (!first.isValid() || !last.isValid() || last < first || !assignments.is_object())
                    return demoSchedulingRefused(422, "The date range is not valid.");
                const bool daily = found->value("type", "weekly") == "daily";
                std::int64_t created = 0;
                for (const Json &row : found->at("template_shifts")) {
                    const std::string id = json::textOf(json::member(row, "id")).toStdString();
                    if (!assignments.contains(id))
                        continue;
                    for (QDate day = first; day <= last; day = day.addDays(1))
                        if (daily || day.dayOfWeek() % 7 == row.value("day_of_week", -1))
                            created += std::int64_t(json::member(assignments, id).size());
                }
                return FakeResponse::json(201, Json{{"data", {{"created", created}}}});
            })));

    const QString violations = u"/api/v1/restaurants/:rid/compliance/violations"_s;
    restaurant.on("GET", violations,
                  demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", book->violations}});
                  }));
    restaurant.on(
        "POST", violations + u"/:id/acknowledge"_s,
        demoSchedulingRoute(false, [book](const RecordedRequest &, const RouteParams &params) {
            Json *violation = demoSchedulingFind(book->violations, params.value(u"id"_s));
            if (!violation)
                return demoSchedulingNotFound();
            (*violation)["acknowledged"] = true;
            return FakeResponse::json(200, Json{{"data", *violation}});
        }));
    restaurant.on("POST", violations + u"/:id/resolve"_s,
                  demoSchedulingRoute(false, [book](const RecordedRequest &request,
                                                    const RouteParams &params) {
                      Json *violation = demoSchedulingFind(book->violations, params.value(u"id"_s));
                      const std::optional<Json> body = demoObjectBody(request);
                      if (!violation)
                          return demoSchedulingNotFound();
                      if (!body ||
                          json::toQString(body->value("resolution", Json(""))).trimmed().isEmpty())
                          return demoSchedulingRefused(422, "Describe the resolution.");
                      (*violation)["resolved"] = true;
                      (*violation)["acknowledged"] = true;
                      (*violation)["resolution"] = json::member((*body), "resolution");
                      return FakeResponse::json(200, Json{{"data", *violation}});
                  }));
}

} // namespace kelvra::test
