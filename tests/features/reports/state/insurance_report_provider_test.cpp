// The insurance tab's holder over loopback on the test clock: the month it asks for, how it reads
// an odd answer, a failed reload beside the last report, and an insurer payment that keeps its
// key for the same claim and amount until the server answers it for certain, and no longer than
// the store.

#include "features/reports/state/insurance_report_provider.h"

#include "data/repositories/insurance_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock_provider.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kInsuranceReportRoute = u"/api/v1/reports/insurance"_s;
const QString kInsurancePaymentRoute = u"/api/v1/insurance/claims/:id/payments"_s;

Json insuranceAnswer(double outstanding)
{
    return Json{{"data",
                 {{"summary",
                   {{"claim_count", 1},
                    {"expected_amount", 350},
                    {"received_amount", 350 - outstanding},
                    {"outstanding_amount", outstanding}}},
                  {"claims",
                   {{{"id", "C1"},
                     {"order_number", 1042},
                     {"status", "approved"},
                     {"expected_amount", 350},
                     {"received_amount", 350 - outstanding},
                     {"outstanding_amount", outstanding}}}}}}};
}

class InsuranceReportProviderTest : public RetailClientFixture {
protected:
    InsuranceReportProviderTest()
    {
        clock.setNow(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
        backend.onJson("GET", kInsuranceReportRoute, insuranceAnswer(150));
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        container.overrideProvider(insuranceRepositoryProvider, [this](Ref &) {
            return std::make_shared<InsuranceRepository>(client, nullptr);
        });
        shown = container.listen(insuranceReportProvider, [](const auto *, const auto &) {});
    }
    std::shared_ptr<InsuranceReportNotifier> holder()
    {
        return container.notifier(insuranceReportProvider);
    }
    InsuranceReportState now() { return holder()->state(); }
    // The first answer of the payment route is lost after the server took it in.
    void dropFirstPaymentAnswer()
    {
        auto dropped = std::make_shared<bool>(false);
        backend.onFilter(
            "POST", kInsurancePaymentRoute,
            [dropped](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                FakeResponse answer = next();
                if (*dropped)
                    return answer;
                *dropped = true;
                return FakeResponse::json(504, {{"message", "Gateway timed out."}});
            });
    }

    ProviderContainer container;
    Subscription shown;
};

} // namespace

TEST_F(InsuranceReportProviderTest, TheMonthUpToTodayIsAskedAndAnOddAnswerReadsLeniently)
{
    EXPECT_TRUE(now().loading);
    EXPECT_FALSE(now().loaded);
    EXPECT_EQ(insurancePeriodText(now().from, now().to), u"03/01/2025 – 03/05/2025"_s);
    backend.onJson(
        "GET", kInsuranceReportRoute,
        Json{{"data",
              {{"summary", {{"expected_amount", "12.125"}, {"outstanding_amount", "abc"}}},
               {"claims",
                {"not a claim",
                 {{"id", 7},
                  {"order_number", "1042"},
                  {"payer_name", nullptr},
                  {"status", "denied"},
                  {"expected_amount", 80},
                  {"outstanding_amount", 80}},
                 {{"id", "C2"},
                  {"order_number", 1043},
                  {"payer_name", "Allied"},
                  {"customer_name", "Ana"},
                  {"status", "approved"},
                  {"outstanding_amount", 12.125}}}}}}});
    await(holder()->load());

    EXPECT_EQ(backend.lastRequest().rawQuery, QByteArray("from=2025-03-01&to=2025-03-05"));
    const InsuranceReport &report = now().report;
    EXPECT_TRUE(now().loaded);
    EXPECT_FALSE(now().loading);
    EXPECT_EQ(report.claimCount, u"0"_s);
    EXPECT_EQ(insuranceAmountText(report.expectedCents), u"12.13"_s);
    EXPECT_EQ(insuranceAmountText(report.outstandingCents), u"0.00"_s);
    EXPECT_EQ(insuranceAmountText(123450), u"1234.50"_s);
    ASSERT_EQ(report.claims.size(), 2);
    EXPECT_EQ(report.claims[0].id, u"7"_s);
    EXPECT_EQ(report.claims[0].payerName, std::nullopt);
    EXPECT_FALSE(report.claims[0].takesPayment()) << "denied";
    EXPECT_EQ(report.claims[1].customerName, u"Ana"_s);
    EXPECT_EQ(report.claims[1].outstandingCents, 1213);
    EXPECT_TRUE(report.claims[1].takesPayment());
    EXPECT_EQ(report.claims[1].receivedCents, 0);
}

TEST_F(InsuranceReportProviderTest, AFailedReloadKeepsTheReportUntilALaterLoadClearsTheError)
{
    await(holder()->load());
    ASSERT_EQ(now().report.claims.size(), 1);
    backend.onJson("GET", kInsuranceReportRoute, Json{{"message", "Report service down"}}, 503);
    await(holder()->load());
    ASSERT_TRUE(now().error);
    EXPECT_TRUE(now().error->contains(u"Report service down"_s)) << now().error->toStdString();
    EXPECT_EQ(now().report.claims.size(), 1);

    backend.onJson("GET", kInsuranceReportRoute, insuranceAnswer(100));
    auto loading = holder()->load();
    EXPECT_FALSE(now().error) << "cleared as the load starts";
    EXPECT_TRUE(now().loading);
    await(std::move(loading));
    EXPECT_EQ(now().report.outstandingCents, 10000);
}

TEST_F(InsuranceReportProviderTest, APaymentKeepsItsKeyForTheSameClaimAndAmountUntilAnswered)
{
    backend.onJson("POST", kInsurancePaymentRoute, Json{{"data", {{"id", "IP1"}}}}, 201);
    dropFirstPaymentAnswer();
    const Money amount = Money::fromCents(2050);
    EXPECT_THROW(await(holder()->recordPayment(u"C1"_s, amount, u" R1 "_s, u"key-1"_s)),
                 std::exception);
    EXPECT_EQ(holder()->heldKey(u"C1"_s, amount), u"key-1"_s);
    EXPECT_EQ(holder()->heldKey(u"C1"_s, Money::fromCents(2000)), std::nullopt);
    EXPECT_EQ(holder()->heldKey(u"C2"_s, amount), std::nullopt);

    // A dialog opened again makes a key of its own; the held one goes.
    const int loadsBefore = backend.count("GET", kInsuranceReportRoute);
    await(holder()->recordPayment(u"C1"_s, amount, u" R1 "_s, u"key-2"_s));
    const QList<RecordedRequest> posts = backend.requests("POST", kInsurancePaymentRoute);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].rawPath, QByteArray("/api/v1/insurance/claims/C1/payments"));
    EXPECT_EQ(posts[0].json(), (Json{{"amount", 20.5}, {"reference", "R1"}}));
    EXPECT_EQ(posts[1].body, posts[0].body);
    EXPECT_EQ(posts[0].header("Idempotency-Key"), QByteArray("key-1"));
    EXPECT_EQ(posts[1].header("Idempotency-Key"), QByteArray("key-1"));
    EXPECT_EQ(holder()->heldKey(u"C1"_s, amount), std::nullopt);
    EXPECT_EQ(backend.count("GET", kInsuranceReportRoute), loadsBefore + 1) << "reloaded";

    // A claim id is one encoded segment of the path.
    await(holder()->recordPayment(u"C 1/2"_s, amount, QString(), u"key-3"_s));
    EXPECT_EQ(backend.requests("POST", kInsurancePaymentRoute).last().rawPath,
              QByteArray("/api/v1/insurance/claims/C%201%2F2/payments"));
}

TEST_F(InsuranceReportProviderTest, AStoreChangeForgetsTheHeldPayments)
{
    backend.onJson("POST", kInsurancePaymentRoute, Json{{"data", {{"id", "IP1"}}}}, 201);
    dropFirstPaymentAnswer();
    const Money amount = Money::fromCents(15000);
    EXPECT_THROW(await(holder()->recordPayment(u"C1"_s, amount, QString(), u"key-1"_s)),
                 std::exception);
    ASSERT_EQ(holder()->heldKey(u"C1"_s, amount), u"key-1"_s);

    for (const ForgetStep &step : StoreScopedForget::steps(ForgetStage::repositories))
        await(step(&container, LifeToken()));
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_EQ(holder()->heldKey(u"C1"_s, amount), std::nullopt);
    EXPECT_FALSE(now().loaded);
}
