// The demo backend's till and insurance reports: the cash movements paged and filtered, the X
// report of the open session (none without one) and a session's Z report counted from the
// sales it took, and Kelvra Demo Mart's month of claims, whose payments lower what is owed and
// are recorded once per key.

#include "data/api/api_client.h"
#include "data/api/request_failure.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using QueryParameters = ApiClient::QueryParameters;

class PosReportDemoRoutesTest : public RetailClientFixture {
protected:
    PosReportDemoRoutesTest()
    {
        registerDemoSessionRoutes(backend);
        registerDemoTaxRoutes(backend);
        registerDemoOrderRoutes(backend);
        registerDemoPosReportRoutes(backend);
        registerDemoInsuranceReportRoutes(backend);
    }

    // As the demo's manager at `store`.
    RequestOptions as(const char *store, QByteArray key = {})
    {
        RequestOptions options;
        options.headers.insert("Authorization",
                               QByteArray("Bearer demo-retail.1001.") + store + QByteArray(".501"));
        if (!key.isEmpty())
            options.headers.insert("Idempotency-Key", key);
        return options;
    }
    Json get(const QString &path, QueryParameters query = {}, const char *store = demo::kMartId)
    {
        return await(client->get(path, std::move(query), as(store))).body;
    }
    int statusOf(QCoro::Task<HttpResponse> request)
    {
        try {
            await(std::move(request));
            return 200;
        } catch (const RequestFailure &failure) {
            return failure.status().value_or(0);
        }
    }
    static QueryParameters week(QueryParameters more = {})
    {
        more.insert(more.begin(), {QStringLiteral("from"), QStringLiteral("2024-05-14")});
        more.insert(more.begin() + 1, {QStringLiteral("to"), QStringLiteral("2024-05-20")});
        return more;
    }
    static const Json &data(const Json &answer) { return json::member(answer, "data"); }
};

} // namespace

TEST_F(PosReportDemoRoutesTest, TheTillsCashMovementsArePagedAndFiltered)
{
    const QString path = QStringLiteral("/api/v1/reports/cash-movements");
    await(client->post(QStringLiteral("/api/v1/pos/sessions/open"), Json{{"opening_balance", 100}},
                       as(demo::kMartId)));
    const char *const types[] = {"cash_in", "cash_out", "drop", "pickup", "drop"};
    for (int i = 0; i < 5; ++i)
        await(client->post(QStringLiteral("/api/v1/pos/sessions/S1/cash-movement"),
                           Json{{"type", types[i]}, {"amount", 10 + i}, {"reason", "Counted"}},
                           as(demo::kMartId, QByteArray("move-") + QByteArray::number(i))));
    const QString today = clock.now().toLocalTime().date().toString(Qt::ISODate);
    const QueryParameters period{{QStringLiteral("from"), today}, {QStringLiteral("to"), today}};
    QueryParameters paged = period;
    paged.append({{QStringLiteral("page"), QStringLiteral("1")},
                  {QStringLiteral("per_page"), QStringLiteral("3")}});
    const Json first = get(path, paged);
    EXPECT_EQ(data(first).size(), 3u);
    EXPECT_EQ(json::member(first, "meta"),
              (Json{{"current_page", 1}, {"last_page", 2}, {"total", 5}}));
    paged[2].second = QStringLiteral("2");
    EXPECT_EQ(data(get(path, paged)).size(), 2u);

    QueryParameters drops = period;
    drops.append({{QStringLiteral("type"), QStringLiteral("drop")},
                  {QStringLiteral("session_id"), QStringLiteral("S1")}});
    // The answer kept: a range-for over a member of a temporary reads it after it is gone.
    const Json dropped = get(path, drops);
    ASSERT_EQ(data(dropped).size(), 2u);
    for (const Json &row : data(dropped)) {
        EXPECT_EQ(json::member(row, "type"), "drop");
        EXPECT_EQ(json::member(row, "session_id"), "S1");
    }
    EXPECT_TRUE(data(get(path, week())).empty()) << "nothing was moved that week";
    EXPECT_EQ(statusOf(client->get(path, {}, as(demo::kMartId))), 422) << "no period";
}

TEST_F(PosReportDemoRoutesTest, ACashInAtTheTillIsInTheSessionsMovementsAndItsXAndZReports)
{
    await(client->post(QStringLiteral("/api/v1/pos/sessions/open"), Json{{"opening_balance", 500}},
                       as(demo::kMartId)));
    await(client->post(QStringLiteral("/api/v1/pos/sessions/S1/cash-movement"),
                       Json{{"type", "cash_in"}, {"amount", 150}, {"reason", "Float top-up"}},
                       as(demo::kMartId, "cash-in-1")));
    const QString today = clock.now().toLocalTime().date().toString(Qt::ISODate);
    const Json rows = data(get(QStringLiteral("/api/v1/reports/cash-movements"),
                               {{QStringLiteral("from"), today}, {QStringLiteral("to"), today}}));
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(json::member(rows[0], "type"), "cash_in");
    EXPECT_EQ(json::member(rows[0], "amount"), 150.0);
    EXPECT_EQ(json::member(rows[0], "reason"), "Float top-up");
    EXPECT_EQ(json::member(rows[0], "session_id"), "S1");
    EXPECT_EQ(json::member(rows[0], "staff_name"), "Mariyam Shareef");
    EXPECT_EQ(
        QDateTime::fromString(json::textOf(json::member(rows[0], "created_at")), Qt::ISODateWithMs),
        clock.now());

    const Json session = data(get(QStringLiteral("/api/v1/pos/sessions/S1")));
    ASSERT_EQ(json::member(session, "cash_movements").size(), 1u);
    EXPECT_EQ(json::member(json::member(session, "cash_movements")[0], "amount"), 150.0);
    for (const QString &report : {QStringLiteral("/api/v1/reports/x-report"),
                                  QStringLiteral("/api/v1/reports/z-report/S1")}) {
        SCOPED_TRACE(report.toStdString());
        const Json answer = data(get(report));
        EXPECT_EQ(json::member(json::member(answer, "session"), "expected_cash"), 650.0);
        EXPECT_EQ(json::member(answer, "cash_movements_summary"),
                  (Json::array({{{"type", "cash_in"}, {"count", 1}, {"total", 150.0}}})));
    }
}

TEST_F(PosReportDemoRoutesTest, TheXReportIsTheOpenSessionsAndEachSessionHasItsZReportOfItsSales)
{
    const QString x = QStringLiteral("/api/v1/reports/x-report");
    EXPECT_EQ(statusOf(client->get(x, {}, as(demo::kMartId))), 404) << "no open session";
    EXPECT_EQ(
        statusOf(client->get(QStringLiteral("/api/v1/reports/z-report/S9"), {}, as(demo::kMartId))),
        404);

    await(client->post(QStringLiteral("/api/v1/pos/sessions/open"), Json{{"opening_balance", 500}},
                       as(demo::kMartId)));
    // A cash sale in the session and one outside it.
    const auto sell = [&](const char *session, const char *key) {
        Json body{{"line_items", Json::array({{{"variant_id", "v-2"}, {"quantity", 2}}})},
                  {"source_name", "pos"},
                  {"financial_status", "paid"},
                  {"fulfilled", true},
                  {"transactions", Json::array({{{"gateway", "cash"}, {"amount", 68.48}}})}};
        if (session)
            body["pos_session_id"] = session;
        return data(
            await(client->post(QStringLiteral("/api/v1/orders"), body, as(demo::kMartId, key)))
                .body);
    };
    const Json sale = sell("S1", "sale-1");
    sell(nullptr, "sale-2");
    EXPECT_EQ(json::member(sale, "total_price"), 68.48) << "2 x 32.00 and 7 % GST";
    const Json open = data(get(x));
    EXPECT_EQ(json::member(open, "report_type"), "X");
    EXPECT_EQ(json::member(open, "fiscal"), false);
    EXPECT_EQ(json::member(json::member(open, "session"), "id"), "S1");
    const Json z = data(get(QStringLiteral("/api/v1/reports/z-report/S1")));
    EXPECT_EQ(json::member(z, "report_type"), "Z");
    EXPECT_EQ(json::member(z, "fiscal"), true);
    EXPECT_EQ(json::member(json::member(z, "session"), "opening_float"), 500.0);
    EXPECT_EQ(json::member(json::member(z, "session"), "expected_cash"), 568.48)
        << "the float and the cash sale";
    EXPECT_EQ(json::member(json::member(z, "session"), "staff_name"), "Mariyam Shareef");
    EXPECT_EQ(json::member(json::member(z, "totals"), "orders"), 1);
    EXPECT_EQ(json::member(json::member(z, "totals"), "gross_sales"), 68.48);
    EXPECT_EQ(json::member(json::member(z, "totals"), "tax"), 4.48);
    EXPECT_EQ(json::member(z, "by_payment"),
              (Json::array({{{"gateway", "cash"}, {"orders", 1}, {"total", 68.48}}})));
}

TEST_F(PosReportDemoRoutesTest, TheMartsClaimsTakePaymentsOncePerKey)
{
    const QString report = QStringLiteral("/api/v1/reports/insurance");
    const QueryParameters month{{QStringLiteral("from"), QStringLiteral("2025-03-01")},
                                {QStringLiteral("to"), QStringLiteral("2025-03-05")}};
    const Json before = data(get(report, month));
    const Json &claims = json::member(before, "claims");
    ASSERT_EQ(claims.size(), 4u);
    int denied = 0;
    for (const Json &claim : claims)
        denied += json::member(claim, "status") == "denied" ? 1 : 0;
    EXPECT_EQ(denied, 1);
    EXPECT_EQ(json::member(claims[0], "id"), "C1");
    EXPECT_EQ(json::member(claims[0], "outstanding_amount"), 150.0);
    EXPECT_EQ(json::member(json::member(before, "summary"), "outstanding_amount"), 150.0);

    const QString pay = QStringLiteral("/api/v1/insurance/claims/C1/payments");
    const Json payment{{"amount", 20.5}, {"reference", "R1"}};
    for (int round = 0; round < 2; ++round)
        await(client->post(pay, payment, as(demo::kMartId, "key-1")));
    EXPECT_EQ(statusOf(client->post(pay, Json{{"amount", 129.51}}, as(demo::kMartId, "key-2"))),
              422);
    EXPECT_EQ(statusOf(client->post(QStringLiteral("/api/v1/insurance/claims/C3/payments"),
                                    Json{{"amount", 10}}, as(demo::kMartId, "key-3"))),
              422)
        << "denied";
    const Json after = data(get(report, month));
    EXPECT_EQ(json::member(json::member(after, "claims")[0], "outstanding_amount"), 129.5);
    EXPECT_EQ(json::member(json::member(after, "summary"), "received_amount"), 386.0);

    // Kelvra Demo Outlet has no claims this month.
    EXPECT_TRUE(json::member(data(get(report, month, demo::kOutletId)), "claims").empty());
}
