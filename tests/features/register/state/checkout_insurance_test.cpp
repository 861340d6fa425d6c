// Insurance at checkout on the loopback fake: the check in its order and in cents, the
// switch, payers and saved policies with their reserved entries, and saving a policy with a
// manager's approval.

#include "features/register/state/checkout_insurance.h"

#include "features/register/state/checkout_options_fixture.h"

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const QString kInsuranceTestSettings = u"/api/v1/settings/pos"_s;
const QString kInsuranceTestPayers = u"/api/v1/insurance/payers"_s;
const QString kInsuranceTestPolicies = u"/api/v1/customers/c1/insurance-policies"_s;

const Json kInsuranceTestPolicy = {{"id", "P1"},
                                   {"payer_id", 7},
                                   {"payer_name", "Aasandha"},
                                   {"member_reference", "M-9"},
                                   {"relationship_to_subscriber", "spouse"},
                                   {"subscriber_name", "Ali"},
                                   {"is_active", true}};

class CheckoutInsuranceTest : public CheckoutOptionsFixture {
protected:
    CheckoutInsuranceTest()
    {
        model.setCheckoutTotalCents(10000);
        backend.onJson("GET", kInsuranceTestSettings, {{"data", {{"insurance_enabled", true}}}});
        backend.onJson("GET", kInsuranceTestPayers,
                       {{"data",
                         {{"payers", Json::array({{{"id", 7}, {"name", "Aasandha"}},
                                                  {{"id", 8}, {"name", "Allied"}}})}}}});
        backend.onJson("GET", kInsuranceTestPolicies,
                       {{"data", {{"policies", Json::array({kInsuranceTestPolicy})}}}});
    }
    InsuranceCheckoutUi ui()
    {
        InsuranceCheckoutUi ui;
        ui.isShown = [] { return true; };
        ui.searchCustomer = [this]() -> QCoro::Task<std::optional<CustomerModel>> {
            if (searchPicks)
                chooseCustomer(searchPicks);
            co_return container.read(cartProvider).customer();
        };
        ui.editPolicy = [this](QList<InsurancePayerRecord>, std::optional<QString> preferred,
                               std::optional<CustomerInsurancePolicyRecord> existing)
            -> QCoro::Task<std::optional<Json>> {
            preferredPayers << preferred;
            edited << existing.has_value();
            co_return std::optional<Json>(policyAnswer); // copies: co_return moves members
        };
        ui.stepUp = [this]() -> QCoro::Task<std::optional<QString>> {
            ++stepUps;
            co_return std::optional<QString>(stepUpAnswer);
        };
        ui.notice = [this](QString text) { notices << text; };
        return ui;
    }
    void waitForLists(CheckoutInsurance &insurance)
    {
        ASSERT_TRUE(waitUntil([&] {
            return insurance.view().payerChoices.size() == 3 &&
                   insurance.view().policyChoices.size() == 2;
        }));
    }

    const char *searchPicks = nullptr;
    QList<std::optional<QString>> preferredPayers;
    QList<bool> edited;
    std::optional<Json> policyAnswer;
    int stepUps = 0;
    std::optional<QString> stepUpAnswer;
    QStringList notices;
};

TEST_F(CheckoutInsuranceTest, MessagesComeInOrderAndTheCoverIsCheckedInCents)
{
    CheckoutInsurance insurance(container, model, ui());
    ASSERT_TRUE(waitUntil([&] { return insurance.view().available; }));
    EXPECT_EQ(model.insuranceValidationMessage(), std::nullopt);
    insurance.setEnabled(true);
    EXPECT_EQ(model.sections().coverageAmountText, "100.00");

    EXPECT_EQ(model.insuranceValidationMessage(), "Select a customer for this insured order.");
    chooseCustomer();
    EXPECT_EQ(model.insuranceValidationMessage(), "Enter the customer member reference.");
    insurance.setMemberReference("  ");
    EXPECT_EQ(model.insuranceValidationMessage(), "Enter the customer member reference.");
    insurance.setMemberReference("M-1");
    EXPECT_EQ(model.insuranceValidationMessage(), "Choose a payer or enter an Other payer name.");
    insurance.setPayerName("Walk-in Mutual");

    const QString tooMuch = u"Enter coverage no greater than the order total."_s;
    struct Case {
        const char *cover;
        std::optional<QString> message;
    };
    for (const Case &c : {Case{"100.00", std::nullopt},
                          Case{"100.001", u"Use at most 2 decimals."_s}, Case{"100.01", tooMuch},
                          Case{"0", tooMuch}, Case{"", tooMuch}, Case{"40", std::nullopt}}) {
        insurance.setCoverageText(QString::fromLatin1(c.cover));
        EXPECT_EQ(model.insuranceValidationMessage(), c.message) << c.cover;
    }
    EXPECT_EQ(model.amountDueAfterCreditsCents(), 6000);
    EXPECT_EQ(insurance.view().balanceLine,
              "Customer balance after coverage and credits: MVR 60.00");

    // Off keeps every entry for a later switch-on.
    insurance.setEnabled(false);
    EXPECT_EQ(model.insuranceValidationMessage(), std::nullopt);
    EXPECT_EQ(model.insuranceCoverageCents(), 0);
    insurance.setEnabled(true);
    EXPECT_EQ(model.sections().coverageAmountText, "40");
}

TEST_F(CheckoutInsuranceTest, PayersAndPoliciesNeverStoreTheReservedEntries)
{
    chooseCustomer();
    CheckoutInsurance insurance(container, model, ui());
    insurance.setEnabled(true);
    waitForLists(insurance);

    InsuranceSectionView view = insurance.view();
    EXPECT_EQ(view.policyChoices.first().label, "Aasandha · M-9");
    EXPECT_EQ(view.policyChoices.last(),
              (InsuranceChoice{kInsuranceManualPolicyValue, u"Enter details manually"_s}));
    EXPECT_EQ(view.payerChoices.last(), (InsuranceChoice{kInsuranceOtherPayerValue, u"Other"_s}));
    EXPECT_EQ(view.payerValue, kInsuranceOtherPayerValue);

    insurance.choosePayer("8");
    EXPECT_EQ(model.sections().insurancePayerId, "8");
    EXPECT_EQ(model.sections().payerName, "Allied");
    insurance.choosePayer(kInsuranceOtherPayerValue);
    EXPECT_EQ(model.sections().insurancePayerId, std::nullopt);
    EXPECT_EQ(model.sections().payerName, "");

    insurance.choosePolicy("P1");
    view = insurance.view();
    EXPECT_TRUE(view.policyChosen);
    EXPECT_EQ(view.memberTitle, "Member M-9");
    EXPECT_EQ(view.memberSubtitle, "spouse · Ali");
    EXPECT_EQ(model.sections().insurancePayerId, "7");
    EXPECT_EQ(model.sections().insurancePolicyCustomerId, "c1");

    // Another customer set elsewhere hides the policy; the ids stay for the order to skip.
    chooseCustomer("c2", "Bea");
    EXPECT_FALSE(insurance.view().policyChosen);
    EXPECT_EQ(model.sections().insurancePolicyId, "P1");

    // A customer changed through the section's search drops the choice, not the cover.
    chooseCustomer();
    insurance.setCoverageText("30");
    searchPicks = "c3";
    await(insurance.selectInsuranceCustomer());
    EXPECT_EQ(model.sections().insurancePolicyId, std::nullopt);
    EXPECT_EQ(model.sections().memberReference, "");
    EXPECT_EQ(model.sections().coverageAmountText, "30");

    insurance.choosePolicy(kInsuranceManualPolicyValue);
    EXPECT_EQ(model.sections().insurancePolicyId, std::nullopt);
}

TEST_F(CheckoutInsuranceTest, StaffWithoutCustomerWritePassTheStepUpAndSaveUnderItsToken)
{
    chooseCustomer();
    auth->set(signedIn({u"customers:read"_s}));
    CheckoutInsurance insurance(container, model, ui());
    insurance.setEnabled(true);
    waitForLists(insurance);
    const CustomerModel customer = *container.read(cartProvider).customer();
    policyAnswer = Json{{"payer_id", 8}, {"member_reference", "N-1"}};

    // A cancelled approval saves nothing and says nothing.
    await(insurance.saveCustomerPolicy(customer, std::nullopt, insurance.payers()));
    EXPECT_EQ(stepUps, 1);
    EXPECT_EQ(backend.count("POST", kInsuranceTestPolicies), 0);
    EXPECT_TRUE(notices.isEmpty());

    stepUpAnswer = u"elevated-7"_s;
    backend.onJson("POST", kInsuranceTestPolicies,
                   {{"data",
                     {{"policy",
                       {{"id", "P2"},
                        {"payer_id", 8},
                        {"payer_name", "Allied"},
                        {"member_reference", "N-1"}}}}}});
    await(insurance.saveCustomerPolicy(customer, std::nullopt, insurance.payers()));
    const RecordedRequest sent = lastRequest("POST", kInsuranceTestPolicies);
    EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer elevated-7"));
    EXPECT_EQ(sent.json(), *policyAnswer);
    EXPECT_EQ(model.sections().insurancePolicyId, "P2");
    EXPECT_EQ(model.sections().insurancePayerId, "8");
    EXPECT_EQ(model.sections().memberReference, "N-1");
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", kInsuranceTestPolicies) == 2; }));

    // Allowed staff save without approval; an answer without the policy is a failure.
    auth->set(signedIn({u"customers:write"_s}));
    backend.onJson("PUT", u"/api/v1/customers/c1/insurance-policies/P1"_s,
                   {{"data", {{"policy", Json::object()}}}});
    await(insurance.saveCustomerPolicy(
        customer, CustomerInsurancePolicyRecord::fromJson(kInsuranceTestPolicy),
        insurance.payers()));
    EXPECT_EQ(stepUps, 2);
    EXPECT_TRUE(lastRequest("PUT", u"/api/v1/customers/c1/insurance-policies/P1"_s)
                    .header("Authorization")
                    .isEmpty());
    EXPECT_EQ(notices.value(0),
              "Could not save customer policy: The saved policy was not returned by the server.");
    EXPECT_EQ(model.sections().insurancePolicyId, "P2");

    // Saved inactive: the choice and both texts go.
    backend.onJson("PUT", u"/api/v1/customers/c1/insurance-policies/P1"_s,
                   {{"data", {{"policy", {{"id", "P1"}, {"is_active", false}}}}}});
    await(insurance.saveCustomerPolicy(
        customer, CustomerInsurancePolicyRecord::fromJson(kInsuranceTestPolicy),
        insurance.payers()));
    EXPECT_EQ(model.sections().insurancePolicyId, std::nullopt);
    EXPECT_EQ(model.sections().payerName, "");

    await(insurance.saveCustomerPolicy(customer, std::nullopt, {}));
    EXPECT_EQ(notices.last(), "Add an insurance payer in Settings first.");
}

} // namespace
} // namespace kelvra::test
