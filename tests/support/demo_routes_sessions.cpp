// Demo routes of the till: one cashier's session, opened with a float, moved by cash in and
// out (each movement kept with its session, time and staff, as the till reports read it) and
// closed against the expected cash. A repeated Idempotency-Key answers the first
// result and changes nothing.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra::test {

namespace {

// The server's words when the cashier already has an open session.
const char *const kDemoSessionAlreadyOpen = "You already have an open session";

struct DemoSessionsState {
    Json current;                  // null while no session is open
    Json all = Json::array();      // every session, newest last
    QHash<QByteArray, Json> byKey; // answered writes by Idempotency-Key
    int nextId = 1;
};

Json demoSessionBody(const RecordedRequest &request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? body : Json::object();
    } catch (...) {
        return Json::object();
    }
}

double demoSessionNumber(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_number() ? value.get<double>() : 0.0;
}

double demoSessionCents(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

void demoSessionStore(DemoSessionsState &state, const Json &session)
{
    for (Json &held : state.all) {
        if (held["id"] == json::member(session, "id")) {
            held = session;
            return;
        }
    }
    state.all.push_back(session);
}

// Answers a write once per key.
FakeResponse demoSessionOnce(DemoSessionsState &state, const RecordedRequest &request,
                             const std::function<FakeResponse()> &write)
{
    const QByteArray key = request.header("idempotency-key");
    if (!key.isEmpty() && state.byKey.contains(key))
        return FakeResponse::json(200, state.byKey.value(key));
    FakeResponse response = write();
    if (!key.isEmpty() && response.status >= 200 && response.status < 300)
        state.byKey.insert(key, response.body);
    return response;
}

} // namespace

void registerDemoSessionRoutes(FakeBackend &retail)
{
    auto state = std::make_shared<DemoSessionsState>();

    retail.on("GET", QStringLiteral("/api/v1/pos/sessions"),
              [state](const RecordedRequest &request, const RouteParams &) {
                  const QString status = request.queryValue(QStringLiteral("status"));
                  Json data = Json::array();
                  for (const Json &session : state->all) {
                      if (status.isEmpty() ||
                          json::textOf(json::member(session, "status")) == status)
                          data.push_back(session);
                  }
                  const auto total = static_cast<std::int64_t>(data.size());
                  return FakeResponse::json(200, Json{{"data", data},
                                                      {"meta", Json{{"current_page", 1},
                                                                    {"last_page", 1},
                                                                    {"per_page", 20},
                                                                    {"total", total}}}});
              });
    retail.on("GET", QStringLiteral("/api/v1/pos/sessions/:id"),
              [state](const RecordedRequest &, const RouteParams &params) {
                  for (const Json &session : state->all) {
                      if (json::textOf(json::member(session, "id")) ==
                          params.value(QStringLiteral("id")))
                          return FakeResponse::json(200, Json{{"data", session}});
                  }
                  return FakeResponse::json(404, Json{{"message", "Session not found"}});
              });
    retail.on("GET", QStringLiteral("/api/v1/pos/sessions/current"),
              [state](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, Json{{"data", state->current}});
              });
    retail.on(
        "POST", QStringLiteral("/api/v1/pos/sessions/open"),
        [state](const RecordedRequest &request, const RouteParams &) {
            return demoSessionOnce(*state, request, [&] {
                if (!state->current.is_null())
                    return FakeResponse::json(422, Json{{"message", kDemoSessionAlreadyOpen}});
                const Json body = demoSessionBody(request);
                const double opening = demoSessionCents(demoSessionNumber(body, "opening_balance"));
                state->current =
                    Json{{"id", QStringLiteral("S%1").arg(state->nextId++).toStdString()},
                         {"location_id", json::member(body, "location_id")},
                         {"opening_balance", QString::number(opening, 'f', 2).toStdString()},
                         {"opening_float", opening},
                         {"expected_cash", opening},
                         {"status", "open"},
                         {"cash_movements", Json::array()},
                         {"opened_at", demoNowIso()}};
                demoSessionStore(*state, state->current);
                return FakeResponse::json(201, Json{{"data", state->current}});
            });
        });
    retail.on("POST", QStringLiteral("/api/v1/pos/sessions/:id/cash-movement"),
              [state](const RecordedRequest &request, const RouteParams &params) {
                  return demoSessionOnce(*state, request, [&] {
                      if (state->current.is_null() ||
                          json::textOf(state->current["id"]) != params.value(QStringLiteral("id")))
                          return FakeResponse::json(422, Json{{"message", "No open session"}});
                      const Json body = demoSessionBody(request);
                      const double amount = demoSessionNumber(body, "amount");
                      const bool in = json::member(body, "type") == "cash_in";
                      const double expected = demoSessionNumber(state->current, "expected_cash");
                      state->current["expected_cash"] =
                          demoSessionCents(in ? expected + amount : expected - amount);
                      const std::optional<DemoRetailCallerView> caller =
                          demoRetailCallerView(request);
                      const QString staff =
                          caller ? demoRetailStaffName(caller->staffId) : QString();
                      const Json movement{
                          {"id", QStringLiteral("M%1").arg(state->nextId++).toStdString()},
                          {"session_id", state->current["id"]},
                          {"type", json::member(body, "type")},
                          {"amount", amount},
                          {"reason", json::member(body, "reason")},
                          {"staff_name", staff.isEmpty() ? Json() : Json(staff.toStdString())},
                          {"created_at", demoNowIso()}};
                      state->current["cash_movements"].push_back(movement);
                      demoSessionStore(*state, state->current);
                      return FakeResponse::json(201, Json{{"data", movement}});
                  });
              });
    const auto close = [state](const RecordedRequest &request, const RouteParams &params) {
        return demoSessionOnce(*state, request, [&] {
            const QString id = params.value(QStringLiteral("id"));
            Json *session = nullptr;
            for (Json &held : state->all) {
                if (json::textOf(held["id"]) == id && held["status"] == "open")
                    session = &held;
            }
            if (!session)
                return FakeResponse::json(422, Json{{"message", "Session is not open"}});
            const Json body = demoSessionBody(request);
            const double counted = json::member(body, "counted_cash").is_number()
                                       ? demoSessionNumber(body, "counted_cash")
                                       : demoSessionNumber(body, "closing_balance");
            const double expected = demoSessionNumber(*session, "expected_cash");
            (*session)["status"] = "closed";
            (*session)["closing_balance"] =
                QString::number(demoSessionNumber(body, "closing_balance"), 'f', 2).toStdString();
            (*session)["counted_cash"] = QString::number(counted, 'f', 2).toStdString();
            (*session)["actual_cash"] = counted;
            (*session)["variance"] = demoSessionCents(counted - expected);
            (*session)["closed_at"] = demoNowIso();
            if (!state->current.is_null() && json::textOf(state->current["id"]) == id)
                state->current = nullptr;
            return FakeResponse::json(200, Json{{"data", *session}});
        });
    };
    retail.on("PUT", QStringLiteral("/api/v1/pos/sessions/:id/close"), close);
    retail.on("POST", QStringLiteral("/api/v1/pos/sessions/:id/force-close"), close);
}

} // namespace kelvra::test
