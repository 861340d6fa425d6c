// Demo routes of the bistro's cash drawer: one shared drawer in rufiyaa (or, once the settings
// say so, one per registered terminal), its bills and coins, the session opened at the start of
// the day (the one the bistro's offline sales configuration names) and a few closed sessions of
// the days before. Opening, closing, cash movements, no-sales, force-closes and settings are
// kept for the backend's life. A repeated "request_id" (movements, no-sales) or
// "Idempotency-Key" (open, close, force close) answers its first result and records nothing
// new. A close
// whose count is off by more than the threshold needs the manager PIN 3333.

#include "foundation/utils/json.h"
#include "support/demo_bistro_book.h"
#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvra::test {

namespace {

constexpr const char *kDemoCashDrawerManagerPin = "3333";
constexpr const char *kDemoCashDrawerTimezone = "Indian/Maldives";
// Closed days kept before the New Year.
constexpr int kDemoCashArchiveDays = 80;
// When the demo day's writes happen, as written for its day (5 January 2026); every written
// time of the drawer moves with the demo clock's today (demoCashDated).
constexpr const char *kDemoCashDrawerNow = "2026-01-05T15:00:00+05:00";

std::string demoCashDated(std::string_view at)
{
    return demoDated(at, QDate(2026, 1, 5));
}

// One drawer session and its running figures, in cents.
struct DemoCashSession {
    Json record;
    std::int64_t opening = 0;
    std::int64_t cashSales = 0;
    std::int64_t paidIn = 0;
    std::int64_t paidOut = 0;
    std::int64_t drops = 0;
    std::int64_t tipOuts = 0;
    std::int64_t refunds = 0;
    std::optional<std::int64_t> actual;

    std::int64_t expected() const
    {
        return opening + cashSales + paidIn - paidOut - drops - tipOuts - refunds;
    }
};

struct DemoCashDrawer {
    Json configuration;
    // Open sessions by terminal id ("" for the shared drawer).
    std::map<std::string, DemoCashSession> open;
    // Every session, newest first, closed ones with their final figures.
    QList<DemoCashSession> closed;
    // Route + request id or key → the first answer.
    QHash<QString, FakeResponse> answers;
    int nextSession = 2;
    int nextMovement = 1;
    int nextTerminal = 1;
};

// Whole amounts as whole numbers, as the server writes them.
Json demoCashAmount(std::int64_t cents)
{
    if (cents % 100 == 0)
        return Json(cents / 100);
    return Json(static_cast<double>(cents) / 100.0);
}

std::optional<std::int64_t> demoCashCents(const Json &value)
{
    double amount = 0;
    if (value.is_number())
        amount = value.get<double>();
    else if (value.is_string())
        try {
            amount = std::stod(value.get<std::string>());
        } catch (...) {
            return std::nullopt;
        }
    else
        return std::nullopt;
    if (!std::isfinite(amount))
        return std::nullopt;
    return static_cast<std::int64_t>(std::llround(amount * 100.0));
}

FakeResponse demoCashDrawerOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

FakeResponse demoCashDrawerRefusal(const char *message)
{
    return FakeResponse::json(422, Json{{"message", message}});
}

Json demoCashSummary(const DemoCashSession &session)
{
    const std::int64_t expected = session.expected();
    return Json{
        {"opening_amount", demoCashAmount(session.opening)},
        {"cash_sales", demoCashAmount(session.cashSales)},
        {"paid_in", demoCashAmount(session.paidIn)},
        {"paid_out", demoCashAmount(session.paidOut)},
        {"drops", demoCashAmount(session.drops)},
        {"tip_outs", demoCashAmount(session.tipOuts)},
        {"refunds", demoCashAmount(session.refunds)},
        {"adjustments", 0},
        {"expected_amount", demoCashAmount(expected)},
        {"actual_amount", session.actual ? demoCashAmount(*session.actual) : Json(nullptr)},
        {"variance", session.actual ? demoCashAmount(*session.actual - expected) : Json(nullptr)}};
}

// A session as the history lists it: the record with its figures beside it.
Json demoCashHistoryEntry(const DemoCashSession &session)
{
    Json entry = session.record;
    entry.erase("transactions");
    const Json summary = demoCashSummary(session);
    entry["timezone"] = kDemoCashDrawerTimezone;
    entry["expected_amount"] = json::member(summary, "expected_amount");
    entry["actual_amount"] = json::member(summary, "actual_amount");
    entry["summary"] = summary;
    return entry;
}

Json demoCashMovement(DemoCashDrawer &drawer, const std::string &type, std::int64_t cents,
                      const Json &reason, const char *writtenAt)
{
    const std::string at = demoCashDated(writtenAt);
    return Json{{"id", "cdm-" + std::to_string(drawer.nextMovement++)},
                {"type", type},
                {"amount", demoCashAmount(cents)},
                {"reason", reason},
                {"performed_by", {{"name", "Fathimath Zahir"}}},
                {"created_at", at},
                {"created_at_local", at}};
}

DemoCashSession demoCashOpened(const std::string &id, std::int64_t opening, const char *writtenAt,
                               const char *by)
{
    const std::string at = demoCashDated(writtenAt);
    DemoCashSession session;
    session.opening = opening;
    session.record = Json{{"id", id},
                          {"status", "open"},
                          {"currency", "MVR"},
                          {"blind_close", false},
                          {"opened_at", at},
                          {"opened_at_local", at},
                          {"opened_by_staff", {{"name", by}}},
                          {"closed_at", nullptr},
                          {"closed_at_local", nullptr},
                          {"notes", nullptr},
                          {"approved_by_id", nullptr},
                          {"transactions", Json::array()}};
    return session;
}

// The cash the bistro's book took and gave back on the restaurant's day a session opened.
struct DemoCashDay {
    std::vector<DemoBistroSale> sales;
    std::int64_t taken = 0;
    std::int64_t refunded = 0;
};

DemoCashDay demoCashDayOf(const DemoBistroBook &book, const std::string &openedAt)
{
    const QDate day =
        QDate::fromString(QString::fromStdString(openedAt.substr(0, 10)), Qt::ISODate);
    const QString bistro = QString::fromLatin1(demo::kBistroId);
    DemoCashDay cash;
    for (DemoBistroSale &sale : book.sales(bistro, day, day)) {
        bool inCash = false;
        for (const DemoBistroTender &tender : sale.tenders)
            if (tender.method == "cash") {
                cash.taken += tender.cents;
                inCash = true;
            }
        if (inCash)
            cash.sales.push_back(std::move(sale));
    }
    for (const DemoBistroRefund &refund : book.refunds(bistro, day, day))
        if (refund.method == "cash")
            cash.refunded += refund.cents;
    return cash;
}

// A closed day's audit trail as its report lists it: its cash sales as the book has them (a
// sale has no reason), a no-sale and its paid out, each with who did it and when.
Json demoCashDayMovements(const char *sessionId, const char *opened, std::int64_t paidOut,
                          const DemoCashDay &cash)
{
    const std::string id(sessionId);
    const std::string date = demoCashDated(opened).substr(0, 10);
    const auto movement = [&](int n, const char *type, std::int64_t cents, Json reason,
                              const char *by, const char *time) {
        const std::string at = date + "T" + time + ":00+05:00";
        return Json{{"id", "cdm-" + id.substr(id.size() - 2) + "-" + std::to_string(n)},
                    {"type", type},
                    {"amount", demoCashAmount(cents)},
                    {"reason", std::move(reason)},
                    {"performed_by", {{"name", by}}},
                    {"created_at", at},
                    {"created_at_local", at}};
    };
    Json movements = Json::array();
    int n = 0;
    for (const DemoBistroSale &sale : cash.sales) {
        std::int64_t cents = 0;
        for (const DemoBistroTender &tender : sale.tenders)
            cents += tender.method == "cash" ? tender.cents : 0;
        const std::string time =
            sale.completedAt.toLocalTime().time().toString(QStringLiteral("HH:mm")).toStdString();
        movements.push_back(movement(
            ++n, "cash_in", cents, nullptr,
            sale.serverName.empty() ? "Fathimath Zahir" : sale.serverName.c_str(), time.c_str()));
    }
    movements.push_back(
        movement(++n, "no_sale", 0, "Change for the bar float", "Ahmed Shiham", "13:02"));
    if (paidOut > 0)
        movements.push_back(
            movement(++n, "paid_out", paidOut, "Ice delivery", "Fathimath Zahir", "21:05"));
    return movements;
}

// New Year's Day, still being reconciled by the back office: a status the terminal does not
// know, then the autumn's closed days, newest first, a day a session, so the history runs to
// four pages of 25. The first of them was force-closed with an empty drawer counted as 0.
QList<DemoCashSession> demoCashArchive(const DemoBistroBook &book)
{
    QList<DemoCashSession> sessions;
    DemoCashSession reconciling =
        demoCashOpened("cds-bistro-0r", 150000, "2026-01-01T10:00:00+05:00", "Ahmed Rizwan");
    const DemoCashDay newYear = demoCashDayOf(book, demoCashDated("2026-01-01T10:00:00+05:00"));
    reconciling.cashSales = newYear.taken;
    reconciling.refunds = newYear.refunded;
    reconciling.actual = reconciling.expected();
    reconciling.record["status"] = "reconciling";
    reconciling.record["closed_at"] = demoCashDated("2026-01-01T22:00:00+05:00");
    reconciling.record["closed_at_local"] = demoCashDated("2026-01-01T22:00:00+05:00");
    sessions << reconciling;
    const QDate newest(2025, 12, 31);
    for (int back = 0; back < kDemoCashArchiveDays; ++back) {
        const QDate day = newest.addDays(-back);
        const std::string date = day.toString(Qt::ISODate).toStdString();
        const std::string opened = date + "T09:00:00+05:00";
        const std::string closed = date + "T23:00:00+05:00";
        DemoCashSession session =
            demoCashOpened("cds-bistro-a" + std::to_string(kDemoCashArchiveDays - back), 150000,
                           opened.c_str(), back % 2 ? "Ahmed Rizwan" : "Fathimath Zahir");
        const DemoCashDay cash = demoCashDayOf(book, demoCashDated(opened));
        session.cashSales = cash.taken;
        session.refunds = cash.refunded;
        session.actual = session.expected();
        session.record["status"] = "closed";
        session.record["closed_at"] = demoCashDated(closed);
        session.record["closed_at_local"] = demoCashDated(closed);
        if (back == 0) {
            session.cashSales = 0;
            session.refunds = 0;
            session.opening = 0;
            session.actual = 0;
            session.record["notes"] = "Force closed: drawer found empty.";
        }
        sessions << session;
    }
    return sessions;
}

// Three closed days before today's session, their cash sales the book's: one balanced, one
// short with a manager's approval, one force-closed; then the older archive.
QList<DemoCashSession> demoCashHistoryAtStart(const DemoBistroBook &book)
{
    struct Day {
        const char *id;
        const char *opened;
        const char *closed;
        std::int64_t opening;
        std::int64_t paidOut;
        std::int64_t variance; // counted less expected
        const char *notes;
        const char *approvedBy;
    };
    const Day days[] = {
        {"cds-bistro-0c", "2026-01-04T09:00:00+05:00", "2026-01-04T23:10:00+05:00", 150000, 12000,
         0, nullptr, nullptr},
        {"cds-bistro-0b", "2026-01-03T09:02:00+05:00", "2026-01-03T23:30:00+05:00", 150000, 0,
         -1000, "Short 10.00: change given twice at the bar.", "601"},
        {"cds-bistro-0a", "2026-01-02T08:58:00+05:00", "2026-01-03T08:40:00+05:00", 150000, 5000, 0,
         "Force closed: drawer left open overnight.", nullptr},
    };
    QList<DemoCashSession> sessions;
    for (const Day &day : days) {
        DemoCashSession session =
            demoCashOpened(day.id, day.opening, day.opened, "Fathimath Zahir");
        const DemoCashDay cash = demoCashDayOf(book, demoCashDated(day.opened));
        session.cashSales = cash.taken;
        session.refunds = cash.refunded;
        session.paidOut = day.paidOut;
        session.actual = session.expected() + day.variance;
        session.record["status"] = "closed";
        session.record["closed_at"] = demoCashDated(day.closed);
        session.record["closed_at_local"] = demoCashDated(day.closed);
        session.record["notes"] = day.notes ? Json(day.notes) : Json(nullptr);
        session.record["approved_by_id"] = day.approvedBy ? Json(day.approvedBy) : Json(nullptr);
        session.record["transactions"] =
            demoCashDayMovements(day.id, day.opened, day.paidOut, cash);
        sessions << session;
    }
    sessions += demoCashArchive(book);
    return sessions;
}

std::shared_ptr<DemoCashDrawer> demoCashDrawerAtStart(const DemoBistroBook &book)
{
    auto drawer = std::make_shared<DemoCashDrawer>();
    drawer->configuration = Json{{"mode", "shared"},       {"terminals", Json::array()},
                                 {"currency", "MVR"},      {"timezone", kDemoCashDrawerTimezone},
                                 {"can_manage", true},     {"blind_close", false},
                                 {"variance_threshold", 5}};
    DemoCashSession today =
        demoCashOpened("cds-bistro-1", 150000, "2026-01-05T09:00:00+05:00", "Fathimath Zahir");
    // Opened at the start of the day: what the book took in cash today is in it.
    for (const DemoBistroSale &sale :
         demoCashDayOf(book, demoCashDated("2026-01-05T09:00:00+05:00")).sales)
        for (const DemoBistroTender &tender : sale.tenders)
            if (tender.method == "cash") {
                today.cashSales += tender.cents;
                Json movement =
                    demoCashMovement(*drawer, "cash_in", tender.cents, nullptr, kDemoCashDrawerNow);
                const std::string at = sale.completedAt.toUTC().toString(Qt::ISODate).toStdString();
                movement["created_at"] = at;
                movement["created_at_local"] = at;
                today.record["transactions"].push_back(std::move(movement));
            }
    drawer->open.emplace("", std::move(today));
    drawer->closed = demoCashHistoryAtStart(book);
    return drawer;
}

bool demoCashPerTerminal(const DemoCashDrawer &drawer)
{
    return json::member(drawer.configuration, "mode") == "terminal";
}

// The drawer a request works on: the shared one, or the terminal's in per-terminal mode
// (the query's "terminal_id", else the body's, else the "X-Cash-Terminal-Id" header).
std::string demoCashDrawerKey(const DemoCashDrawer &drawer, const RecordedRequest &request,
                              const Json &body)
{
    if (!demoCashPerTerminal(drawer))
        return std::string();
    if (request.hasQueryItem(QStringLiteral("terminal_id")))
        return request.queryValue(QStringLiteral("terminal_id")).toStdString();
    if (body.contains("terminal_id") && json::member(body, "terminal_id").is_string())
        return json::member(body, "terminal_id").get<std::string>();
    return request.header("X-Cash-Terminal-Id").toStdString();
}

DemoCashSession *demoCashOpenSession(DemoCashDrawer &drawer, const Json &sessionId)
{
    for (auto &[terminal, session] : drawer.open) {
        if (session.record["id"] == sessionId)
            return &session;
    }
    return nullptr;
}

// Answers a write once per `key` (when there is one): a repeat gets the first answer.
FakeResponse demoCashOnce(DemoCashDrawer &drawer, const QString &key,
                          const std::function<FakeResponse()> &write)
{
    if (!key.isEmpty()) {
        const auto it = drawer.answers.constFind(key);
        if (it != drawer.answers.constEnd())
            return *it;
    }
    FakeResponse answer = write();
    if (!key.isEmpty() && answer.status < 300)
        drawer.answers.insert(key, answer);
    return answer;
}

Json demoCashReport(const DemoCashSession &session)
{
    return Json{{"reconciliation", demoCashSummary(session)},
                {"currency", json::member(session.record, "currency")},
                {"session", demoCashHistoryEntry(session)},
                {"timezone", kDemoCashDrawerTimezone},
                {"transactions", json::member(session.record, "transactions")}};
}

void demoCashClose(DemoCashDrawer &drawer, const std::string &terminal, std::int64_t actual,
                   const Json &notes, const char *writtenAt)
{
    const std::string at = demoCashDated(writtenAt);
    DemoCashSession session = drawer.open.at(terminal);
    drawer.open.erase(terminal);
    session.actual = actual;
    session.record["status"] = "closed";
    session.record["closed_at"] = at;
    session.record["closed_at_local"] = at;
    session.record["notes"] =
        notes.is_string() && !notes.get<std::string>().empty() ? notes : Json(nullptr);
    drawer.closed.prepend(session);
}

const char *const kDemoCashMovementTypes[] = {"paid_in", "paid_out", "safe_drop", "bank_drop",
                                              "tip_out"};

} // namespace

void registerDemoRestaurantCashDrawerRoutes(FakeBackend &restaurant,
                                            std::shared_ptr<DemoBistroFloor> floor)
{
    const std::shared_ptr<DemoCashDrawer> drawer =
        demoCashDrawerAtStart(*demoBistroBook(restaurant));
    // A cash sale joins the open session's expected cash and its activity, as a "cash_in"
    // without a reason: the shared drawer's, else the one open.
    if (floor)
        floor->cashTaken = [weak = std::weak_ptr<DemoCashDrawer>(drawer)](std::int64_t cents) {
            const std::shared_ptr<DemoCashDrawer> till = weak.lock();
            if (!till || till->open.empty())
                return;
            auto session = till->open.find("");
            if (session == till->open.end())
                session = till->open.begin();
            session->second.cashSales += cents;
            session->second.record["transactions"].push_back(
                demoCashMovement(*till, "cash_in", cents, nullptr, kDemoCashDrawerNow));
        };

    restaurant.on("GET", QStringLiteral("/api/v1/cash-drawer/configuration"),
                  demoBistroRoute([drawer](const RecordedRequest &, const RouteParams &) {
                      return demoCashDrawerOk(drawer->configuration);
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/cash-drawer/configuration"),
                  demoBistroWriteRoute([drawer](const Json &body, const RouteParams &) {
                      const Json mode = body.value("mode", Json());
                      if (mode != "shared" && mode != "terminal")
                          return demoCashDrawerRefusal("The cash tracking mode is invalid.");
                      if (!drawer->open.empty())
                          return demoCashDrawerRefusal(
                              "Close every open drawer session before changing these settings.");
                      const std::optional<std::int64_t> threshold =
                          demoCashCents(body.value("variance_threshold", Json()));
                      if (!threshold || *threshold < 0)
                          return demoCashDrawerRefusal("The variance threshold is invalid.");
                      Json terminals = Json::array();
                      for (const Json &terminal : body.value("terminals", Json::array())) {
                          if (!terminal.is_object() || !terminal.value("name", Json()).is_string())
                              continue;
                          Json kept{{"id", terminal.value("id", Json())},
                                    {"name", json::member(terminal, "name")}};
                          if (!kept["id"].is_string())
                              kept["id"] = "term-" + std::to_string(drawer->nextTerminal++);
                          terminals.push_back(std::move(kept));
                      }
                      if (mode == "terminal" && terminals.empty())
                          return demoCashDrawerRefusal("Register at least one terminal.");
                      drawer->configuration["mode"] = mode;
                      drawer->configuration["blind_close"] =
                          body.value("blind_close", false) == true;
                      drawer->configuration["variance_threshold"] =
                          json::member(body, "variance_threshold");
                      drawer->configuration["terminals"] = std::move(terminals);
                      return demoCashDrawerOk(drawer->configuration);
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/cash-drawer/denominations"),
                  demoBistroRoute([](const RecordedRequest &, const RouteParams &) {
                      return demoCashDrawerOk(
                          Json{{"currency", "MVR"},
                               {"bills", Json::array({1000, 500, 100, 50, 20, 10, 5})},
                               {"coins", Json::array({2, 1, 0.5, 0.25})}});
                  }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/cash-drawer/session"),
        demoBistroRoute([drawer](const RecordedRequest &request, const RouteParams &) {
            const auto it = drawer->open.find(demoCashDrawerKey(*drawer, request, Json()));
            if (it == drawer->open.end())
                return demoCashDrawerOk(Json{{"session", nullptr}, {"summary", Json::object()}});
            return demoCashDrawerOk(
                Json{{"session", it->second.record}, {"summary", demoCashSummary(it->second)}});
        }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/cash-drawer/open"),
        demoBistroRoute([drawer](const RecordedRequest &request, const RouteParams &) {
            const Json body = demoObjectBody(request).value_or(Json::object());
            const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
            return demoCashOnce(*drawer, key.isEmpty() ? key : QStringLiteral("open:") + key, [&] {
                const std::optional<std::int64_t> opening =
                    demoCashCents(body.value("opening_amount", Json()));
                if (!opening || *opening < 0)
                    return demoCashDrawerRefusal("The opening amount is invalid.");
                const std::string terminal = demoCashDrawerKey(*drawer, request, body);
                if (demoCashPerTerminal(*drawer) && terminal.empty())
                    return demoCashDrawerRefusal("Assign this POS to a terminal first.");
                if (drawer->open.count(terminal))
                    return demoCashDrawerRefusal("A drawer session is already open.");
                DemoCashSession session =
                    demoCashOpened("cds-bistro-" + std::to_string(drawer->nextSession++), *opening,
                                   kDemoCashDrawerNow, "Fathimath Zahir");
                if (body.value("currency", Json()).is_string())
                    session.record["currency"] = json::member(body, "currency");
                if (!terminal.empty())
                    session.record["terminal_id"] = terminal;
                const Json record = session.record;
                drawer->open.emplace(terminal, std::move(session));
                return demoCashDrawerOk(record);
            });
        }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/cash-drawer/close"),
        demoBistroRoute([drawer](const RecordedRequest &request, const RouteParams &) {
            const Json body = demoObjectBody(request).value_or(Json::object());
            const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
            return demoCashOnce(*drawer, key.isEmpty() ? key : QStringLiteral("close:") + key, [&] {
                DemoCashSession *session =
                    demoCashOpenSession(*drawer, body.value("session_id", Json()));
                if (!session)
                    return demoCashDrawerRefusal("This drawer session is not open.");
                const std::optional<std::int64_t> actual =
                    demoCashCents(body.value("closing_amount", Json()));
                if (!actual || *actual < 0)
                    return demoCashDrawerRefusal("The counted amount is invalid.");
                const std::int64_t threshold =
                    demoCashCents(drawer->configuration["variance_threshold"]).value_or(500);
                const Json pin = body.value("manager_pin", Json());
                if (std::llabs(*actual - session->expected()) > threshold) {
                    if (!pin.is_string())
                        return demoCashDrawerRefusal(
                            "Manager approval is required for this variance. Enter the manager "
                            "PIN.");
                    if (pin != kDemoCashDrawerManagerPin)
                        return demoCashDrawerRefusal("The manager PIN is not valid.");
                    session->record["approved_by_id"] = "601";
                }
                std::string terminal;
                for (const auto &[open, held] : drawer->open) {
                    if (&held == session)
                        terminal = open;
                }
                demoCashClose(*drawer, terminal, *actual, body.value("notes", Json()),
                              kDemoCashDrawerNow);
                return demoCashDrawerOk(demoCashHistoryEntry(drawer->closed.first()));
            });
        }));
    restaurant.on("POST", QStringLiteral("/api/v1/cash-drawer/transaction"),
                  demoBistroWriteRoute([drawer](const Json &body, const RouteParams &) {
                      const Json requestId = body.value("request_id", Json());
                      if (!requestId.is_string() || requestId.get<std::string>().empty())
                          return demoCashDrawerRefusal("A request id is required.");
                      const QString key =
                          QStringLiteral("movement:") + QString::fromStdString(requestId);
                      return demoCashOnce(*drawer, key, [&] {
                          DemoCashSession *session =
                              demoCashOpenSession(*drawer, body.value("session_id", Json()));
                          if (!session)
                              return demoCashDrawerRefusal("This drawer session is not open.");
                          const Json type = body.value("type", Json());
                          bool known = false;
                          for (const char *movement : kDemoCashMovementTypes)
                              known = known || type == movement;
                          if (!known)
                              return demoCashDrawerRefusal("The movement type is invalid.");
                          const std::optional<std::int64_t> cents =
                              demoCashCents(body.value("amount", Json()));
                          if (!cents || *cents <= 0)
                              return demoCashDrawerRefusal("The amount must be above zero.");
                          const std::string kind = type.get<std::string>();
                          if (kind == "paid_in")
                              session->paidIn += *cents;
                          else if (kind == "paid_out")
                              session->paidOut += *cents;
                          else if (kind == "tip_out")
                              session->tipOuts += *cents;
                          else
                              session->drops += *cents;
                          Json movement =
                              demoCashMovement(*drawer, kind, *cents, body.value("reason", Json()),
                                               kDemoCashDrawerNow);
                          session->record["transactions"].push_back(movement);
                          return demoCashDrawerOk(movement);
                      });
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/cash-drawer/no-sale"),
                  demoBistroWriteRoute([drawer](const Json &body, const RouteParams &) {
                      const Json requestId = body.value("request_id", Json());
                      if (!requestId.is_string() || requestId.get<std::string>().empty())
                          return demoCashDrawerRefusal("A request id is required.");
                      const QString key =
                          QStringLiteral("no-sale:") + QString::fromStdString(requestId);
                      return demoCashOnce(*drawer, key, [&] {
                          DemoCashSession *session =
                              demoCashOpenSession(*drawer, body.value("session_id", Json()));
                          if (!session)
                              return demoCashDrawerRefusal("This drawer session is not open.");
                          const Json reason = body.value("reason", Json());
                          if (!reason.is_string() || reason.get<std::string>().empty())
                              return demoCashDrawerRefusal("A reason is required.");
                          Json movement =
                              demoCashMovement(*drawer, "no_sale", 0, reason, kDemoCashDrawerNow);
                          session->record["transactions"].push_back(movement);
                          return demoCashDrawerOk(movement);
                      });
                  }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/cash-drawer/history"),
        demoBistroRoute([drawer](const RecordedRequest &request, const RouteParams &) {
            const QString status = request.queryValue(QStringLiteral("status"));
            const QString start = request.queryValue(QStringLiteral("start_date"));
            const QString end = request.queryValue(QStringLiteral("end_date"));
            QList<Json> matching;
            QList<DemoCashSession> all;
            for (const auto &[terminal, session] : drawer->open)
                all << session;
            all += drawer->closed;
            for (const DemoCashSession &session : all) {
                const QString day =
                    QString::fromStdString(
                        json::member(session.record, "opened_at_local").get<std::string>())
                        .left(10);
                if (!status.isEmpty() &&
                    QString::fromStdString(
                        json::member(session.record, "status").get<std::string>()) != status)
                    continue;
                if ((!start.isEmpty() && day < start) || (!end.isEmpty() && day > end))
                    continue;
                matching << demoCashHistoryEntry(session);
            }
            const int perPage = std::max(1, request.queryValue(QStringLiteral("per_page")).toInt());
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            const int total = static_cast<int>(matching.size());
            const int lastPage = std::max(1, (total + perPage - 1) / perPage);
            Json rows = Json::array();
            for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
                rows.push_back(matching.at(i));
            return demoCashDrawerOk(Json{
                {"data", std::move(rows)},
                {"meta", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}}});
        }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/cash-drawer/:session/force-close"),
        demoBistroRoute([drawer](const RecordedRequest &request, const RouteParams &params) {
            const Json body = demoObjectBody(request).value_or(Json::object());
            const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
            return demoCashOnce(
                *drawer, key.isEmpty() ? key : QStringLiteral("force-close:") + key, [&] {
                    const Json id = params.value(QStringLiteral("session")).toStdString();
                    DemoCashSession *session = demoCashOpenSession(*drawer, id);
                    if (!session)
                        return demoCashDrawerRefusal("This drawer session is not open.");
                    const std::optional<std::int64_t> actual =
                        demoCashCents(body.value("closing_amount", Json()));
                    if (!actual || *actual < 0)
                        return demoCashDrawerRefusal("The counted amount is invalid.");
                    const Json reason = body.value("reason", Json());
                    if (!reason.is_string() || reason.get<std::string>().empty())
                        return demoCashDrawerRefusal("A reason is required.");
                    std::string terminal;
                    for (const auto &[open, held] : drawer->open) {
                        if (&held == session)
                            terminal = open;
                    }
                    demoCashClose(*drawer, terminal, *actual, reason, kDemoCashDrawerNow);
                    return demoCashDrawerOk(demoCashHistoryEntry(drawer->closed.first()));
                });
        }));
    for (const char *report : {"x-report", "z-report"}) {
        restaurant.on(
            "GET", QStringLiteral("/api/v1/cash-drawer/:session/") + QString::fromLatin1(report),
            demoBistroRoute([drawer](const RecordedRequest &, const RouteParams &params) {
                const Json id = params.value(QStringLiteral("session")).toStdString();
                if (const DemoCashSession *open = demoCashOpenSession(*drawer, id))
                    return demoCashDrawerOk(demoCashReport(*open));
                for (const DemoCashSession &closed : drawer->closed) {
                    if (json::member(closed.record, "id") == id)
                        return demoCashDrawerOk(demoCashReport(closed));
                }
                return FakeResponse::json(404, Json{{"message", "Drawer session not found."}});
            }));
    }
}

} // namespace kelvra::test
