// The checkout model without widgets: the amount rules in cents, what a completed sale records,
// the legs, the automatic amount, the keys and the figures on the customer display.

#include "features/register/state/checkout_model.h"

#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "services/multi_window/multi_window_service.h"
#include "support/async_test.h"
#include "support/fake_multi_window_service.h"
#include "support/json_fields.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct CheckoutModelLeg {
    SplitPaymentMethod method;
    const char *amount;
};

// Legs go in the way the cashier adds them, so a refused leg fails the case.
void checkoutModelAddLegs(CheckoutModel &model, const QList<CheckoutModelLeg> &legs)
{
    if (legs.isEmpty())
        return;
    model.setSplitMode(true);
    for (const CheckoutModelLeg &leg : legs) {
        model.selectMethod(leg.method);
        model.setAmountText(QString::fromLatin1(leg.amount));
        ASSERT_TRUE(model.canAddPayment()) << leg.amount;
        model.addPayment();
    }
}

struct CheckoutModelAmountCase {
    const char *name;
    qint64 totalCents;
    double tip = 0;
    double giftCard = 0;
    double storeCredit = 0;
    double loyalty = 0;
    const char *cover = nullptr; // insurance on with this cover
    bool customer = false;
    QList<CheckoutModelLeg> legs = {};
    SplitPaymentMethod method = SplitPaymentMethod::cash;
    const char *entered = "";
    bool processing = false;
    // Expected, in cents.
    qint64 due;
    qint64 remaining;
    qint64 change;
    qint64 enteredCents;
    qint64 simpleChange;
    bool canCompleteSimple;
    bool canComplete;
    bool canAdd;
};

class CheckoutModelAmounts : public ::testing::TestWithParam<CheckoutModelAmountCase> {};

TEST_P(CheckoutModelAmounts, FollowTheRules)
{
    const CheckoutModelAmountCase &c = GetParam();
    CheckoutModel model;
    model.setCheckoutTotalCents(c.totalCents);
    model.followCartCustomer(c.customer ? std::optional<QString>(QStringLiteral("c-1"))
                                        : std::nullopt);
    if (c.tip != 0)
        model.setTip(c.tip, std::nullopt);
    if (c.giftCard > 0)
        model.setAppliedGiftCard(AppliedGiftCard{.code = QStringLiteral("GC-12345"),
                                                 .balance = Money::fromReal(500),
                                                 .amount = Money::fromReal(c.giftCard)});
    if (c.storeCredit > 0)
        model.setAppliedStoreCredit(AppliedStoreCredit{.customerId = QStringLiteral("c-1"),
                                                       .balance = Money::fromReal(500),
                                                       .amount = Money::fromReal(c.storeCredit)});
    if (c.loyalty > 0)
        model.setLoyaltyRedemption(LoyaltyRedemption{
            .id = QStringLiteral("r-1"), .points = 100, .amountCents = toCents(c.loyalty)});
    if (c.cover)
        model.updateSections([&](CheckoutModel::Sections &s) {
            s.insuranceEnabled = true;
            s.coverageAmountText = QString::fromLatin1(c.cover);
        });
    checkoutModelAddLegs(model, c.legs);
    model.selectMethod(c.method);
    model.setAmountText(QString::fromLatin1(c.entered));
    model.setProcessing(c.processing);

    EXPECT_EQ(model.amountDueAfterCreditsCents(), c.due);
    EXPECT_EQ(model.remainingCents(), c.remaining);
    EXPECT_EQ(model.changeCents(), c.change);
    EXPECT_EQ(model.enteredCents(), c.enteredCents);
    EXPECT_EQ(model.simplePaymentChangeCents(), c.simpleChange);
    EXPECT_EQ(model.canCompleteSimple(), c.canCompleteSimple);
    EXPECT_EQ(model.canComplete(), c.canComplete);
    EXPECT_EQ(model.canAddPayment(), c.canAdd);
}

using CheckoutModelMethod = SplitPaymentMethod;

INSTANTIATE_TEST_SUITE_P(
    Table, CheckoutModelAmounts,
    ::testing::Values(
        // Total 100, tip 5, gift card 30, loyalty 10: 65 due; after cash 50, 15 remain.
        CheckoutModelAmountCase{.name = "CardAboveRemainingRefused",
                                .totalCents = 10000,
                                .tip = 5,
                                .giftCard = 30,
                                .loyalty = 10,
                                .legs = {{CheckoutModelMethod::cash, "50"}},
                                .method = CheckoutModelMethod::card,
                                .entered = "20",
                                .due = 6500,
                                .remaining = 1500,
                                .change = 0,
                                .enteredCents = 2000,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{
            .name = "CashAboveRemainingIsChange",
            .totalCents = 10000,
            .tip = 5,
            .giftCard = 30,
            .loyalty = 10,
            .legs = {{CheckoutModelMethod::cash, "50"}, {CheckoutModelMethod::cash, "20"}},
            .entered = "0.00",
            .due = 6500,
            .remaining = 0,
            .change = 500,
            .enteredCents = 0,
            .simpleChange = 0,
            .canCompleteSimple = false,
            .canComplete = true,
            .canAdd = false},
        // Typed to the cent: a third decimal is no amount, never one rounded to a cent.
        CheckoutModelAmountCase{.name = "AThirdDecimalIsNoAmount",
                                .totalCents = 5000,
                                .entered = "50.005",
                                .due = 5000,
                                .remaining = 5000,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CreditsAboveTotal",
                                .totalCents = 5000,
                                .giftCard = 40,
                                .storeCredit = 30,
                                .loyalty = 20,
                                .entered = "",
                                .due = 0,
                                .remaining = 0,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = true,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CoverAndCreditsPayAll",
                                .totalCents = 5000,
                                .giftCard = 40,
                                .cover = "20",
                                .entered = "",
                                .due = 0,
                                .remaining = 0,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = true,
                                .canComplete = true,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CoverPaysAllButNotOnCredit",
                                .totalCents = 5000,
                                .cover = "60",
                                .customer = true,
                                .method = CheckoutModelMethod::credit,
                                .entered = "",
                                .due = 0,
                                .remaining = 0,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = true,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "LettersReadAsZero",
                                .totalCents = 10000,
                                .entered = "abc",
                                .due = 10000,
                                .remaining = 10000,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "GroupingNotAccepted",
                                .totalCents = 10000,
                                .entered = "1,000",
                                .due = 10000,
                                .remaining = 10000,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "BlanksAroundAccepted",
                                .totalCents = 1250,
                                .entered = " 12.5 ",
                                .due = 1250,
                                .remaining = 1250,
                                .change = 0,
                                .enteredCents = 1250,
                                .simpleChange = 0,
                                .canCompleteSimple = true,
                                .canComplete = false,
                                .canAdd = true},
        CheckoutModelAmountCase{.name = "NegativeAddsNothing",
                                .totalCents = 1000,
                                .entered = "-5",
                                .due = 1000,
                                .remaining = 1000,
                                .change = 0,
                                .enteredCents = -500,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CardOneCentShort",
                                .totalCents = 10000,
                                .method = CheckoutModelMethod::card,
                                .entered = "99.99",
                                .due = 10000,
                                .remaining = 10000,
                                .change = 0,
                                .enteredCents = 9999,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = true},
        CheckoutModelAmountCase{.name = "CardAboveDueNoChange",
                                .totalCents = 10000,
                                .method = CheckoutModelMethod::card,
                                .entered = "120",
                                .due = 10000,
                                .remaining = 10000,
                                .change = 0,
                                .enteredCents = 12000,
                                .simpleChange = 0,
                                .canCompleteSimple = true,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CashTenderedAboveDue",
                                .totalCents = 4250,
                                .entered = "50",
                                .due = 4250,
                                .remaining = 4250,
                                .change = 0,
                                .enteredCents = 5000,
                                .simpleChange = 750,
                                .canCompleteSimple = true,
                                .canComplete = false,
                                .canAdd = true},
        CheckoutModelAmountCase{.name = "CreditWithoutCustomer",
                                .totalCents = 4250,
                                .method = CheckoutModelMethod::credit,
                                .entered = "42.50",
                                .due = 4250,
                                .remaining = 4250,
                                .change = 0,
                                .enteredCents = 4250,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CreditWithCustomer",
                                .totalCents = 4250,
                                .customer = true,
                                .method = CheckoutModelMethod::credit,
                                .entered = "",
                                .due = 4250,
                                .remaining = 4250,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = true,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "CreditWithNothingDue",
                                .totalCents = 4250,
                                .giftCard = 50,
                                .customer = true,
                                .method = CheckoutModelMethod::credit,
                                .entered = "",
                                .due = 0,
                                .remaining = 0,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = true,
                                .canAdd = false},
        // An 18 % tip of 5.9994 counts as the 6.00 shown: a final card leg of the
        // remaining 19.33 is accepted and settles the sale with nothing left due.
        CheckoutModelAmountCase{
            .name = "TipInCentsFinalCardLeg",
            .totalCents = 3333,
            .tip = 5.9994,
            .legs = {{CheckoutModelMethod::card, "20"}, {CheckoutModelMethod::card, "19.33"}},
            .method = CheckoutModelMethod::card,
            .entered = "0.00",
            .due = 3933,
            .remaining = 0,
            .change = 0,
            .enteredCents = 0,
            .simpleChange = 0,
            .canCompleteSimple = false,
            .canComplete = true,
            .canAdd = false},
        CheckoutModelAmountCase{.name = "ProcessingBlocksEverything",
                                .totalCents = 1000,
                                .entered = "10",
                                .processing = true,
                                .due = 1000,
                                .remaining = 1000,
                                .change = 0,
                                .enteredCents = 1000,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false},
        CheckoutModelAmountCase{.name = "NothingHeldCannotComplete",
                                .totalCents = 0,
                                .entered = "",
                                .due = 0,
                                .remaining = 0,
                                .change = 0,
                                .enteredCents = 0,
                                .simpleChange = 0,
                                .canCompleteSimple = false,
                                .canComplete = false,
                                .canAdd = false}),
    [](const ::testing::TestParamInfo<CheckoutModelAmountCase> &info) {
        return std::string(info.param.name);
    });

TEST(CheckoutModelAmountRules, InsuranceRefusalBlocksCompletion)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(5000);
    model.setInsuranceValidation([] { return std::optional<QString>(QStringLiteral("Payer")); });
    EXPECT_TRUE(model.canCompleteSimple()); // insurance off: its check says nothing
    model.updateSections([](CheckoutModel::Sections &s) {
        s.insuranceEnabled = true;
        s.coverageAmountText = QStringLiteral("10");
    });
    EXPECT_EQ(model.insuranceValidationMessage(), QStringLiteral("Payer"));
    EXPECT_FALSE(model.canCompleteSimple());
    EXPECT_FALSE(model.canComplete());
}

TEST(CheckoutModelSettlement, OneTenderCashKeepsChangeAndCardIsCapped)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(4250);
    model.setAmountText(QStringLiteral("50"));
    const CheckoutSettlement cash = model.simpleSettlement();
    ASSERT_EQ(cash.legs.size(), 1);
    EXPECT_EQ(cash.legs[0], SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(42.50)));
    EXPECT_EQ(cash.amountPaidCents, 5000);
    EXPECT_EQ(cash.changeCents, 750);

    model.setCheckoutTotalCents(10000);
    model.selectMethod(SplitPaymentMethod::card);
    model.setAmountText(QStringLiteral("120"));
    model.setReferenceText(QStringLiteral("AUTH-9"));
    const CheckoutSettlement card = model.simpleSettlement();
    ASSERT_EQ(card.legs.size(), 1);
    EXPECT_EQ(card.legs[0], SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(100.0),
                                              QStringLiteral("AUTH-9")));
    EXPECT_EQ(card.amountPaidCents, 10000);
    EXPECT_EQ(card.changeCents, 0);
}

TEST(CheckoutModelSettlement, NothingDueRecordsNoLeg)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(3000);
    model.setAppliedGiftCard(
        AppliedGiftCard{.code = QStringLiteral("ABCD"), .amount = Money::fromReal(30)});
    EXPECT_EQ(model.simpleSettlement(), CheckoutSettlement{});
}

TEST(CheckoutModelSettlement, SplitChangeComesOutOfCash)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    checkoutModelAddLegs(model,
                         {{SplitPaymentMethod::card, "60"}, {SplitPaymentMethod::cash, "50"}});
    const CheckoutSettlement split = model.splitSettlement();
    ASSERT_EQ(split.legs.size(), 2);
    EXPECT_EQ(split.legs[0], SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(60.0)));
    EXPECT_EQ(split.legs[1], SplitPaymentEntry(SplitPaymentMethod::cash, Money::fromReal(40.0)));
    EXPECT_EQ(split.amountPaidCents, 11000);
    EXPECT_EQ(split.changeCents, 1000);
}

TEST(CheckoutModelSettlement, CardLegsAboveALoweredDueAreTrimmedNotChange)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    model.setTip(10, 10);
    checkoutModelAddLegs(model,
                         {{SplitPaymentMethod::cash, "5"}, {SplitPaymentMethod::card, "105"}});
    model.setTip(0, std::nullopt); // due drops to 100 with 110 held
    EXPECT_EQ(model.changeCents(), 1000);
    const CheckoutSettlement split = model.splitSettlement();
    ASSERT_EQ(split.legs.size(), 1);
    EXPECT_EQ(split.legs[0], SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(100.0)));
    EXPECT_EQ(split.changeCents, 500);
    EXPECT_EQ(split.amountPaidCents, 10500);
}

TEST(CheckoutModelLegs, AddRemoveAndClearRewriteTheAmountField)
{
    CheckoutModel model;
    int redraws = 0;
    model.setOnChanged([&] { ++redraws; });
    model.setCheckoutTotalCents(10000);
    model.setTip(5, std::nullopt);
    model.setAppliedGiftCard(
        AppliedGiftCard{.code = QStringLiteral("GIFT-7788"), .amount = Money::fromReal(25)});
    model.setSplitMode(true);

    model.selectMethod(SplitPaymentMethod::card);
    model.setAmountText(QStringLiteral("30"));
    model.setReferenceText(QStringLiteral("APPROVAL-1"));
    const int before = redraws;
    model.addPayment();
    EXPECT_EQ(redraws, before + 1); // one update per operation
    ASSERT_EQ(model.splitPaymentState().payments().size(), 1);
    EXPECT_EQ(model.splitPaymentState().payments()[0],
              SplitPaymentEntry(SplitPaymentMethod::card, Money::fromReal(30.0),
                                QStringLiteral("APPROVAL-1")));
    EXPECT_EQ(model.amountText(), QStringLiteral("50.00"));
    EXPECT_TRUE(model.referenceText().isEmpty());

    model.selectMethod(SplitPaymentMethod::cash);
    model.setAmountText(QStringLiteral("60"));
    model.addPayment();
    EXPECT_EQ(model.amountText(), QStringLiteral("0.00"));
    EXPECT_EQ(model.changeCents(), 1000);

    model.removePayment(0);
    EXPECT_EQ(model.amountText(), QStringLiteral("20.00"));
    EXPECT_THROW(model.removePayment(3), std::out_of_range);

    model.clearAllPayments();
    EXPECT_TRUE(model.splitPaymentState().payments().isEmpty());
    EXPECT_EQ(model.amountText(), QStringLiteral("80.00"));
    // Gift card and tip stay with the payment state.
    EXPECT_EQ(model.splitPaymentState().giftCardCode(), QStringLiteral("GIFT-7788"));
    EXPECT_EQ(model.splitPaymentState().giftCardAmount(), Money::fromReal(25.0));
    EXPECT_EQ(model.splitPaymentState().tipAmount(), Money::fromReal(5.0));
}

TEST(CheckoutModelLegs, RefusedLegChangesNothing)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(1000);
    model.setSplitMode(true);
    model.selectMethod(SplitPaymentMethod::credit);
    model.setAmountText(QStringLiteral("10"));
    model.addPayment();
    model.selectMethod(SplitPaymentMethod::bankTransfer);
    model.setAmountText(QStringLiteral("10.01"));
    model.addPayment();
    EXPECT_TRUE(model.splitPaymentState().payments().isEmpty());
    EXPECT_EQ(model.amountText(), QStringLiteral("10.01"));
}

TEST(CheckoutModelLegs, TipIsStoredInCents)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(3333);
    model.setTip(5.9994, 18);
    EXPECT_EQ(model.tipCents(), 600);
    EXPECT_EQ(model.splitPaymentState().tipAmount(), Money::fromReal(6.0));
    EXPECT_EQ(model.tipPercentage(), 18);
    EXPECT_EQ(model.orderTotalWithTipCents(), 3933);
}

TEST(CheckoutModelAutoFill, FollowsTheTotalUntilTheCashierTypes)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
    EXPECT_EQ(model.lastAutoFilledAmount(), 100.0);
    EXPECT_TRUE(model.takeAmountSelectAll());

    model.setCheckoutTotalCents(11000);
    EXPECT_EQ(model.amountText(), QStringLiteral("110.00"));
    EXPECT_TRUE(model.takeAmountSelectAll());

    // The same figure typed differently is still the model's own.
    model.setAmountText(QStringLiteral("110"));
    model.setCheckoutTotalCents(11001);
    EXPECT_EQ(model.amountText(), QStringLiteral("110.01"));

    model.setAmountText(QStringLiteral("200"));
    model.setCheckoutTotalCents(12000);
    EXPECT_EQ(model.amountText(), QStringLiteral("200"));
    EXPECT_FALSE(model.amountSelectAll());
}

TEST(CheckoutModelAutoFill, NeverRefillsInSplitModeWithLegsOrWhileProcessing)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    model.setProcessing(true);
    model.setCheckoutTotalCents(11000);
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
    model.setProcessing(false);

    model.setSplitMode(true);
    model.setCheckoutTotalCents(12000);
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));

    model.setAmountText(QStringLiteral("10"));
    model.addPayment();
    model.setSplitMode(false);
    const QString held = model.amountText();
    model.setCheckoutTotalCents(13000);
    EXPECT_EQ(model.amountText(), held);
}

TEST(CheckoutModelAutoFill, InsuranceCoverRefillsTheDue)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    model.updateSections([](CheckoutModel::Sections &s) {
        s.insuranceEnabled = true;
        s.coverageAmountText = QStringLiteral("30");
    });
    EXPECT_EQ(model.amountText(), QStringLiteral("70.00"));
    model.updateSections([](CheckoutModel::Sections &s) { s.insuranceEnabled = false; });
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
}

class CheckoutModelKeys : public ::testing::Test {
protected:
    CheckoutModelKeys() { model.setCheckoutTotalCents(10000); }
    CheckoutModel model;
};

TEST_F(CheckoutModelKeys, FunctionKeysChooseTheMethod)
{
    EXPECT_EQ(model.handleKey(Qt::Key_F2, false), CheckoutKeyAction::handled);
    EXPECT_EQ(model.selectedMethod(), SplitPaymentMethod::card);
    EXPECT_EQ(model.handleKey(Qt::Key_F3, false), CheckoutKeyAction::handled);
    EXPECT_EQ(model.selectedMethod(), SplitPaymentMethod::bankTransfer);
    model.setProcessing(true); // they only change the selection, so they act during a sale
    EXPECT_EQ(model.handleKey(Qt::Key_F1, false), CheckoutKeyAction::handled);
    EXPECT_EQ(model.selectedMethod(), SplitPaymentMethod::cash);
    model.setProcessing(false);

    model.setAmountText(QStringLiteral("5"));
    EXPECT_EQ(model.handleKey(Qt::Key_F4, false), CheckoutKeyAction::handled);
    EXPECT_EQ(model.selectedMethod(), SplitPaymentMethod::credit);
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
    EXPECT_TRUE(model.amountSelectAll());

    EXPECT_EQ(model.handleKey(Qt::Key_F2, true), CheckoutKeyAction::ignored);
    EXPECT_EQ(model.selectedMethod(), SplitPaymentMethod::credit);
    EXPECT_EQ(model.handleKey(Qt::Key_A, false), CheckoutKeyAction::ignored);
}

TEST_F(CheckoutModelKeys, EnterCompletesAddsOrPasses)
{
    EXPECT_EQ(model.handleKey(Qt::Key_Return, false), CheckoutKeyAction::processSimplePayment);
    EXPECT_EQ(model.handleKey(Qt::Key_Return, true), CheckoutKeyAction::ignored);
    model.setAmountText(QStringLiteral("99"));
    EXPECT_EQ(model.handleKey(Qt::Key_Enter, false), CheckoutKeyAction::ignored);

    model.setSplitMode(true);
    model.setAmountText(QStringLiteral("40"));
    EXPECT_EQ(model.handleKey(Qt::Key_Enter, false), CheckoutKeyAction::handled);
    EXPECT_EQ(model.splitPaymentState().payments().size(), 1);
    EXPECT_EQ(model.handleKey(Qt::Key_Enter, false), CheckoutKeyAction::handled); // 60 remain
    EXPECT_EQ(model.splitPaymentState().payments().size(), 2);
    EXPECT_EQ(model.handleKey(Qt::Key_Enter, false), CheckoutKeyAction::processPayment);

    model.setProcessing(true);
    EXPECT_EQ(model.handleKey(Qt::Key_Enter, false), CheckoutKeyAction::ignored);
}

TEST_F(CheckoutModelKeys, EscapeClearsLegsAndLeavesSplitMode)
{
    EXPECT_EQ(model.handleKey(Qt::Key_Escape, false), CheckoutKeyAction::ignored);
    model.setSplitMode(true);
    EXPECT_EQ(model.handleKey(Qt::Key_Escape, false), CheckoutKeyAction::ignored);
    EXPECT_TRUE(model.isSplitMode());

    checkoutModelAddLegs(model,
                         {{SplitPaymentMethod::cash, "30"}, {SplitPaymentMethod::card, "20"}});
    EXPECT_EQ(model.handleKey(Qt::Key_Escape, false), CheckoutKeyAction::handled);
    EXPECT_TRUE(model.splitPaymentState().payments().isEmpty());
    EXPECT_FALSE(model.isSplitMode());
    EXPECT_EQ(model.amountText(), QStringLiteral("100.00"));
}

Json checkoutModelLastPayment(const FakeMultiWindowService &display)
{
    for (qsizetype i = display.sentMessages.size() - 1; i >= 0; --i) {
        if (display.sentMessages[i].method == QStringLiteral("updatePayment"))
            return Json::parse(display.sentMessages[i].argument.get<std::string>());
    }
    return Json();
}

TEST(CheckoutModelDisplay, SendsTheFiguresWhileTheWindowIsOpen)
{
    auto display = std::make_shared<FakeMultiWindowService>();
    {
        CheckoutModel model(display);
        model.setCheckoutTotalCents(10000);
        EXPECT_TRUE(display->sentMessages.isEmpty()); // closed: nothing built, nothing sent

        display->open = true;
        model.setTip(5, std::nullopt);
        model.setAppliedGiftCard(
            AppliedGiftCard{.code = QStringLiteral("ABCDEFGHI"), .amount = Money::fromReal(20)});
        model.setAppliedStoreCredit(
            AppliedStoreCredit{.customerId = QStringLiteral("c"), .amount = Money::fromReal(10)});
        model.setSplitMode(true);
        model.setAmountText(QStringLiteral("50"));
        model.addPayment();
        model.setAmountText(QStringLiteral("30"));

        const Json sent = checkoutModelLastPayment(*display);
        EXPECT_EQ(fieldOf(sent, "paymentMethod"), "Split (Gift Card, Store Credit, Cash)");
        EXPECT_EQ(fieldOf(sent, "amountDue"), 25.0);
        EXPECT_EQ(fieldOf(sent, "amountTendered"), 80.0);
        EXPECT_EQ(fieldOf(sent, "changeAmount"), 0.0);
        EXPECT_EQ(fieldOf(sent, "tipAmount"), 5.0);
        EXPECT_EQ(fieldOf(sent, "giftCardAmount"), 30.0);
        EXPECT_EQ(fieldOf(sent, "giftCardCode"), "****FGHI");

        const qsizetype count = display->sentMessages.size();
        model.handleKey(Qt::Key_F2, false); // a shortcut changes the selection only
        EXPECT_EQ(display->sentMessages.size(), count);
    }
    // Leaving the checkout puts the display back on the cart.
    ASSERT_FALSE(display->sentMessages.isEmpty());
    EXPECT_EQ(display->sentMessages.last().method, QStringLiteral("setDisplayMode"));
    EXPECT_EQ(display->sentMessages.last().argument, "cart");
}

TEST(CheckoutModelDisplay, GiftCardCodeAndStoreCreditCaptions)
{
    CheckoutModel model;
    model.setCheckoutTotalCents(10000);
    EXPECT_EQ(model.customerDisplayPayment().giftCardCode, std::nullopt);
    model.setAppliedStoreCredit(AppliedStoreCredit{.amount = Money::fromReal(5)});
    EXPECT_EQ(model.customerDisplayPayment().giftCardCode, QStringLiteral("Store Credit"));
    model.setAppliedGiftCard(
        AppliedGiftCard{.code = QStringLiteral("ABCD"), .amount = Money::fromReal(5)});
    EXPECT_EQ(model.customerDisplayPayment().giftCardCode, QStringLiteral("ABCD"));
}

TEST(CheckoutModelCustomer, AChangedCustomerDropsTheCreditSummary)
{
    CheckoutModel model;
    EXPECT_FALSE(model.followCartCustomer(std::nullopt));
    EXPECT_TRUE(model.followCartCustomer(QStringLiteral("c-1")));
    model.updateSections(
        [](CheckoutModel::Sections &s) { s.creditSummaryError = QStringLiteral("offline"); });
    EXPECT_FALSE(model.followCartCustomer(QStringLiteral("c-1")));
    EXPECT_EQ(model.sections().creditSummaryError, QStringLiteral("offline"));
    EXPECT_TRUE(model.followCartCustomer(std::nullopt));
    EXPECT_EQ(model.sections().creditSummaryError, std::nullopt);
    EXPECT_FALSE(model.hasCartCustomer());
}

class CheckoutModelTotalNotifier final : public Notifier<qint64> {
public:
    CheckoutModelTotalNotifier()
        : Notifier<qint64>(0)
    {}
    void set(qint64 cents) { setState(cents); }
};

const NotifierProvider<CheckoutModelTotalNotifier> checkoutModelTestTotalProvider(
    [](Ref &) { return std::make_shared<CheckoutModelTotalNotifier>(); },
    ProviderOptions{QStringLiteral("checkoutModelTestTotalProvider")});

// The real cart holder over a SQLite file; the checkout total from a test holder.
TEST(CheckoutModelBinding, FollowsTheCheckoutTotalAndTheCartCustomer)
{
    QTemporaryDir dir;
    ProviderContainer container;
    const QString path = dir.filePath("kelvra_pos.sqlite");
    container.overrideProvider(databaseProvider, [path](Ref &ref) {
        auto database = std::make_shared<AppDatabase>(path);
        ref.onDispose([database] { database->close(); });
        return database;
    });
    container.overrideProvider(taxSummaryProvider, [](Ref &ref) {
        TaxSummary summary;
        summary.totalCents = ref.watch(checkoutModelTestTotalProvider);
        return summary;
    });
    auto cart = container.notifier(cartProvider);
    await(cart->hydrated());
    container.notifier(checkoutModelTestTotalProvider)->set(4250);

    CheckoutModel model;
    QList<std::optional<QString>> customers;
    const std::vector<Subscription> bound = bindCheckoutModel(
        container, model, [&](const std::optional<QString> &id) { customers.append(id); });
    EXPECT_EQ(model.amountText(), QStringLiteral("42.50"));
    EXPECT_FALSE(model.hasCartCustomer());

    container.notifier(checkoutModelTestTotalProvider)->set(5000);
    EXPECT_EQ(model.amountText(), QStringLiteral("50.00"));

    cart->setCustomer(CustomerModel({.id = "c1", .firstName = "Ann"}));
    EXPECT_EQ(model.creditSummaryCustomerId(), QStringLiteral("c1"));
    EXPECT_TRUE(model.hasCartCustomer());
    {
        // A checkout opened on a cart that has a customer loads that customer's credit.
        CheckoutModel opened;
        QList<std::optional<QString>> openedWith;
        const std::vector<Subscription> boundOpened = bindCheckoutModel(
            container, opened, [&](const std::optional<QString> &id) { openedWith.append(id); });
        EXPECT_EQ(openedWith, (QList<std::optional<QString>>{QStringLiteral("c1")}));
    }
    cart->setCustomer(CustomerModel({.id = "c1", .firstName = "Ann B"})); // same customer
    cart->setCustomer(std::nullopt);
    EXPECT_EQ(customers, (QList<std::optional<QString>>{QStringLiteral("c1"), std::nullopt}));
    await(cart->flushPersist());
}

} // namespace
