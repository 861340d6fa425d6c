// Insurance against a loopback backend: query flags, bodies, the step-up and idempotency
// headers, and answers that lack what is expected.

#include "data/api/endpoints/admin_settings_api.h"
#include "data/models/record_format_exception.h"
#include "data/repositories/insurance_repository.h"
#include "foundation/state/provider_container.h"
#include "support/backend_session_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kInsurancePayers = QStringLiteral("/api/v1/insurance/payers");
const QString kInsurancePolicies = QStringLiteral("/api/v1/customers/:id/insurance-policies");

class InsuranceRepositoryTest : public BackendSessionFixture {
protected:
    InsuranceRepository repository{retailClient(),
                                   std::make_shared<AdminSettingsApi>(retailClient())};
};

} // namespace

TEST_F(InsuranceRepositoryTest, ListsKeepOnlyObjectsAndSendTheInactiveFlag)
{
    struct Case {
        const char *name;
        Json body;
        int size;
    };
    const Case cases[] = {
        {"data is a list", {{"data", {{{"id", 1}}}}}, 0},
        {"no data", Json::object(), 0},
        {"payers null", {{"data", {{"payers", nullptr}}}}, 0},
        {"a text and an object",
         {{"data", {{"payers", {"x", {{"id", 1}, {"name", "Allied"}}}}}}},
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("GET", kInsurancePayers, c.body);
        const QList<InsurancePayer> payers = await(repository.getPayers(false));
        EXPECT_EQ(payers.size(), c.size);
        EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("include_inactive")), "false");
    }
    retail.onJson("GET", kInsurancePayers, {{"data", {{"payers", "none"}}}});
    EXPECT_THROW(await(repository.getPayers(true)), RecordFormatException);
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("include_inactive")), "true");

    retail.onJson("GET", kInsurancePolicies, {{"data", {{"policies", {{{"id", "p1"}}}}}}});
    EXPECT_EQ(await(repository.getCustomerPolicies(QStringLiteral("c 1"))).size(), 1);
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/customers/c%201/insurance-policies");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("include_inactive")), "false");

    // The admin panel's entry asks for inactive policies too.
    const Subscription admin = container.listen(
        customerInsurancePoliciesAdminProvider(QStringLiteral("c1")),
        [](const auto *, const auto &) {}, true);
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", kInsurancePolicies) == 2; }));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("include_inactive")), "true");
}

TEST_F(InsuranceRepositoryTest, WritesCarryTheirStepUpTokenAndIdempotencyKeyOnlyWhenGiven)
{
    retail.onJson("POST", kInsurancePayers,
                  {{"data", {{"payer", {{"id", "p1"}, {"name", "Allied"}}}}}});
    const InsurancePayer payer = await(repository.createPayer(
        QStringLiteral("Allied"), QStringLiteral("step"), QStringLiteral("key-1")));
    EXPECT_EQ(payer.id, "p1");
    EXPECT_EQ(payer.name, "Allied");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"name", "Allied"}}));
    EXPECT_EQ(retail.lastRequest().header("authorization"), "Bearer step");
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), "key-1");

    const QString payerPath = QStringLiteral("/api/v1/insurance/payers/:id");
    retail.onJson("PUT", payerPath, {{"data", {{"id", "p1"}}}});
    await(repository.updatePayer(QStringLiteral("p1"), QString(), std::nullopt, false));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"is_active", false}}));
    EXPECT_FALSE(retail.lastRequest().hasHeader("authorization")) << "an empty token adds nothing";
    await(repository.updatePayer(QStringLiteral("p1")));
    EXPECT_EQ(retail.lastRequest().json(), Json::object());

    const QString payments = QStringLiteral("/api/v1/insurance/claims/:id/payments");
    retail.onJson("POST", payments, {{"data", {{"id", "pay1"}}}});
    await(repository.recordPayment(QStringLiteral("cl1"), QStringLiteral("   "),
                                   Money::fromCents(15050), QStringLiteral("key-2")));
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"amount", 150.5}}));
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), "key-2");
    await(repository.recordPayment(QStringLiteral("cl1"), QStringLiteral("  CHQ 12 "),
                                   Money::fromCents(2000), QStringLiteral("key-3")));
    EXPECT_EQ(retail.lastRequest().body, R"({"amount":20.0,"reference":"CHQ 12"})");

    retail.onJson("POST", kInsurancePolicies, {{"data", nullptr}});
    EXPECT_EQ(await(repository.createCustomerPolicy(
                  QStringLiteral("c1"), {{"payer_id", "p1"}, {"member_reference", "M1"}},
                  std::nullopt, QStringLiteral("key-4"))),
              std::nullopt);
    EXPECT_EQ(retail.lastRequest().header("idempotency-key"), "key-4");
    EXPECT_FALSE(retail.lastRequest().hasHeader("authorization"));
}

TEST_F(InsuranceRepositoryTest, SettingsGoThroughThePointOfSaleSettings)
{
    const QString settings = QStringLiteral("/api/v1/settings/pos");
    retail.onJson("GET", settings, {{"data", {{"insurance_enabled", false}, {"tax", 1}}}});
    EXPECT_EQ(await(repository.getSettings()), InsuranceSettings{false});

    retail.onJson("PUT", settings, {{"data", {{"insurance_enabled", true}}}});
    EXPECT_EQ(await(repository.updateEnabled(true, QStringLiteral("step"))),
              InsuranceSettings{true});
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"insurance_enabled", true}}));
    EXPECT_EQ(retail.lastRequest().header("authorization"), "Bearer step");

    // A body that is no object is wrapped, none is empty.
    AdminSettingsApi api(retailClient());
    retail.onJson("GET", settings, Json::array({1, 2}));
    EXPECT_EQ(await(api.getDocument(AdminSettingsDocument::pos)), (Json{{"data", {1, 2}}}));
    retail.on("GET", settings, FakeResponse::empty(200));
    EXPECT_EQ(await(api.getDocument(AdminSettingsDocument::pos)), Json::object());
    EXPECT_EQ(await(repository.getSettings()), InsuranceSettings{false});
    retail.onJson("GET", settings, {{"message", "Forbidden"}}, 403);
    EXPECT_ANY_THROW(await(repository.getSettings()));
}

TEST_F(InsuranceRepositoryTest, TheReportAsksForWholeCalendarDays)
{
    retail.onJson("GET", QStringLiteral("/api/v1/reports/insurance"), {{"data", {{"claims", 3}}}});
    EXPECT_EQ(await(repository.getReport(QDate(2025, 3, 1), QDate(2025, 3, 31))),
              (Json{{"claims", 3}}));
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("from")), "2025-03-01");
    EXPECT_EQ(retail.lastRequest().queryValue(QStringLiteral("to")), "2025-03-31");
    EXPECT_EQ(InsuranceRepository::dateText(QDate(987, 1, 2)), "0987-01-02");
}

TEST_F(InsuranceRepositoryTest, SavesAnswerTheirPolicyAndPayerAsRecords)
{
    const QString policyPath = QStringLiteral("/api/v1/customers/:id/insurance-policies/:policy");
    struct Case {
        const char *name;
        Json data;
        std::optional<QString> id;
    };
    const Case cases[] = {
        {"a policy with a numeric id", {{"policy", {{"id", 5}, {"is_active", false}}}}, u"5"_qs},
        {"a policy without an id", {{"policy", {{"member_reference", "M1"}}}}, std::nullopt},
        {"a policy that is no object", {{"policy", "P1"}}, std::nullopt},
        {"no policy", Json::object(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        retail.onJson("PUT", policyPath, {{"data", c.data}});
        const std::optional<CustomerInsurancePolicyRecord> saved =
            await(repository.updateCustomerPolicy(QStringLiteral("c1"), QStringLiteral("p1"),
                                                  {{"member_reference", "M1"}}));
        EXPECT_EQ(saved ? std::optional(saved->id) : std::nullopt, c.id);
    }
    retail.onJson("PUT", policyPath,
                  {{"data", {{"policy", {{"id", "p1"}, {"payer_id", 7}, {"is_active", false}}}}}});
    const std::optional<CustomerInsurancePolicyRecord> saved =
        await(repository.updateCustomerPolicy(QStringLiteral("c1"), QStringLiteral("p1"),
                                              {{"member_reference", "M1"}}));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->payerId, "7");
    EXPECT_EQ(saved->isActive, false);

    // A payer without a name offers an empty one to the policy editor.
    retail.onJson("PUT", QStringLiteral("/api/v1/insurance/payers/:id"),
                  {{"data", {{"payer", {{"id", 9}, {"is_active", true}}}}}});
    const InsurancePayer payer = await(repository.updatePayer(QStringLiteral("9")));
    EXPECT_EQ(payer, (InsurancePayer{u"9"_qs, std::nullopt, true}));
    EXPECT_EQ(InsurancePayerRecord::of(payer), (InsurancePayerRecord{u"9"_qs, QString()}));
}
