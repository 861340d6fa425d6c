// The retail backend's till and insurance reports for the demo stores: the point-of-sale
// summary of the till's orders in the store's book of orders (demo_sales_book.h), the cash
// moved in and out of the till's sessions as the session routes keep it, paged, the X report of the
// open (or a named) session and each session's Z report as JSON, counted from the orders the
// session took, and Kelvra Demo Mart's month of insurance claims (four: one denied, one with 150.00
// still owed) whose payments lower what is owed. A payment sent again under the same
// Idempotency-Key answers the first result and records nothing new.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QSet>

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

QDate demoPosDate(const RecordedRequest &request, const char *key)
{
    return QDate::fromString(request.queryValue(QString::fromLatin1(key)), Qt::ISODate);
}

// The till's orders of the period: its sessions, sales, voids and best sellers.
Json demoPosSummary(const QList<DemoBookSale> &book, const QDate &from, const QDate &to)
{
    QSet<QString> sessions;
    std::int64_t gross = 0;
    int orders = 0;
    int voids = 0;
    struct Product {
        QString title;
        double quantity = 0;
        std::int64_t revenue = 0;
    };
    QList<Product> products;
    QHash<QString, qsizetype> at;
    for (const DemoBookSale &sale : book) {
        if (sale.source != QLatin1String("pos") || sale.day() < from || sale.day() > to)
            continue;
        if (sale.cancelled) {
            ++voids;
            continue;
        }
        ++orders;
        gross += sale.totalCents;
        if (!sale.sessionId.isEmpty())
            sessions.insert(sale.sessionId);
        for (const DemoBookLine &line : sale.lines) {
            const QString key = line.productId.isEmpty() ? line.title : line.productId;
            if (!at.contains(key)) {
                at.insert(key, products.size());
                products.append(Product{line.title});
            }
            Product &product = products[at.value(key)];
            product.quantity += line.quantity;
            product.revenue += line.netCents();
        }
    }
    std::stable_sort(products.begin(), products.end(),
                     [](const Product &a, const Product &b) { return a.revenue > b.revenue; });
    Json top = Json::array();
    for (qsizetype i = 0; i < products.size() && i < 3; ++i)
        top.push_back({{"title", products[i].title.toStdString()},
                       {"quantity", products[i].quantity},
                       {"revenue", demoPosAmount(products[i].revenue)}});
    return Json{{"data",
                 {{"sessions", int(sessions.size())},
                  {"totals",
                   {{"orders", orders},
                    {"gross_sales", demoPosAmount(gross)},
                    {"cash_variance", 0.0},
                    {"voids", voids},
                    {"no_sale", 0}}},
                  {"top_products", std::move(top)}}}};
}

// The cash moved in the sessions the session routes keep, on the local days asked, oldest
// first, by session and type when asked.
Json demoCashMovementsPage(FakeBackend &retail, const RecordedRequest &request)
{
    const QDate from = demoPosDate(request, "from");
    const QDate to = demoPosDate(request, "to");
    const QString session = request.queryValue(QStringLiteral("session_id"));
    const QString type = request.queryValue(QStringLiteral("type"));
    RecordedRequest read = request;
    read.path = QStringLiteral("/api/v1/pos/sessions");
    read.rawPath = read.path.toUtf8();
    read.query = {};
    read.rawQuery.clear();
    const FakeResponse sessions = retail.dispatch(read);
    Json kept = Json::array();
    const Json &all = json::member(sessions.body, "data");
    for (const Json &held : all.is_array() ? all : Json::array()) {
        for (const Json &movement : json::member(held, "cash_movements")) {
            const QDate day =
                QDateTime::fromString(json::textOf(json::member(movement, "created_at")),
                                      Qt::ISODateWithMs)
                    .toLocalTime()
                    .date();
            Json row = movement;
            row["session_id"] = json::member(held, "id");
            if (day < from || day > to ||
                (!session.isEmpty() && json::textOf(row["session_id"]) != session) ||
                (!type.isEmpty() && json::textOf(json::member(row, "type")) != type))
                continue;
            kept.push_back(std::move(row));
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Json &a, const Json &b) {
        return json::textOf(json::member(a, "created_at")) <
               json::textOf(json::member(b, "created_at"));
    });
    bool ok = false;
    int perPage = request.queryValue(QStringLiteral("per_page")).toInt(&ok);
    if (!ok || perPage < 1)
        perPage = 50;
    int page = request.queryValue(QStringLiteral("page")).toInt(&ok);
    if (!ok || page < 1)
        page = 1;
    const int total = int(kept.size());
    Json rows = Json::array();
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
        rows.push_back(kept[std::size_t(i)]);
    return Json{{"data", std::move(rows)},
                {"meta",
                 {{"current_page", page},
                  {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                  {"total", total}}}};
}

// An X or Z report of a session record as the sessions routes keep it, counted from the
// orders the session took in the store's book.
Json demoTillReport(const char *type, const Json &session, const QList<DemoBookSale> &book,
                    const QString &staffName)
{
    const Json &opening = json::member(session, "opening_float");
    const Json &expected = json::member(session, "expected_cash");
    const double openingFloat = opening.is_number() ? opening.get<double>() : 0.0;
    const double expectedCash = expected.is_number() ? expected.get<double>() : openingFloat;
    const bool closed = json::member(session, "status") == "closed";
    const QString sessionId = json::textOf(json::member(session, "id"));
    int orders = 0;
    int paid = 0;
    int refundsCount = 0;
    std::int64_t gross = 0, tax = 0, discounts = 0, tips = 0, refunds = 0, cash = 0;
    QStringList gateways;
    QHash<QString, std::pair<int, std::int64_t>> byGateway;
    QStringList statuses;
    QHash<QString, std::pair<int, std::int64_t>> byStatus;
    for (const DemoBookSale &sale : book) {
        if (sale.cancelled || sale.sessionId != sessionId)
            continue;
        ++orders;
        paid += sale.financial == QLatin1String("paid") ? 1 : 0;
        gross += sale.totalCents;
        tax += sale.taxCents;
        discounts += sale.discountCents;
        tips += sale.tipCents;
        for (const DemoBookPayment &payment : sale.payments) {
            if (!byGateway.contains(payment.gateway))
                gateways << payment.gateway;
            auto &row = byGateway[payment.gateway];
            ++row.first;
            row.second += payment.cents;
            if (payment.gateway == QLatin1String("cash"))
                cash += payment.cents;
        }
        for (const DemoBookRefund &refund : sale.refunds) {
            ++refundsCount;
            refunds += refund.cents;
            if (refund.gateway == QLatin1String("cash"))
                cash -= refund.cents;
        }
        if (!byStatus.contains(sale.financial))
            statuses << sale.financial;
        auto &row = byStatus[sale.financial];
        ++row.first;
        row.second += sale.totalCents;
    }
    Json paymentRows = Json::array();
    for (const QString &gateway : gateways)
        paymentRows.push_back({{"gateway", gateway.toStdString()},
                               {"orders", byGateway.value(gateway).first},
                               {"total", demoPosAmount(byGateway.value(gateway).second)}});
    Json statusRows = Json::array();
    for (const QString &status : statuses)
        statusRows.push_back({{"status", status.toStdString()},
                              {"orders", byStatus.value(status).first},
                              {"total", demoPosAmount(byStatus.value(status).second)}});
    QStringList movementTypes;
    QHash<QString, std::pair<int, double>> movements;
    for (const Json &movement : json::member(session, "cash_movements")) {
        const QString kind = json::textOf(json::member(movement, "type"));
        if (!movements.contains(kind))
            movementTypes << kind;
        auto &row = movements[kind];
        ++row.first;
        row.second += DoubleConverter::fromJson(json::member(movement, "amount"));
    }
    Json movementRows = Json::array();
    for (const QString &kind : movementTypes)
        movementRows.push_back({{"type", kind.toStdString()},
                                {"count", movements.value(kind).first},
                                {"total", movements.value(kind).second}});
    return Json{
        {"data",
         {{"report_type", type},
          {"fiscal", std::string(type) == "Z"},
          {"generated_at", demoNowIso()},
          {"session",
           {{"id", json::member(session, "id")},
            {"status", json::member(session, "status")},
            {"staff_name", staffName.toStdString()},
            {"opened_at", json::member(session, "opened_at")},
            {"closed_at", json::member(session, "closed_at")},
            {"opening_float", openingFloat},
            {"expected_cash", std::round((expectedCash + demoPosAmount(cash)) * 100.0) / 100.0},
            {"actual_cash", closed ? json::member(session, "actual_cash") : Json()},
            {"cash_difference", closed ? json::member(session, "cash_difference") : Json()}}},
          {"totals",
           {{"orders", orders},
            {"paid_orders", paid},
            {"gross_sales", demoPosAmount(gross)},
            {"net_sales", demoPosAmount(gross - tax - refunds)},
            {"tax", demoPosAmount(tax)},
            {"discounts", demoPosAmount(discounts)},
            {"tips", demoPosAmount(tips)},
            {"refunds_count", refundsCount},
            {"refunds_total", demoPosAmount(refunds)}}},
          {"by_payment", std::move(paymentRows)},
          {"by_status", std::move(statusRows)},
          {"cash_movements_summary", std::move(movementRows)}}}};
}

// Who the till report names: the signed-in staff member, else the store's manager.
QString demoTillStaffName(const RecordedRequest &request)
{
    const std::optional<DemoRetailCallerView> caller = demoRetailCallerView(request);
    const QString name = caller ? demoRetailStaffName(caller->staffId) : QString();
    return name.isEmpty() ? demoRetailStaffName(QStringLiteral("501")) : name;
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
    const std::shared_ptr<DemoSalesBook> books = demoSalesBook(retail);
    retail.on("GET", QStringLiteral("/api/v1/reports/pos-summary"),
              [books](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  if (!demoPosPeriodGiven(request))
                      return demoPosRefusal(422, "The from and to dates are required.");
                  return FakeResponse::json(200,
                                            demoPosSummary(demoBookSales(books->of(request).orders),
                                                           demoPosDate(request, "from"),
                                                           demoPosDate(request, "to")));
              });
    retail.on("GET", QStringLiteral("/api/v1/reports/cash-movements"),
              [&retail](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  if (!demoPosPeriodGiven(request))
                      return demoPosRefusal(422, "The from and to dates are required.");
                  return FakeResponse::json(200, demoCashMovementsPage(retail, request));
              });
    // Without a session id, the open session's; a closed or unknown session has none.
    retail.on("GET", QStringLiteral("/api/v1/reports/x-report"),
              [&retail, books](const RecordedRequest &request, const RouteParams &) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  const QString id = request.queryValue(QStringLiteral("session_id"));
                  const std::optional<Json> session = demoSessionRecord(
                      retail, request,
                      id.isEmpty() ? QStringLiteral("/api/v1/pos/sessions/current")
                                   : QStringLiteral("/api/v1/pos/sessions/") + id);
                  if (!session)
                      return demoPosRefusal(404, "No open session found.");
                  return FakeResponse::json(
                      200, demoTillReport("X", *session, demoBookSales(books->of(request).orders),
                                          demoTillStaffName(request)));
              });
    retail.on("GET", QStringLiteral("/api/v1/reports/z-report/:id"),
              [&retail, books](const RecordedRequest &request, const RouteParams &params) {
                  if (!demoCallerReadsReports(request))
                      return demoPosRefusal(403, "You do not have permission to view reports.");
                  const std::optional<Json> session = demoSessionRecord(
                      retail, request,
                      QStringLiteral("/api/v1/pos/sessions/") + params.value(QStringLiteral("id")));
                  if (!session)
                      return demoPosRefusal(404, "Session not found");
                  return FakeResponse::json(
                      200, demoTillReport("Z", *session, demoBookSales(books->of(request).orders),
                                          demoTillStaffName(request)));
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
