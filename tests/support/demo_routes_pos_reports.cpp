// The retail backend's till and insurance reports for the demo stores: the point-of-sale
// summary, 60 cash movements paged 50 at a time, the X report of the open (or a named) session
// and each session's Z report as JSON, and Kelvra Demo Mart's month of insurance claims (four:
// one denied, one with 150.00 still owed) whose payments lower what is owed. A payment sent
// again under the same Idempotency-Key answers the first result and records nothing new.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kelvra::test {

namespace {

double demoPosAmount(std::int64_t cents)
{
    return double(cents) / 100.0;
}

FakeResponse demoPosRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

bool demoPosPeriodGiven(const RecordedRequest &request)
{
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    return from.isValid() && to.isValid() && from <= to;
}

bool demoAtMart(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    return store && json::textOf(json::member(*store, "id")) == QLatin1String(demo::kMartId);
}

// ---- point of sale ------------------------------------------------------------------------

Json demoPosSummary()
{
    Json products = Json::array();
    const struct {
        const char *title;
        double quantity;
        std::int64_t revenueCents;
    } top[] = {{"Tuna flakes 185g", 42, 92400},
               {"Fresh milk 1L", 37.5, 66000},
               {"Basmati rice 5kg", 12, 102000}};
    for (const auto &product : top)
        products.push_back({{"title", product.title},
                            {"quantity", product.quantity},
                            {"revenue", demoPosAmount(product.revenueCents)}});
    return Json{{"data",
                 {{"sessions", 3},
                  {"totals",
                   {{"orders", 128},
                    {"gross_sales", demoPosAmount(1845050)},
                    {"cash_variance", demoPosAmount(-250)},
                    {"voids", 2},
                    {"no_sale", 5}}},
                  {"top_products", std::move(products)}}}};
}

struct DemoCashMovement {
    QString type;
    std::int64_t cents = 0;
    QString reason;
    QString sessionId;
};

// The same 60 movements on every run, over three sessions.
QList<DemoCashMovement> demoCashMovements()
{
    static const char *const types[] = {"cash_in", "cash_out", "drop", "pickup"};
    static const char *const reasons[] = {"Float top-up", "Supplier paid", "Safe drop",
                                          "Change pickup"};
    QList<DemoCashMovement> movements;
    for (int i = 0; i < 60; ++i)
        movements.append({QString::fromLatin1(types[i % 4]), 1000 + (i % 9) * 2500,
                          QString::fromLatin1(reasons[i % 4]),
                          QStringLiteral("S%1").arg(1 + i % 3)});
    return movements;
}

Json demoCashMovementsPage(const RecordedRequest &request)
{
    const QString session = request.queryValue(QStringLiteral("session_id"));
    const QString type = request.queryValue(QStringLiteral("type"));
    QList<DemoCashMovement> kept;
    for (const DemoCashMovement &movement : demoCashMovements()) {
        if ((session.isEmpty() || movement.sessionId == session) &&
            (type.isEmpty() || movement.type == type))
            kept.append(movement);
    }
    bool ok = false;
    int perPage = request.queryValue(QStringLiteral("per_page")).toInt(&ok);
    if (!ok || perPage < 1)
        perPage = 50;
    int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    const int total = int(kept.size());
    const QDateTime first = demoNowUtc().addDays(-6);
    Json rows = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
        const DemoCashMovement &movement = kept[i];
        rows.push_back(
            {{"created_at", first.addSecs(qint64(i) * 9000).toString(Qt::ISODate).toStdString()},
             {"type", movement.type.toStdString()},
             {"amount", demoPosAmount(movement.cents)},
             {"reason", movement.reason.toStdString()},
             {"session_id", movement.sessionId.toStdString()},
             {"staff_name", "Mariyam Nisha"}});
    }
    return Json{{"data", std::move(rows)},
                {"meta",
                 {{"current_page", page},
                  {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                  {"total", total}}}};
}

// An X or Z report of a session record as the sessions routes keep it.
Json demoTillReport(const char *type, const Json &session)
{
    const Json &opening = json::member(session, "opening_float");
    const Json &expected = json::member(session, "expected_cash");
    const double openingFloat = opening.is_number() ? opening.get<double>() : 0.0;
    const double expectedCash = expected.is_number() ? expected.get<double>() : openingFloat;
    const bool closed = json::member(session, "status") == "closed";
    return Json{
        {"data",
         {{"report_type", type},
          {"fiscal", std::string(type) == "Z"},
          {"generated_at", demoNowIso()},
          {"session",
           {{"id", json::member(session, "id")},
            {"status", json::member(session, "status")},
            {"staff_name", "Mariyam Nisha"},
            {"opened_at", json::member(session, "opened_at")},
            {"closed_at", json::member(session, "closed_at")},
            {"opening_float", openingFloat},
            {"expected_cash", std::round((expectedCash + 412.5) * 100.0) / 100.0},
            {"actual_cash", closed ? json::member(session, "actual_cash") : Json()},
            {"cash_difference", closed ? json::member(session, "cash_difference") : Json()}}},
          {"totals",
           {{"orders", 14},
            {"paid_orders", 13},
            {"gross_sales", 1236.75},
            {"net_sales", 1104.24},
            {"tax", 132.51},
            {"discounts", 18.0},
            {"tips", 0.0},
            {"refunds_count", 1},
            {"refunds_total", 45.0}}},
          {"by_payment",
           {{{"gateway", "cash"}, {"orders", 9}, {"total", 412.5}},
            {{"gateway", "card"}, {"orders", 4}, {"total", 779.25}}}},
          {"by_status",
           {{{"status", "paid"}, {"orders", 13}, {"total", 1191.75}},
            {{"status", "refunded"}, {"orders", 1}, {"total", 45.0}}}},
          {"cash_movements_summary",
           {{{"type", "cash_in"}, {"count", 1}, {"total", 100.0}},
            {{"type", "drop"}, {"count", 1}, {"total", 250.0}}}}}}};
}

// The sessions routes' record of `id`, else none.
std::optional<Json> demoSessionRecord(FakeBackend &retail, const RecordedRequest &request,
                                      const QString &path)
{
    RecordedRequest read = request;
    read.method = "GET";
    read.path = path;
    read.rawPath = path.toUtf8();
    read.query = {};
    read.rawQuery.clear();
    read.body.clear();
    const FakeResponse answer = retail.dispatch(read);
    const Json &session = json::member(answer.body, "data");
    if (answer.status != 200 || !session.is_object())
        return std::nullopt;
    return session;
}

// ---- insurance ---------------------------------------------------------------------------

struct DemoInsuranceClaim {
    QString id;
    int orderNumber = 0;
    QString payer;
    QString customer; // empty: none
    QString status;
    std::int64_t expectedCents = 0;
    std::int64_t receivedCents = 0;
};

struct DemoInsuranceBook {
    QList<DemoInsuranceClaim> claims{
        {QStringLiteral("C1"), 1042, QStringLiteral("Allied Insurance"),
         QStringLiteral("Aishath Shifa"), QStringLiteral("approved"), 35000, 20000},
        {QStringLiteral("C2"), 1047, QStringLiteral("Madhana Health"),
         QStringLiteral("Ibrahim Latheef"), QStringLiteral("paid"), 12000, 12000},
        {QStringLiteral("C3"), 1051, QStringLiteral("Allied Insurance"),
         QStringLiteral("Hawwa Reema"), QStringLiteral("denied"), 8000, 0},
        {QStringLiteral("C4"), 1058, QStringLiteral("Madhana Health"), QString(),
         QStringLiteral("paid"), 4550, 4550},
    };
    QHash<QByteArray, FakeResponse> answered; // by Idempotency-Key
    int nextPayment = 1;
};

Json demoInsuranceReport(const DemoInsuranceBook &book)
{
    std::int64_t expected = 0;
    std::int64_t received = 0;
    Json claims = Json::array();
    for (const DemoInsuranceClaim &claim : book.claims) {
        // A denied claim still shows what it asked for; the summary owes none of it.
        const std::int64_t outstanding = claim.expectedCents - claim.receivedCents;
        expected += claim.expectedCents;
        received += claim.receivedCents;
        claims.push_back({{"id", claim.id.toStdString()},
                          {"order_number", claim.orderNumber},
                          {"payer_name", claim.payer.toStdString()},
                          {"customer_name",
                           claim.customer.isEmpty() ? Json() : Json(claim.customer.toStdString())},
                          {"status", claim.status.toStdString()},
                          {"expected_amount", demoPosAmount(claim.expectedCents)},
                          {"received_amount", demoPosAmount(claim.receivedCents)},
                          {"outstanding_amount", demoPosAmount(outstanding)}});
    }
    std::int64_t outstanding = 0;
    for (const DemoInsuranceClaim &claim : book.claims) {
        if (claim.status != QLatin1String("denied"))
            outstanding += claim.expectedCents - claim.receivedCents;
    }
    return Json{{"data",
                 {{"summary",
                   {{"claim_count", int(book.claims.size())},
                    {"expected_amount", demoPosAmount(expected)},
                    {"received_amount", demoPosAmount(received)},
                    {"outstanding_amount", demoPosAmount(outstanding)}}},
                  {"claims", std::move(claims)}}}};
}

} // namespace

void registerDemoPosReportRoutes(FakeBackend &retail)
{
    retail.on("GET", QStringLiteral("/api/v1/reports/pos-summary"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  if (!demoPosPeriodGiven(request))
                      return demoPosRefusal(422, "The from and to dates are required.");
                  return FakeResponse::json(200, demoPosSummary());
              });
    retail.on("GET", QStringLiteral("/api/v1/reports/cash-movements"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  if (!demoPosPeriodGiven(request))
                      return demoPosRefusal(422, "The from and to dates are required.");
                  return FakeResponse::json(200, demoCashMovementsPage(request));
              });
    // Without a session id, the open session's; a closed or unknown session has none.
    retail.on("GET", QStringLiteral("/api/v1/reports/x-report"),
              [&retail](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  const QString id = request.queryValue(QStringLiteral("session_id"));
                  const std::optional<Json> session = demoSessionRecord(
                      retail, request,
                      id.isEmpty() ? QStringLiteral("/api/v1/pos/sessions/current")
                                   : QStringLiteral("/api/v1/pos/sessions/") + id);
                  if (!session)
                      return demoPosRefusal(404, "No open session found.");
                  return FakeResponse::json(200, demoTillReport("X", *session));
              });
    retail.on("GET", QStringLiteral("/api/v1/reports/z-report/:id"),
              [&retail](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  const std::optional<Json> session = demoSessionRecord(
                      retail, request,
                      QStringLiteral("/api/v1/pos/sessions/") + params.value(QStringLiteral("id")));
                  if (!session)
                      return demoPosRefusal(404, "Session not found");
                  return FakeResponse::json(200, demoTillReport("Z", *session));
              });
}

void registerDemoInsuranceReportRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoInsuranceBook>();
    retail.on("GET", QStringLiteral("/api/v1/reports/insurance"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  if (!demoPosPeriodGiven(request))
                      return demoPosRefusal(422, "The from and to dates are required.");
                  if (!demoAtMart(request)) {
                      return FakeResponse::json(200, Json{{"data",
                                                           {{"summary",
                                                             {{"claim_count", 0},
                                                              {"expected_amount", 0.0},
                                                              {"received_amount", 0.0},
                                                              {"outstanding_amount", 0.0}}},
                                                            {"claims", Json::array()}}}});
                  }
                  return FakeResponse::json(200, demoInsuranceReport(*book));
              });
    // The report's claims take their payments here; any other claim is an order's (the order
    // routes answer it).
    retail.onFilter(
        "POST", QStringLiteral("/api/v1/insurance/claims/:id/payments"),
        [book](const RecordedRequest &request, const RouteParams &params,
               const FakeBackend::Next &next) {
            const QString claimId = params.value(QStringLiteral("id"));
            auto claim = std::find_if(book->claims.begin(), book->claims.end(),
                                      [&](const DemoInsuranceClaim &c) { return c.id == claimId; });
            if (claim == book->claims.end() || !demoAtMart(request))
                return next();
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty()) {
                if (const auto it = book->answered.constFind(key); it != book->answered.cend())
                    return *it;
            }
            Json body;
            try {
                body = request.json();
            } catch (...) {
            }
            const Json &amount = json::member(body, "amount");
            if (!amount.is_number() || amount.get<double>() <= 0)
                return demoPosRefusal(422, "Enter a valid amount.");
            const auto cents = std::int64_t(std::llround(amount.get<double>() * 100.0));
            if (claim->status == QLatin1String("denied"))
                return demoPosRefusal(422, "The claim was denied.");
            if (cents > claim->expectedCents - claim->receivedCents)
                return demoPosRefusal(422, "Amount exceeds the outstanding balance.");
            claim->receivedCents += cents;
            if (claim->receivedCents == claim->expectedCents)
                claim->status = QStringLiteral("paid");
            Json recorded{{"id", QStringLiteral("IP%1").arg(book->nextPayment++).toStdString()},
                          {"claim_id", claimId.toStdString()},
                          {"amount", amount}};
            if (body.contains("reference"))
                recorded["reference"] = json::member(body, "reference");
            FakeResponse answer = FakeResponse::json(201, Json{{"data", recorded}});
            if (!key.isEmpty())
                book->answered.insert(key, answer);
            return answer;
        });
}

} // namespace kelvra::test
