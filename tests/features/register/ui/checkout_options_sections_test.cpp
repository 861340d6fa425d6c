// The loyalty and insurance sections offscreen over the loopback fake: points redeemed from
// the section, a reward out of reach in the picker, the cancel on leaving, and an insurance
// policy saved with a manager's approval.

#include "features/register/ui/checkout_insurance_section.h"
#include "features/register/ui/checkout_loyalty_section.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/auth_api.h"
#include "data/api/endpoints/loyalty_api.h"
#include "data/repositories/insurance_repository.h"
#include "data/repositories/loyalty_repository.h"
#include "features/auth/state/step_up_provider.h"
#include "features/auth/ui/step_up_dialog.h"
#include "features/customers/ui/customer_insurance_policy_dialog.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "services/connectivity_service.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

template<typename T> T *checkoutOptionsDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class CheckoutOptionsSectionsTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        container.overrideProvider(isOnlineProvider, [](Ref &) { return true; });
        container.overrideProvider(loyaltyRepositoryProvider, [this](Ref &) {
            return std::make_shared<LoyaltyRepository>(std::make_shared<LoyaltyApi>(client));
        });
        container.overrideProvider(insuranceRepositoryProvider, [this](Ref &) {
            return std::make_shared<InsuranceRepository>(
                client, std::make_shared<AdminSettingsApi>(client));
        });
        container.overrideProvider(stepUpApproverProvider, [this](Ref &) {
            return std::make_shared<StepUpApprover>(std::make_shared<AuthApi>(client), clock);
        });
        cart()->setCustomer(CustomerModel::fromJson(
            Json{{"id", "c1"}, {"first_name", "Aminath"}, {"last_name", "<b>Rasheed</b>"}}));
        layout = new QVBoxLayout(&window);
    }
    void signIn(QStringList permissions)
    {
        auth->set(
            AuthState(AuthState::Fields{.selectedStore = StoreModel(StoreModel::Fields{
                                            .id = "3", .name = "Harbour Shop", .currency = "MVR"}),
                                        .permissions = std::move(permissions)}));
    }
    RecordedRequest last(const QByteArray &method, const QString &path) const
    {
        RecordedRequest found;
        for (const RecordedRequest &request : backend.requests())
            if (request.method == method && request.path == path)
                found = request;
        return found;
    }

    CheckoutModel model;
    QVBoxLayout *layout = nullptr;
};

TEST_F(CheckoutOptionsSectionsTest, LoyaltyPointsFromTheSectionAndTheCancelOnLeaving)
{
    signIn({u"loyalty:redeem"_s});
    model.setCheckoutTotalCents(1800);
    backend.onJson(
        "GET", u"/api/v1/loyalty/settings"_s,
        {{"data", {{"redeem_currency_per_point", 0.01}, {"redemption_mode", "points_currency"}}}});
    backend.onJson("GET", u"/api/v1/loyalty/accounts/c1"_s,
                   {{"data", {{"available_points", 2500}}}});
    backend.onJson("POST", u"/api/v1/loyalty/points/redeem"_s,
                   {{"data", {{"id", "R1"}, {"points", 1800}, {"amount", 18}}}});
    backend.onJson("POST", u"/api/v1/loyalty/redemptions/R1/cancel"_s, {{"data", {{"id", "R1"}}}});
    std::optional<QString> rewardName = u"none yet"_s;
    auto *section = new CheckoutLoyaltySection(
        container, model,
        {.selectCustomer = {}, .rewardNameChanged = [&](auto name) { rewardName = name; }},
        &window);
    layout->addWidget(section);
    layout->addStretch(1);
    drainEvents();
    EXPECT_EQ(section->headerButton()->text(), "Apply");
    EXPECT_TRUE(section->headerButton()->isEnabled());
    EXPECT_FALSE(section->hintLabel()->isVisible());

    section->headerButton()->click();
    LoyaltyPointsDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = checkoutOptionsDialog<LoyaltyPointsDialog>()); }));
    EXPECT_EQ(dialog->pointsField()->text(), "1800");
    EXPECT_EQ(dialog->lines().value(2)->text(), "Usable now: MVR 18.00 (1800 points)");
    dialog->pointsField()->setText("2000");
    EXPECT_EQ(dialog->previewLabel()->text(),
              "2000 points = MVR 18.00 (limited by available points or eligible amount)");
    dialog->applyButton()->click();

    ASSERT_TRUE(waitUntil([&] { return section->appliedBox()->isVisible(); }));
    const Json body = last("POST", u"/api/v1/loyalty/points/redeem"_s).json();
    EXPECT_EQ(json::member(body, "customer_id"), Json("c1"));
    EXPECT_EQ(json::member(body, "points"), Json(1800));
    EXPECT_DOUBLE_EQ(json::member(body, "eligible_amount").get<double>(), 18.0);
    EXPECT_EQ(section->rewardNameLabel()->text(), "Reserved reward");
    EXPECT_EQ(section->amountLabel()->text(), "-MVR 18.00 (1800 points)");
    EXPECT_EQ(rewardName, std::nullopt);
    saveSnapshot(&window, u"payment_loyalty"_s);

    section->cancelPendingRedemption();
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("POST", u"/api/v1/loyalty/redemptions/R1/cancel"_s) == 1; }));
}

TEST_F(CheckoutOptionsSectionsTest, ARewardOutOfReachSaysHowManyPointsAreMissing)
{
    signIn({u"loyalty:write"_s});
    model.setCheckoutTotalCents(4000);
    backend.onJson("GET", u"/api/v1/loyalty/settings"_s, {{"data", Json::object()}});
    backend.onJson("GET", u"/api/v1/loyalty/accounts/c1"_s,
                   {{"data", {{"available_points", 750}}}});
    backend.onJson(
        "GET", u"/api/v1/loyalty/rewards"_s,
        {{"data",
          Json::array(
              {{{"id", "W1"}, {"name", "<i>Big</i> hamper"}, {"points_cost", 1000}, {"value", 25}},
               {{"id", "W2"},
                {"name", "Coffee"},
                {"type", "percentage"},
                {"points_cost", 500},
                {"value", 10}}})}});
    auto *section = new CheckoutLoyaltySection(container, model, {}, &window);
    layout->addWidget(section);
    section->headerButton()->click();
    LoyaltyRewardPickerSheet *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = checkoutOptionsDialog<LoyaltyRewardPickerSheet>();
        return sheet && sheet->rewardRows().size() == 2;
    }));
    EXPECT_EQ(sheet->pointsLabel()->text(), "750 points available");
    QPushButton *outOfReach = sheet->rewardRows().first();
    EXPECT_FALSE(outOfReach->isEnabled());
    auto *reason = outOfReach->findChild<QLabel *>(u"loyaltyIneligibleReason"_s);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->text(), "250 more points needed");
    EXPECT_EQ(outOfReach->findChildren<QLabel *>().first()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(sheet->rewardRows().last()->isEnabled());
    sheet->setAnimated(false);
    QTest::qWait(400);
    saveSnapshot(sheet, u"payment_loyalty_rewards"_s);
    sheet->reject();
    drainEvents();
    EXPECT_EQ(backend.count("POST", u"/api/v1/loyalty/rewards/W1/redeem"_s), 0);
}

TEST_F(CheckoutOptionsSectionsTest, InsuranceMessagesAndAPolicySavedUnderTheStepUpToken)
{
    signIn({u"customers:read"_s});
    model.setCheckoutTotalCents(10000);
    backend.onJson("GET", u"/api/v1/settings/pos"_s, {{"data", {{"insurance_enabled", true}}}});
    backend.onJson("GET", u"/api/v1/insurance/payers"_s,
                   {{"data", {{"payers", Json::array({{{"id", 7}, {"name", "Aasandha"}}})}}}});
    backend.onJson("GET", u"/api/v1/customers/c1/insurance-policies"_s,
                   {{"data", {{"policies", Json::array()}}}});
    backend.onJson("POST", u"/api/v1/auth/pos/step-up"_s,
                   {{"data", {{"token", "elevated-7"}, {"expires_at", "2026-12-15T09:05:00"}}}});
    backend.onJson("POST", u"/api/v1/customers/c1/insurance-policies"_s,
                   {{"data",
                     {{"policy",
                       {{"id", "P2"},
                        {"payer_id", 7},
                        {"payer_name", "Aasandha"},
                        {"member_reference", "M-77"}}}}}});
    auto *section = new CheckoutInsuranceSection(container, model, {}, &window);
    layout->addWidget(section);
    layout->addStretch(1);
    ASSERT_TRUE(waitUntil([&] { return section->isVisible(); }));
    EXPECT_FALSE(section->coverageField()->isVisible());

    section->switchField()->click();
    ASSERT_TRUE(waitUntil([&] { return section->payerField()->count() == 2; }));
    EXPECT_EQ(section->coverageField()->text(), "100.00");
    EXPECT_EQ(section->customerNameLabel()->text(), "Aminath <b>Rasheed</b>");
    EXPECT_EQ(section->customerNameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(section->messageLabel()->text(), "Enter the customer member reference.");
    QTest::keyClicks(section->memberReferenceField(), "M-1");
    EXPECT_EQ(section->messageLabel()->text(), "Choose a payer or enter an Other payer name.");
    // An Other payer is typed with its words capitalised.
    QTest::keyClicks(section->otherPayerField(), "walk-in mutual");
    EXPECT_EQ(model.sections().payerName, "Walk-in Mutual");
    EXPECT_FALSE(section->messageLabel()->text().startsWith("Choose a payer"));
    section->payerField()->setCurrentIndex(0);
    Q_EMIT section->payerField()->activated(0);
    EXPECT_EQ(model.sections().payerName, "Aasandha");
    section->coverageField()->setText("100.01");
    EXPECT_EQ(section->messageLabel()->text(), "Enter coverage no greater than the order total.");
    saveSnapshot(&window, u"payment_insurance"_s);
    section->coverageField()->setText("60");
    EXPECT_FALSE(section->messageLabel()->isVisible());
    EXPECT_EQ(section->balanceLabel()->text(),
              "Customer balance after coverage and credits: MVR 40.00");

    // Add a policy: the dialog, then the approval, then the save under its token.
    EXPECT_EQ(section->policyButton()->toolTip(), "Add customer policy");
    section->policyButton()->click();
    CustomerInsurancePolicyDialog *editor = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (editor = checkoutOptionsDialog<CustomerInsurancePolicyDialog>()); }));
    QTest::keyClicks(editor->memberReferenceField(), "M-77");
    editor->saveButton()->click();
    StepUpDialog *approval = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (approval = checkoutOptionsDialog<StepUpDialog>()); }));
    EXPECT_EQ(approval->windowTitle(), "Customer policy confirmation");
    QTest::keyClicks(approval->pinField(), "1234");
    QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("POST", u"/api/v1/customers/c1/insurance-policies"_s) == 1; }));
    const RecordedRequest saved = last("POST", u"/api/v1/customers/c1/insurance-policies"_s);
    EXPECT_EQ(saved.header("Authorization"), QByteArray("Bearer elevated-7"));
    EXPECT_EQ(json::member(saved.json(), "member_reference"), Json("M-77"));
    EXPECT_EQ(json::member(saved.json(), "payer_id"), Json("7"));
    ASSERT_TRUE(waitUntil([&] { return model.sections().insurancePolicyId == u"P2"_s; }));
    EXPECT_EQ(model.sections().memberReference, "M-77");
}

} // namespace
