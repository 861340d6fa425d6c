// Demo routes of the bistro's staff operations board: two announcements (one pinned), three
// tasks (pending, in progress, completed), an inbox of three messages (two unread), two staff
// certifications (one expiring within 30 days of `today`) and a food handler's permit expiring
// soon. Announcements posted (once per "Idempotency-Key"), acknowledged, and tasks started or
// completed are kept for this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoStaffOps {
    QDate today;
    Json announcements = Json::array();
    Json tasks = Json::array();
    Json messages = Json::array();
    Json certifications = Json::array();
    Json documents = Json::array();
    // Idempotency-Key to the announcement it made.
    QHash<QByteArray, Json> posted;
    int nextAnnouncement = 3;
};

bool demoStaffOpsAtBistro(const RouteParams &params)
{
    return params.value(u"rid"_s) == QLatin1String(demo::kBistroId);
}

FakeResponse demoStaffOpsElsewhere()
{
    return FakeResponse::json(404, Json{{"message", "This restaurant has no staff board here."}});
}

// The entry of `list` whose "id" is `id`; null when there is none.
Json *demoStaffOpsEntry(Json &list, const QString &id)
{
    for (Json &entry : list)
        if (entry.value("id", std::string()) == id.toStdString())
            return &entry;
    return nullptr;
}

// The expiring entries of `list` whose `key` date falls within `days` of today.
Json demoStaffOpsExpiring(const DemoStaffOps &ops, const Json &list, const char *key,
                          const QString &daysText)
{
    bool ok = false;
    const int days = daysText.toInt(&ok);
    Json out = Json::array();
    for (const Json &entry : list) {
        const QDate on = QDate::fromString(
            QString::fromStdString(entry.value(key, std::string())).left(10), Qt::ISODate);
        if (on.isValid() && on >= ops.today && on <= ops.today.addDays(ok ? days : 30))
            out.push_back(entry);
    }
    return out;
}

std::shared_ptr<DemoStaffOps> demoStaffOpsStart(const QDate &today)
{
    auto ops = std::make_shared<DemoStaffOps>();
    ops->today = today;
    const auto day = [&](int offset) { return today.addDays(offset).toString(Qt::ISODate); };
    ops->announcements.push_back(
        Json{{"id", "ann-1"},
             {"title", "Welcome to the winter menu"},
             {"content", "Tasting for the new dishes is on Monday at 3 pm in the kitchen."},
             {"type", "general"},
             {"is_pinned", true},
             {"requires_acknowledgment", true},
             {"is_acknowledged", false}});
    ops->announcements.push_back(Json{{"id", "ann-2"},
                                      {"title", "Card terminal update"},
                                      {"content", "The terminals restart at closing tonight."},
                                      {"type", "policy"},
                                      {"is_pinned", false},
                                      {"is_acknowledged", true}});
    ops->tasks.push_back(Json{{"id", "task-1"},
                              {"title", "Deep clean the walk-in fridge"},
                              {"status", "pending"},
                              {"assignee_name", "Ahmed Rizwan"},
                              {"due_at", (day(1) + u"T15:00:00"_s).toStdString()}});
    ops->tasks.push_back(Json{{"id", "task-2"},
                              {"title", "Restock the bar"},
                              {"status", "in_progress"},
                              {"assignee_name", "Aminath Leena"},
                              {"due_date", day(0).toStdString()}});
    ops->tasks.push_back(Json{{"id", "task-3"},
                              {"title", "Count the linen"},
                              {"status", "completed"},
                              {"assignee_name", "Hassan Nizam"}});
    ops->messages.push_back(Json{{"id", "msg-1"},
                                 {"subject", "Saturday cover"},
                                 {"body", "Can anyone take the lunch shift on Saturday?"},
                                 {"sender_name", "Fathimath Zahir"},
                                 {"is_read", false}});
    ops->messages.push_back(Json{{"id", "msg-2"},
                                 {"subject", "New aprons"},
                                 {"body", "They arrived; pick yours up from the office."},
                                 {"sender", {{"name", "Ahmed Rizwan"}}},
                                 {"read_at", nullptr},
                                 {"is_read", false}});
    ops->messages.push_back(Json{{"id", "msg-3"},
                                 {"subject", "Rota for next week"},
                                 {"body", "It is on the board."},
                                 {"sender_name", "Fathimath Zahir"},
                                 {"read_at", (day(-1) + u"T09:30:00"_s).toStdString()}});
    ops->certifications.push_back(Json{{"id", "cert-1"},
                                       {"name", "Food Safety Level 2"},
                                       {"staff_name", "Ahmed Rizwan"},
                                       {"expires_at", (day(12) + u"T00:00:00Z"_s).toStdString()},
                                       {"verified", true}});
    ops->certifications.push_back(Json{{"id", "cert-2"},
                                       {"type", "First Aid"},
                                       {"staff_name", "Aminath Leena"},
                                       {"expiration_date", day(200).toStdString()},
                                       {"verified", false}});
    ops->documents.push_back(Json{{"id", "doc-1"},
                                  {"name", "Food handler's permit"},
                                  {"type", "permit"},
                                  {"staff_name", "Hassan Nizam"},
                                  {"expires_at", day(20).toStdString()}});
    return ops;
}

} // namespace

void registerDemoRestaurantStaffOpsRoutes(FakeBackend &restaurant, const QDate &today)
{
    const std::shared_ptr<DemoStaffOps> ops = demoStaffOpsStart(today);
    const auto list = [ops](Json DemoStaffOps::*member) {
        return demoBistroRoute([ops, member](const RecordedRequest &, const RouteParams &params) {
            if (!demoStaffOpsAtBistro(params))
                return demoStaffOpsElsewhere();
            return FakeResponse::json(200, Json{{"data", (*ops).*member}});
        });
    };
    restaurant.on("GET", u"/api/v1/restaurants/:rid/announcements"_s,
                  list(&DemoStaffOps::announcements));
    restaurant.on("GET", u"/api/v1/restaurants/:rid/tasks"_s, list(&DemoStaffOps::tasks));
    restaurant.on("GET", u"/api/v1/restaurants/:rid/messages/inbox"_s,
                  list(&DemoStaffOps::messages));
    restaurant.on("GET", u"/api/v1/restaurants/:rid/certifications"_s,
                  list(&DemoStaffOps::certifications));
    restaurant.on(
        "GET", u"/api/v1/restaurants/:rid/messages/unread-count"_s,
        demoBistroRoute([ops](const RecordedRequest &, const RouteParams &params) {
            if (!demoStaffOpsAtBistro(params))
                return demoStaffOpsElsewhere();
            int unread = 0;
            for (const Json &message : ops->messages)
                if (message.value("is_read", false) == false &&
                    (!message.contains("read_at") || json::member(message, "read_at").is_null()))
                    ++unread;
            return FakeResponse::json(200, Json{{"data", {{"unread_count", unread}}}});
        }));
    restaurant.on("GET", u"/api/v1/restaurants/:rid/certifications/expiring"_s,
                  demoBistroRoute([ops](const RecordedRequest &request, const RouteParams &params) {
                      if (!demoStaffOpsAtBistro(params))
                          return demoStaffOpsElsewhere();
                      Json soon = Json::array();
                      for (const char *key : {"expires_at", "expiration_date"})
                          for (const Json &entry : demoStaffOpsExpiring(
                                   *ops, ops->certifications, key, request.queryValue(u"days"_s)))
                              soon.push_back(entry);
                      return FakeResponse::json(200, Json{{"data", std::move(soon)}});
                  }));
    restaurant.on("GET", u"/api/v1/restaurants/:rid/documents/expiring"_s,
                  demoBistroRoute([ops](const RecordedRequest &request, const RouteParams &params) {
                      if (!demoStaffOpsAtBistro(params))
                          return demoStaffOpsElsewhere();
                      return FakeResponse::json(
                          200,
                          Json{{"data", demoStaffOpsExpiring(*ops, ops->documents, "expires_at",
                                                             request.queryValue(u"days"_s))}});
                  }));

    restaurant.on(
        "POST", u"/api/v1/restaurants/:rid/announcements"_s,
        demoBistroRoute([ops](const RecordedRequest &request, const RouteParams &params) {
            if (!demoStaffOpsAtBistro(params))
                return demoStaffOpsElsewhere();
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty() && ops->posted.contains(key))
                return FakeResponse::json(201, Json{{"data", ops->posted.value(key)}});
            const std::string title = body->value("title", std::string());
            const std::string content = body->value("content", std::string());
            if (title.empty() || content.empty())
                return FakeResponse::json(
                    422, Json{{"message", "The given data was invalid."},
                              {"errors",
                               {{title.empty() ? "title" : "content",
                                 Json::array({title.empty() ? "A title is required."
                                                            : "A message is required."})}}}});
            Json made{{"id", QStringLiteral("ann-%1").arg(ops->nextAnnouncement++).toStdString()},
                      {"title", title},
                      {"content", content},
                      {"type", body->value("type", std::string("general"))},
                      {"is_pinned", body->value("is_pinned", false)},
                      {"requires_acknowledgment", body->value("requires_acknowledgment", false)},
                      {"is_acknowledged", false}};
            // Pinned ones first, then the newest.
            auto at = ops->announcements.begin();
            if (!made["is_pinned"].get<bool>())
                while (at != ops->announcements.end() && at->value("is_pinned", false))
                    ++at;
            ops->announcements.insert(at, made);
            if (!key.isEmpty())
                ops->posted.insert(key, made);
            return FakeResponse::json(201, Json{{"data", made}});
        }));
    restaurant.on(
        "POST", u"/api/v1/restaurants/:rid/announcements/:aid/acknowledge"_s,
        demoBistroRoute([ops](const RecordedRequest &, const RouteParams &params) {
            if (!demoStaffOpsAtBistro(params))
                return demoStaffOpsElsewhere();
            Json *announcement = demoStaffOpsEntry(ops->announcements, params.value(u"aid"_s));
            if (!announcement)
                return FakeResponse::json(404, Json{{"message", "No such announcement."}});
            (*announcement)["is_acknowledged"] = true;
            return FakeResponse::json(200, Json{{"data", *announcement}});
        }));
    const auto taskStep = [ops](const char *from, const char *to) {
        return demoBistroRoute([ops, from, to](const RecordedRequest &, const RouteParams &params) {
            if (!demoStaffOpsAtBistro(params))
                return demoStaffOpsElsewhere();
            Json *task = demoStaffOpsEntry(ops->tasks, params.value(u"tid"_s));
            if (!task)
                return FakeResponse::json(404, Json{{"message", "No such task."}});
            const std::string status = task->value("status", std::string("pending"));
            if (from ? status != from : (status == "completed" || status == "verified"))
                return FakeResponse::json(422, Json{{"message", "The task cannot do this now."}});
            (*task)["status"] = to;
            return FakeResponse::json(200, Json{{"data", *task}});
        });
    };
    restaurant.on("POST", u"/api/v1/restaurants/:rid/tasks/:tid/start"_s,
                  taskStep("pending", "in_progress"));
    restaurant.on("POST", u"/api/v1/restaurants/:rid/tasks/:tid/complete"_s,
                  taskStep(nullptr, "completed"));
}

} // namespace kelvra::test
