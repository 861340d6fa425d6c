// The checkout's option sections without widgets: the tip in cents, the gift card and store
// credit answers and limits, and customer credit over loopback (who may record a repayment,
// the one retry with the same key, the summary loaded into the model).

#include "features/register/state/checkout_credit.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/checkout_tender_credits.h"
#include "features/register/state/checkout_tip.h"

#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/customer_repository_provider.h"
#include "support/customer_repository_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

TEST(CheckoutTip, PresetsAreTakenOfTheSubtotalAndStoredInCents)
{
    struct Case {
        double subtotal;
        int percentage;
        const char *label;
        const char *amount;
    };
    for (const Case &c :
         {Case{80, 15, "15% tip", "+MVR 12.00"}, Case{33.33, 18, "18% tip", "+MVR 6.00"},
          Case{100, 10, "10% tip", "+MVR 10.00"}}) {
        CheckoutModel model;
        model.setCheckoutTotalCents(toCents(c.subtotal));
        applyCheckoutTipPercentage(model, c.subtotal, c.percentage);
        EXPECT_EQ(checkoutTipSummaryLabel(model), QString::fromLatin1(c.label));
        EXPECT_EQ(checkoutTipAmountText(model, QStringLiteral("MVR")),
                  QString::fromLatin1(c.amount));
        EXPECT_TRUE(checkoutTipPresetSelected(model, c.percentage));
        EXPECT_FALSE(checkoutTipCustomSelected(model));
        // The tip stays out of the amount field.
        EXPECT_EQ(model.amountText(), formatAmount(c.subtotal));
    }
}

TEST(CheckoutTip, ARoundedPresetLetsACardLegOfTheRemainderComplete)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(3333);
    applyCheckoutTipPercentage(model, 33.33, 18);
    EXPECT_EQ(model.orderTotalWithTipCents(), 3933);
    model.setSplitMode(true);
    model.selectMethod(SplitPaymentMethod::card);
    model.setAmountText(formatAmount(model.remainingAmount()));
    EXPECT_EQ(model.amountText(), QStringLiteral("39.33"));
    ASSERT_TRUE(model.canAddPayment());
    model.addPayment();
    EXPECT_EQ(model.remainingCents(), 0);
    EXPECT_TRUE(model.canComplete());
}

TEST(CheckoutTip, ATypedTipReplacesOnlyWhenAboveZero)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(8000);
    applyCheckoutTipPercentage(model, 80, 15);
    EXPECT_EQ(checkoutCustomTipPrefill(model), QStringLiteral("12.00"));
    // Typed to the cent: a third decimal is no tip, never one rounded up.
    for (const char *typed : {"0", "-3", "abc", "", "0.001", "12.345", "1e1"}) {
        EXPECT_FALSE(
            applyCheckoutCustomTip(model, parseCheckoutCustomTip(QString::fromLatin1(typed))))
            << typed;
        EXPECT_EQ(model.tipPercentage(), 15) << typed;
        EXPECT_EQ(model.tipCents(), 1200) << typed;
    }
    EXPECT_TRUE(applyCheckoutCustomTip(model, parseCheckoutCustomTip(QStringLiteral(" 12.00 "))));
    EXPECT_TRUE(checkoutTipCustomSelected(model));
    EXPECT_FALSE(checkoutTipPresetSelected(model, 15));
    EXPECT_EQ(checkoutTipSummaryLabel(model), QStringLiteral("Custom tip"));
    clearCheckoutTip(model);
    EXPECT_FALSE(checkoutHasTip(model));
    EXPECT_FALSE(checkoutTipCustomSelected(model));
    EXPECT_EQ(checkoutCustomTipPrefill(model), QString());
}

TEST(CheckoutTenderCredits, LimitsLeaveOutTheTipForGiftCardsAndIncludeTheAppliedStoreCredit)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(5000);
    model.setTip(5, std::nullopt);
    EXPECT_EQ(checkoutGiftCardLimit(model), 50.0);
    applyCheckoutGiftCardAnswer(
        model,
        GiftCardDialogResult::applied(
            {.code = "GC-1", .balance = Money::fromReal(80), .amount = Money::fromReal(50)}));
    EXPECT_EQ(checkoutStoreCreditLimit(model), 5.0);

    CheckoutModel other;
    other.setCheckoutTotalCents(10000);
    applyCheckoutStoreCreditAnswer(
        other, StoreCreditDialogResult::applied({.customerId = "c1",
                                                 .customerLabel = "Ann",
                                                 .balance = Money::fromReal(40),
                                                 .amount = Money::fromReal(30)}));
    EXPECT_EQ(checkoutStoreCreditLimit(other), 70.0);
    EXPECT_EQ(other.amountText(), QStringLiteral("70.00"));
}

TEST(CheckoutTenderCredits, CancelKeepsTheTenderAndRemoveDropsItAndRefills)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    const AppliedGiftCard card{
        .code = "GC-1", .balance = Money::fromReal(80), .amount = Money::fromReal(40)};
    EXPECT_TRUE(applyCheckoutGiftCardAnswer(model, GiftCardDialogResult::applied(card)));
    EXPECT_EQ(model.amountText(), QStringLiteral("60.00"));
    EXPECT_EQ(model.splitPaymentState().giftCardCode(), QStringLiteral("GC-1"));
    model.setAmountText(QStringLiteral("25"));

    EXPECT_FALSE(applyCheckoutGiftCardAnswer(model, GiftCardDialogResult::cancelled()));
    EXPECT_EQ(model.appliedGiftCard(), card);
    EXPECT_EQ(model.amountText(), QStringLiteral("25"));

    EXPECT_TRUE(applyCheckoutGiftCardAnswer(model, GiftCardDialogResult::removed()));
    EXPECT_FALSE(model.appliedGiftCard());
    EXPECT_EQ(model.splitPaymentState().giftCardAmount(), Money::fromReal(0.0));
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));

    const AppliedStoreCredit credit{
        .customerId = "c1", .customerLabel = "Ann", .amount = Money::fromReal(30)};
    applyCheckoutStoreCreditAnswer(model, StoreCreditDialogResult::applied(credit));
    EXPECT_FALSE(applyCheckoutStoreCreditAnswer(model, StoreCreditDialogResult::cancelled()));
    EXPECT_EQ(model.appliedStoreCredit(), credit);
    EXPECT_TRUE(applyCheckoutStoreCreditAnswer(model, StoreCreditDialogResult::removed()));
    EXPECT_FALSE(model.appliedStoreCredit());
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
}

TEST(CheckoutCredit, TheRepaymentAmountMustBeANumberAboveZero)
{
    for (const char *typed : {"", "0", "-5", "abc", "1,000", "inf", "12.345", "0.001"})
        EXPECT_FALSE(checkCreditRepaymentForm(QString::fromLatin1(typed), "cash", "", "")) << typed;
    const std::optional<CreditRepaymentFormData> form =
        checkCreditRepaymentForm(QStringLiteral(" 25.5 "), "card", "  R-1 ", "   ");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->amount, 25.5);
    EXPECT_EQ(form->paymentMethod, "card");
    EXPECT_EQ(form->reference, "R-1");
    EXPECT_EQ(form->note, "");
}

TEST(CheckoutCredit, OnlyAdministratorsAndCustomersWriteMayRecordARepayment)
{
    const auto staff = [](const char *role, QStringList permissions) {
        return AuthState(AuthState::Fields{
            .staff = StaffModel(StaffModel::Fields{.id = "7", .name = "Sam", .role = role}),
            .permissions = std::move(permissions)});
    };
    EXPECT_FALSE(mayRecordCreditRepayment(staff("cashier", {"customers:read", "customers"})));
    EXPECT_FALSE(mayRecordCreditRepayment(staff("cashier", {"Customers:write"})));
    EXPECT_TRUE(mayRecordCreditRepayment(staff("cashier", {"customers:write"})));
    EXPECT_TRUE(mayRecordCreditRepayment(staff("admin", {})));
}

namespace {

class CheckoutCreditActionsTest : public CustomerRepositoryFixture {
protected:
    CheckoutCreditActionsTest()
    {
        auto shared = database;
        container.overrideProvider(databaseProvider, [shared](Ref &) { return shared; });
        container.overrideProvider(customerRepositoryProvider,
                                   [this](Ref &) { return repository; });
        auth = overrideAuth(container, cashier({"customers:write"}));
        await(container.notifier(cartProvider)->hydrated());
        container.notifier(cartProvider)
            ->setCustomer(CustomerModel({.id = "1001", .firstName = "Ann"}));
        model.setCheckoutTotalCents(5000);
    }
    static AuthState cashier(QStringList permissions)
    {
        return AuthState(AuthState::Fields{
            .staff = StaffModel(StaffModel::Fields{.id = "7", .name = "Sam", .role = "cashier"}),
            .permissions = std::move(permissions)});
    }
    void answerSummary(double used)
    {
        backend.onJson("GET", "/api/v1/customers/1001/credit",
                       Json{{"data",
                             {{"credit_limit", 500},
                              {"credit_used", used},
                              {"available_credit", 500 - used}}}});
    }

    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    CheckoutModel model;
    CheckoutCreditActions actions{container, model};
};

} // namespace

TEST_F(CheckoutCreditActionsTest, TheSummaryLoadsIntoTheModelAndAFailureShowsItsSentence)
{
    answerSummary(120);
    await(actions.refreshSummary());
    ASSERT_TRUE(model.sections().creditSummary);
    EXPECT_EQ(model.sections().creditSummary->creditUsed(), 120.0);
    EXPECT_FALSE(model.sections().isLoadingCreditSummary);
    EXPECT_TRUE(actions.canRecordRepayment());

    auth->set(cashier({"customers:read"}));
    EXPECT_FALSE(actions.canRecordRepayment());

    backend.onJson("GET", "/api/v1/customers/1001/credit", Json{{"message", "Down"}}, 500);
    await(actions.refreshSummary());
    ASSERT_TRUE(model.sections().creditSummaryError);
    EXPECT_TRUE(model.sections().creditSummaryError->startsWith(
        "Failed to fetch customer credit summary: "));
    EXPECT_FALSE(model.sections().creditSummaryError->startsWith("Exception"));
    EXPECT_TRUE(model.sections().creditSummary) << "kept behind the error";

    online = false;
    await(actions.refreshSummary());
    EXPECT_EQ(model.sections().creditSummaryError,
              QStringLiteral("Credit summary is only available while online"));
}

TEST_F(CheckoutCreditActionsTest, AnAnswerForAnEarlierCustomerIsDropped)
{
    answerSummary(120);
    auto loading = actions.refreshSummary();
    container.notifier(cartProvider)->setCustomer(CustomerModel({.id = "2002", .firstName = "Bo"}));
    model.followCartCustomer(QStringLiteral("2002"));
    await(std::move(loading));
    EXPECT_FALSE(model.sections().creditSummary);
    EXPECT_FALSE(model.sections().isLoadingCreditSummary);
}

TEST_F(CheckoutCreditActionsTest, ARepaymentAnswered503IsSentOnceMoreWithTheSameKey)
{
    backend.onSequence("POST", "/api/v1/customers/1001/credit-repayments",
                       {FakeResponse::json(503, Json{{"message", "Busy"}}),
                        FakeResponse::json(201, Json{{"data", {{"id", "r1"}, {"amount", 20}}}})});
    const CreditRepaymentOutcome outcome =
        await(actions.recordRepayment(*checkCreditRepaymentForm("20", "cash", "", "")));
    EXPECT_EQ(outcome.status, CreditRepaymentStatus::recorded);
    const QList<RecordedRequest> sent =
        backend.requests("POST", "/api/v1/customers/1001/credit-repayments");
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].header("idempotency-key").isEmpty());
    EXPECT_EQ(sent[0].header("idempotency-key"), sent[1].header("idempotency-key"));
    EXPECT_EQ(sent[0].body, sent[1].body);
    const Json body = json::parse(sent[0].body);
    EXPECT_FALSE(body.contains("reference"));
    EXPECT_FALSE(body.contains("note"));
    EXPECT_FALSE(body.contains("order_id"));
}

TEST_F(CheckoutCreditActionsTest, WithoutTheRightNothingIsSentAndARefusalReadsTheServer)
{
    auth->set(cashier({}));
    EXPECT_EQ(
        await(actions.recordRepayment(*checkCreditRepaymentForm("20", "cash", "", ""))).status,
        CreditRepaymentStatus::refused);
    EXPECT_EQ(backend.count("POST", "/api/v1/customers/1001/credit-repayments"), 0);

    auth->set(cashier({"customers:write"}));
    backend.onJson("POST", "/api/v1/customers/1001/credit-repayments",
                   Json{{"message", "Amount exceeds balance"}}, 422);
    const CreditRepaymentOutcome outcome =
        await(actions.recordRepayment(*checkCreditRepaymentForm("20", "cash", "", "")));
    EXPECT_EQ(outcome.status, CreditRepaymentStatus::failed);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Failed to record credit repayment: Amount exceeds balance"));
    EXPECT_EQ(backend.count("POST", "/api/v1/customers/1001/credit-repayments"), 1);
}
