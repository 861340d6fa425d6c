// The payment sheet's widget-free rules: the balance that still opens it, what "Record payment"
// refuses and in which order (the cent the amount may exceed the balance by, amounts read to
// the cent), the tip chips and what they write, the change and the cash that follows the
// amount, the fields an attempt sent keeps as sent, and the order the customer display shows
// as paid.

#include "features/restaurant/orders/state/order_payment_form.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RestaurantOrderModel orderPaymentTestOrder(Json changes = Json::object())
{
    Json order{{"id", "ro-7"},
               {"restaurant_id", "bistro"},
               {"order_number", "1007"},
               {"status", "open"},
               {"order_type", "dine_in"},
               {"guest_count", 2},
               {"created_at", "2026-12-15T08:00:00Z"},
               {"currency", "MVR"},
               {"subtotal", 100.0},
               {"tax", 8.0},
               {"total", 108.0},
               {"amount_paid", 0.0},
               {"amount_due", 108.0},
               {"items", Json::array()}};
    for (const auto &[key, value] : changes.items())
        order[key] = value;
    return RestaurantOrderModel::fromJson(order);
}

OrderPaymentOpening orderPaymentTestOpening(Json changes = Json::object(), bool offline = false)
{
    OrderPaymentOpening opening;
    opening.order = orderPaymentTestOrder(std::move(changes));
    opening.localOffline = offline;
    opening.amountDueCents = orderPaymentAmountDue(opening.order);
    opening.currency = u"MVR"_s;
    opening.restaurantId = u"bistro"_s;
    opening.tipPercentages = {15, 18, 20, 25};
    return opening;
}

const std::optional<QString> kOrderPaymentTestStore = u"bistro"_s;
const std::optional<QString> kOrderPaymentTestOrderId = u"ro-7"_s;

TEST(OrderPaymentFormTest, ABalanceUnderHalfACentIsSettled)
{
    struct Case {
        Json order;
        qint64 dueCents;
        bool opens;
    } cases[] = {
        // The order holds whole cents, each amount rounded half away from zero as it is read:
        // under half a cent left is nothing, half a cent is a cent.
        {{{"amount_due", 0.004}, {"amount_paid", 107.996}}, 0, false},
        {{{"amount_due", 0.005}, {"amount_paid", 107.995}}, 1, true},
        {{{"amount_due", 0.006}, {"amount_paid", 107.994}}, 1, true},
        // No amount due from the server: total less paid, never below 0.
        {{{"amount_due", 0.0}, {"amount_paid", 100.0}}, 800, true},
        {{{"amount_due", 0.0}, {"amount_paid", 120.0}}, 0, false},
        {{{"amount_due", 0.0}, {"amount_paid", 107.995}}, 0, false},
        {{{"amount_due", 0.0}, {"amount_paid", 107.994}}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order.dump());
        const qint64 due = orderPaymentAmountDue(orderPaymentTestOrder(c.order));
        EXPECT_EQ(due, c.dueCents);
        EXPECT_EQ(orderPaymentHasBalance(due), c.opens);
    }
}

TEST(OrderPaymentFormTest, RecordingRefusesInOrderWithTheTolerances)
{
    using Place = OrderPaymentRefusalPlace;
    const OrderPaymentRefusal changed{Place::sheet, order_payment_text::orderChanged()};
    const OrderPaymentRefusal invalid{Place::snack, u"Enter a valid amount"_s};
    const OrderPaymentRefusal tooHigh{Place::snack, u"Amount exceeds the remaining balance"_s};
    const OrderPaymentRefusal badTip{Place::sheet, u"Enter a valid non-negative tip."_s};
    const OrderPaymentRefusal short_{Place::sheet, u"Cash received must cover payment plus tip."_s};
    struct Case {
        const char *name;
        PaymentTender tender;
        const char *amount;
        const char *tip;
        const char *cash;
        std::optional<QString> store;
        std::optional<QString> order;
        std::optional<OrderPaymentRefusal> refusal;
    } cases[] = {
        {"due", PaymentTender::cash, "108.00", "", "108.00", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, std::nullopt},
        {"due plus a cent", PaymentTender::cash, "108.01", "", "108.01", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, std::nullopt},
        {"due plus two cents", PaymentTender::cash, "108.02", "", "200", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, tooHigh},
        // Typed decimals past the cent round to it, as the retail tender reads them.
        {"due plus a cent and a tenth", PaymentTender::cash, "108.011", "", "200",
         kOrderPaymentTestStore, kOrderPaymentTestOrderId, std::nullopt},
        {"due plus a cent and a half", PaymentTender::cash, "108.015", "", "200",
         kOrderPaymentTestStore, kOrderPaymentTestOrderId, tooHigh},
        {"another store", PaymentTender::cash, "abc", "", "", u"cafe"_s, kOrderPaymentTestOrderId,
         changed},
        {"no order", PaymentTender::cash, "10", "", "10", kOrderPaymentTestStore, std::nullopt,
         changed},
        {"another order", PaymentTender::cash, "10", "", "10", kOrderPaymentTestStore, u"ro-8"_s,
         changed},
        {"no number", PaymentTender::cash, "abc", "-1", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, invalid},
        {"nothing", PaymentTender::creditCard, "", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, invalid},
        {"zero", PaymentTender::creditCard, "0", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, invalid},
        {"negative", PaymentTender::creditCard, "-5", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, invalid},
        {"not finite", PaymentTender::creditCard, "inf", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, invalid},
        {"blank tip", PaymentTender::creditCard, "50", "  ", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, badTip},
        {"negative tip", PaymentTender::creditCard, "50", "-2", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, badTip},
        {"cash that rounds to the sum", PaymentTender::cash, "50", "5", "54.996",
         kOrderPaymentTestStore, kOrderPaymentTestOrderId, std::nullopt},
        {"cash a cent short", PaymentTender::cash, "50", "5", "54.99", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, short_},
        {"cash that rounds to a cent short", PaymentTender::cash, "50", "5", "54.994",
         kOrderPaymentTestStore, kOrderPaymentTestOrderId, short_},
        {"no cash", PaymentTender::cash, "50", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, short_},
        {"a card needs no cash", PaymentTender::debitCard, "50", "", "", kOrderPaymentTestStore,
         kOrderPaymentTestOrderId, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderPaymentForm form(orderPaymentTestOpening(), u"req-1"_s);
        form.chooseTender(c.tender);
        form.setAmountText(QString::fromLatin1(c.amount));
        form.setTipText(QString::fromLatin1(c.tip));
        form.setCashReceivedText(QString::fromLatin1(c.cash));
        EXPECT_EQ(form.refusal(c.store, c.order), c.refusal);
    }
}

TEST(OrderPaymentFormTest, TheFieldsStartAtTheBalanceAndTheCashLinesFollowThem)
{
    OrderPaymentForm form(orderPaymentTestOpening({{"amount_due", 54.5}}), u"req-1"_s);
    EXPECT_EQ(form.balanceText(), u"Balance MVR 54.50"_s);
    EXPECT_EQ(form.amountText(), u"54.50"_s);
    EXPECT_EQ(form.cashReceivedText(), u"54.50"_s);
    EXPECT_EQ(form.changeText(), u"Change MVR 0.00"_s);
    EXPECT_TRUE(form.recordEnabled()) << "cash needs no confirmation";

    form.setTipText(u" 5 "_s);
    form.setCashReceivedText(u"60"_s);
    EXPECT_EQ(form.changeText(), u"Change MVR 0.50"_s);
    EXPECT_EQ(form.collectText(), u"Collect MVR 59.50 including additional tip."_s);
    form.setCashReceivedText(u"59.496"_s);
    EXPECT_EQ(form.changeText(), u"Change MVR 0.00"_s) << "never below 0";
    EXPECT_EQ(form.refusal(kOrderPaymentTestStore, kOrderPaymentTestOrderId), std::nullopt);

    const RestaurantOrderPayment payment = form.payment();
    EXPECT_EQ(payment.amountCents, 5450);
    EXPECT_EQ(payment.method, u"cash"_s);
    EXPECT_EQ(payment.tipAmountCents, 500);
    EXPECT_EQ(payment.cashTenderedCents, 5950) << "sent to the cent";
    EXPECT_EQ(payment.currency, u"MVR"_s);
    EXPECT_EQ(payment.requestId, u"req-1"_s);

    // Another tender: no cash is sent, the tip is absent when its field is empty, the reference
    // is trimmed, and recording waits for the confirmation.
    form.chooseTender(PaymentTender::other);
    form.setTipText(QString());
    form.setReference(u"  TID 9981 "_s);
    EXPECT_FALSE(form.recordEnabled());
    form.setConfirmed(true);
    EXPECT_TRUE(form.recordEnabled());
    const RestaurantOrderPayment external = form.payment();
    EXPECT_EQ(external.method, u"other"_s);
    EXPECT_EQ(external.cashTenderedCents, std::nullopt);
    EXPECT_EQ(external.tipAmountCents, std::nullopt);
    EXPECT_EQ(external.reference, u"TID 9981"_s);
    form.setReference(QString(150, u'x'));
    EXPECT_EQ(form.reference().size(), OrderPaymentForm::kReferenceMaxLength);
}

TEST(OrderPaymentFormTest, TypedFiguresPastTheCentRoundOnTheirDigitsAsTyped)
{
    // Each lies just below its half as a double; the digits typed do not.
    const struct {
        const char *typed;
        qint64 cents;
    } cases[] = {{"2.675", 268}, {"1.005", 101}, {"10.075", 1008}, {" 0.125 ", 13}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        OrderPaymentForm form(orderPaymentTestOpening({{"amount_due", 54.5}}), u"req-1"_s);
        form.setAmountText(QString::fromLatin1(c.typed));
        form.setTipText(QString::fromLatin1(c.typed));
        form.setCashReceivedText(u"60"_s);
        const RestaurantOrderPayment payment = form.payment();
        EXPECT_EQ(payment.amountCents, c.cents);
        EXPECT_EQ(payment.tipAmountCents, c.cents);
        EXPECT_EQ(readPaymentAmount(QString::fromLatin1(c.typed)), c.cents);
    }
}

TEST(OrderPaymentFormTest, TheCashReceivedFollowsTheAmountUntilTypedAndTheChangeIsOfThisPayment)
{
    OrderPaymentForm form(orderPaymentTestOpening({{"amount_due", 1886.29}}), u"req-1"_s);
    EXPECT_EQ(form.cashReceivedText(), u"1886.29"_s);
    form.setAmountText(u"900"_s);
    EXPECT_EQ(form.cashReceivedText(), u"900"_s) << "a part payment is not paid in full cash";
    EXPECT_EQ(form.changeText(), u"Change MVR 0.00"_s);
    form.setCashReceivedText(u"1000"_s);
    EXPECT_EQ(form.changeText(), u"Change MVR 100.00"_s);
    form.setAmountText(u"950"_s);
    EXPECT_EQ(form.cashReceivedText(), u"1000"_s) << "typed cash stays";
    EXPECT_EQ(form.changeText(), u"Change MVR 50.00"_s);
    form.setTipText(u"10"_s);
    EXPECT_EQ(form.changeText(), u"Change MVR 40.00"_s);

    // An amount typed past the cent is read, checked and sent to the cent.
    OrderPaymentForm fine(orderPaymentTestOpening(), u"req-2"_s);
    fine.setAmountText(u"108.011"_s);
    fine.setCashReceivedText(u"110"_s);
    EXPECT_EQ(fine.refusal(kOrderPaymentTestStore, kOrderPaymentTestOrderId), std::nullopt);
    EXPECT_EQ(fine.payment().amountCents, 10801);
    EXPECT_EQ(fine.changeText(), u"Change MVR 1.99"_s);
    EXPECT_EQ(fine.collectText(), u"Collect MVR 108.01 including additional tip."_s);
}

TEST(OrderPaymentFormTest, ASplitCheckIsPaidWhileItsOrderIsTheOneShown)
{
    OrderPaymentOpening opening =
        orderPaymentTestOpening({{"id", "ro-7-1"}, {"total", 54.0}, {"amount_due", 54.0}});
    opening.checkOf = u"ro-7"_s;
    OrderPaymentForm form(opening, u"req-1"_s);
    EXPECT_EQ(form.balanceText(), u"Balance MVR 54.00"_s);
    EXPECT_EQ(form.refusal(kOrderPaymentTestStore, u"ro-7"_s), std::nullopt);
    EXPECT_EQ(
        form.refusal(kOrderPaymentTestStore, u"ro-7-1"_s),
        (OrderPaymentRefusal{OrderPaymentRefusalPlace::sheet, order_payment_text::orderChanged()}));
    form.setAmountText(u"54.02"_s);
    EXPECT_EQ(
        form.refusal(kOrderPaymentTestStore, u"ro-7"_s),
        (OrderPaymentRefusal{OrderPaymentRefusalPlace::snack, order_payment_text::amountTooHigh()}))
        << "the check's balance is the ceiling, not the order's";
}

TEST(OrderPaymentFormTest, TipChipsWriteTheirShareAndGoWithAnAutomaticGratuity)
{
    const auto percentages = [](const Json &tipConfig) {
        return orderPaymentTipPercentages(RestaurantTipConfig::fromJson(tipConfig));
    };
    EXPECT_EQ(percentages(Json::object()), (QList<double>{15, 18, 20, 25}));
    EXPECT_EQ(percentages(Json{{"tip_percentages", "18"}}), (QList<double>{15, 18, 20, 25}));
    EXPECT_EQ(percentages(
                  Json{{"tip_percentages", Json::array({-5, 0, 12.5, "20", 100, 100.5, nullptr})}}),
              (QList<double>{0, 12.5, 100}));
    EXPECT_TRUE(percentages(Json{{"tip_percentages", Json::array()}}).isEmpty());

    OrderPaymentOpening opening = orderPaymentTestOpening({{"amount_due", 85.5}});
    opening.tipPercentages = {12.5, 18};
    OrderPaymentForm form(opening, u"req-1"_s);
    EXPECT_EQ(form.tipChips(),
              (QList<OrderPaymentTipChip>{
                  {u"No tip"_s, std::nullopt}, {u"12.5%"_s, 12.5}, {u"18%"_s, 18}}));
    EXPECT_EQ(form.tipNote(), std::nullopt);
    form.chooseTip(18);
    EXPECT_EQ(form.tipText(), u"15.39"_s);
    form.setAmountText(u"abc"_s);
    form.chooseTip(12.5);
    EXPECT_EQ(form.tipText(), u"0.00"_s) << "no amount counts as 0";
    form.chooseTip(std::nullopt);
    EXPECT_EQ(form.tipText(), QString());

    // A tip already on the order: the chips stay, with the note.
    OrderPaymentForm tipped(orderPaymentTestOpening({{"tip_amount", 4.0}}), u"req-2"_s);
    EXPECT_EQ(tipped.tipChips().size(), 5);
    EXPECT_TRUE(tipped.tipNote());
    // An automatic gratuity: "No tip" alone.
    OrderPaymentForm gratuity(orderPaymentTestOpening({{"auto_gratuity_amount", 10.8}}),
                              u"req-3"_s);
    EXPECT_EQ(gratuity.tipChips(), (QList<OrderPaymentTipChip>{{u"No tip"_s, std::nullopt}}));
    EXPECT_TRUE(gratuity.tipNote());
}

TEST(OrderPaymentFormTest, AMatchedBankAlertGoesWithAnyChangeOfWhatIsCollected)
{
    const std::function<void(OrderPaymentForm &)> changes[] = {
        [](OrderPaymentForm &form) { form.setAmountText(u"50"_s); },
        [](OrderPaymentForm &form) { form.setTipText(u"2"_s); },
        [](OrderPaymentForm &form) { form.chooseTip(15); },
        [](OrderPaymentForm &form) { form.chooseTender(PaymentTender::other); },
        [](OrderPaymentForm &form) { form.setConfirmed(false); },
    };
    int index = 0;
    for (const auto &change : changes) {
        SCOPED_TRACE(index++);
        OrderPaymentForm form(orderPaymentTestOpening(), u"req-1"_s);
        form.chooseTender(PaymentTender::bankTransfer);
        form.startTransferCheck();
        form.confirmTransfer(u"tr-9"_s);
        form.endTransferCheck();
        EXPECT_EQ(form.confirmationTitle(), u"Bank alert selected for this payment"_s);
        EXPECT_EQ(form.payment().transferId, u"tr-9"_s);
        change(form);
        EXPECT_FALSE(form.confirmed());
        EXPECT_EQ(form.matchedTransferId(), std::nullopt);
        EXPECT_EQ(form.payment().transferId, std::nullopt);
    }
}

TEST(OrderPaymentFormTest, AnAttemptSentKeepsItsBodyUntilTheSheetCloses)
{
    OrderPaymentForm form(orderPaymentTestOpening(), u"req-1"_s);
    form.setAmountText(u"40"_s);
    form.setTipText(u"2"_s);
    form.setCashReceivedText(u"50"_s);
    form.startRecording();
    const RestaurantOrderPayment sent = form.payment();
    EXPECT_FALSE(form.cancelEnabled());
    EXPECT_FALSE(form.recordEnabled());
    EXPECT_EQ(form.recordLabel(), u"Recording…"_s);
    form.failRecording(std::nullopt);
    EXPECT_EQ(form.error(), u"Payment failed"_s);
    EXPECT_TRUE(form.locked());
    EXPECT_TRUE(form.lockedNote());
    EXPECT_TRUE(form.recordEnabled()) << "the same attempt may be sent again";
    EXPECT_TRUE(form.cancelEnabled());

    form.setAmountText(u"108"_s);
    form.setTipText(u"9"_s);
    form.chooseTip(25);
    form.setCashReceivedText(u"200"_s);
    form.setReference(u"new"_s);
    form.chooseTender(PaymentTender::creditCard);
    form.setConfirmed(true);
    for (const PaymentTender tender : paymentTenders())
        EXPECT_FALSE(form.tenderEnabled(tender));
    EXPECT_TRUE(form.amountReadOnly());
    EXPECT_FALSE(form.tipEnabled());
    EXPECT_FALSE(form.cashReceivedEnabled());
    EXPECT_FALSE(form.verifyEnabled());
    const RestaurantOrderPayment again = form.payment();
    EXPECT_EQ(again.amountCents, sent.amountCents);
    EXPECT_EQ(again.method, sent.method);
    EXPECT_EQ(again.tipAmountCents, sent.tipAmountCents);
    EXPECT_EQ(again.cashTenderedCents, sent.cashTenderedCents);
    EXPECT_EQ(again.reference, sent.reference);
    EXPECT_EQ(again.requestId, u"req-1"_s);
    EXPECT_EQ(again.transferId, sent.transferId);
}

TEST(OrderPaymentFormTest, ALocalOfflineOrderTakesCashOnlyAtItsBalance)
{
    OrderPaymentForm form(orderPaymentTestOpening(Json::object(), true), u"req-1"_s);
    EXPECT_TRUE(form.offlineNote());
    EXPECT_EQ(form.offeredTenders(), QList<PaymentTender>{PaymentTender::cash})
        << "the note says cash only, and only cash is offered";
    EXPECT_EQ(OrderPaymentForm(orderPaymentTestOpening(), u"req-2"_s).offeredTenders(),
              paymentTenders());
    EXPECT_TRUE(form.tenderEnabled(PaymentTender::cash));
    for (const PaymentTender tender : {PaymentTender::creditCard, PaymentTender::debitCard,
                                       PaymentTender::bankTransfer, PaymentTender::other}) {
        EXPECT_FALSE(form.tenderEnabled(tender));
        form.chooseTender(tender);
    }
    EXPECT_EQ(form.tender(), PaymentTender::cash);
    EXPECT_TRUE(form.amountReadOnly());
    form.setAmountText(u"10"_s);
    EXPECT_EQ(form.amountText(), u"108.00"_s);
    EXPECT_FALSE(form.drawerEnabled());
    EXPECT_TRUE(form.cashNote().startsWith(u"Uses the drawer captured"_s));
}

TEST(OrderPaymentFormTest, ThePaidOrderShownIsTheHoldersElseTheOpeningOneWithThePayment)
{
    OrderPaymentForm form(orderPaymentTestOpening({{"tip_amount", 1.0}}), u"req-1"_s);
    form.setAmountText(u"100"_s);
    form.setTipText(u"3"_s);
    form.setCashReceivedText(u"110"_s);
    const OrderPaymentOutcome settled = form.outcome(std::nullopt);
    EXPECT_EQ(settled.remainingCents, 800);
    EXPECT_EQ(settled.amountTenderedCents, 11000);
    EXPECT_EQ(settled.changeCents, 700);
    EXPECT_EQ(settled.paidOrder.tipAmountCents(), 400);
    EXPECT_EQ(settled.paidOrder.amountPaidCents(), 10000);
    EXPECT_EQ(settled.paidOrder.amountDueCents(), 800);

    const RestaurantOrderModel held = orderPaymentTestOrder({{"amount_due", 8.0}, {"id", "x"}});
    EXPECT_EQ(form.outcome(held).paidOrder, held);
    form.chooseTender(PaymentTender::creditCard);
    EXPECT_EQ(form.outcome(held).amountTenderedCents, 10000);
    EXPECT_EQ(form.outcome(held).changeCents, 0);
}

} // namespace
