// The refund form without widgets: amounts checked in whole cents against what is left, the
// total sent, the returned items, and the request id across attempts and their outcomes.

#include "features/restaurant/payments/state/payment_refund_form.h"

#include "data/api/request_failure.h"
#include "features/restaurant/payments/state/payment_documents.h"
#include "features/restaurant/payments/state/payments_provider.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

PaymentTransaction refundFormTransaction(double refundable, double refundableTip)
{
    return PaymentTransaction::fromJson(Json{{"id", "pay-1"},
                                             {"restaurant_id", "21"},
                                             {"order_id", "ro-1"},
                                             {"currency", "MVR"},
                                             {"method", "cash"},
                                             {"status", "completed"},
                                             {"processing_mode", "manual"},
                                             {"created_at", "2026-12-01T10:00:00Z"},
                                             {"total_amount", refundable},
                                             {"tip_amount", refundableTip},
                                             {"refunded_amount", 0},
                                             {"refundable_amount", refundable},
                                             {"refundable_tip", refundableTip},
                                             {"can_refund", true},
                                             {"refunds", Json::array()}});
}

std::exception_ptr refundFormAnswered(int status)
{
    HttpRequest request;
    HttpResponse response;
    response.statusCode = status;
    response.body = Json{{"message", "Refused."}};
    return std::make_exception_ptr(RequestFailure(request, FailureKind::BadResponse, response));
}

// Ids "id-1", "id-2", ... in order.
std::function<QString()> refundFormIds()
{
    auto next = std::make_shared<int>(0);
    return [next] { return u"id-%1"_s.arg(++*next); };
}

} // namespace

TEST(PaymentRefundFormTest, AmountsAreCheckedInWholeCents)
{
    struct Case {
        double refundable;
        double tip;
        const char *amount;
        bool accepted;
    };
    const Case cases[] = {
        // 0.30 - 0.10 in doubles is 0.19999999999999998: the cents say 20.
        {0.30, 0.10, "0.20", true},     {0.30, 0.10, "0.21", false}, {30.00, 5.00, "25.00", true},
        {30.00, 5.00, "25.001", false}, {30.00, 5.00, "-1", false},  {30.00, 5.00, "1e2", false},
        {24.99, 0, "25.00", false},     {30.00, 0, "7", true},       {30.00, 0, " 7.5 ", true},
        {30.00, 0, "7.", false},        {30.00, 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        PaymentRefundForm form(refundFormTransaction(c.refundable, c.tip));
        form.amountText = QString::fromLatin1(c.amount);
        EXPECT_EQ(!form.amountError().has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(form.amountError(), PaymentRefundForm::amountInvalidMessage());
        }
    }
}

TEST(PaymentRefundFormTest, FullRemainingAmountAndTheTotalSent)
{
    PaymentRefundForm form(refundFormTransaction(30, 5));
    EXPECT_EQ(form.amountText, u"25.00"_s);
    EXPECT_EQ(form.tipText, u"0"_s);
    EXPECT_EQ(form.tipLabel(), u"Tip refund (optional, max 5.00)"_s);
    form.useFullRemaining();
    EXPECT_EQ(form.amountText, u"25.00"_s);
    EXPECT_EQ(form.tipText, u"5.00"_s);
    EXPECT_EQ(form.totalText(), u"MVR 30.00"_s);
    form.tipText = u"5.01"_s;
    EXPECT_EQ(form.tipError(), PaymentRefundForm::tipInvalidMessage());
    form.tipText = u"5"_s;
    EXPECT_EQ(form.reasonError(), PaymentRefundForm::reasonMissingMessage());
    EXPECT_FALSE(form.prepare());
    form.reasonText = u"  Cold food  "_s;
    const std::optional<PaymentRefundRequest> request = form.prepare();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->amount, Money::fromCents(3000, u"MVR"_s));
    EXPECT_EQ(request->tipAmount, Money::fromCents(500, u"MVR"_s));
    EXPECT_EQ(request->reason, u"Cold food"_s);
    EXPECT_TRUE(request->returnItems.isEmpty());

    // Without a refundable tip the field is not offered and the tip sent is 0.
    PaymentRefundForm noTip(refundFormTransaction(30, 0));
    EXPECT_FALSE(noTip.tipShown());
    noTip.amountText = u"0"_s;
    noTip.reasonText = u"r"_s;
    EXPECT_FALSE(noTip.prepare());
    EXPECT_EQ(noTip.error(), PaymentRefundForm::zeroTotalMessage());
}

TEST(PaymentRefundFormTest, ReturnedItemsStayWithinWhatIsLeft)
{
    PaymentRefundForm form(refundFormTransaction(30, 0));
    form.setReturnItems({PaymentReturnableItem::fromJson(Json{{"order_item_id", "oi-1"},
                                                              {"name", "Soup"},
                                                              {"remaining_quantity", 2},
                                                              {"stock_tracked", true}}),
                         PaymentReturnableItem::fromJson(Json{{"order_item_id", "oi-2"},
                                                              {"name", "Tea"},
                                                              {"remaining_quantity", 1},
                                                              {"stock_tracked", false}})});
    EXPECT_FALSE(form.canRemove(u"oi-1"_s));
    EXPECT_FALSE(form.restockOffered(u"oi-1"_s));
    form.add(u"oi-1"_s);
    form.add(u"oi-1"_s);
    form.add(u"oi-1"_s);
    EXPECT_EQ(form.quantity(u"oi-1"_s), 2);
    EXPECT_FALSE(form.canAdd(u"oi-1"_s));
    EXPECT_TRUE(form.restockOffered(u"oi-1"_s));
    form.setRestock(u"oi-1"_s, true);
    form.add(u"oi-2"_s);
    EXPECT_FALSE(form.restockOffered(u"oi-2"_s));
    form.setRestock(u"oi-2"_s, true);
    form.remove(u"oi-2"_s);
    form.reasonText = u"r"_s;
    const std::optional<PaymentRefundRequest> request = form.prepare();
    ASSERT_TRUE(request);
    // An item set back to 0 is not sent, whatever its restock mark.
    ASSERT_EQ(request->returnItems.size(), 1);
    EXPECT_EQ(request->returnItems.first(), (PaymentReturnItem{u"oi-1"_s, 2, true}));
}

TEST(PaymentRefundFormTest, TheRequestIdFollowsTheBodyAndTheOutcome)
{
    PaymentRefundForm form(refundFormTransaction(30, 0), refundFormIds());
    form.reasonText = u"Cold food"_s;
    ASSERT_EQ(form.prepare()->requestId, u"id-1"_s);

    // Uncertain: locked, and the same request goes again.
    form.failed(refundFormAnswered(503));
    EXPECT_TRUE(form.uncertain());
    EXPECT_TRUE(form.inputsLocked());
    EXPECT_TRUE(form.error()->endsWith(PaymentRefundForm::uncertainSuffix()));
    EXPECT_EQ(form.prepare()->requestId, u"id-1"_s);
    form.failed(std::make_exception_ptr(FormatException(u"Refund recording was not confirmed."_s)));
    EXPECT_TRUE(form.uncertain());
    EXPECT_EQ(form.error(),
              u"Refund recording was not confirmed."_s + PaymentRefundForm::uncertainSuffix());

    // A definite refusal unlocks; the same body keeps its id, an edited one gets a new one.
    EXPECT_EQ(form.prepare()->requestId, u"id-1"_s);
    form.failed(refundFormAnswered(422));
    EXPECT_FALSE(form.uncertain());
    EXPECT_EQ(form.error(), u"Refused."_s);
    EXPECT_EQ(form.prepare()->requestId, u"id-1"_s);
    form.failed(refundFormAnswered(422));
    form.amountText = u"10"_s;
    EXPECT_EQ(form.prepare()->requestId, u"id-2"_s);

    // A refusal on this terminal sent nothing: not uncertain, its own text, the id kept.
    form.failed(std::make_exception_ptr(PaymentRefundBusyError()));
    EXPECT_FALSE(form.uncertain());
    EXPECT_EQ(form.error(), u"Another refund is already being recorded."_s);
    EXPECT_EQ(form.prepare()->requestId, u"id-2"_s);
}

TEST(PaymentDocumentsTest, FileNamesFromServerIdsNameNoFolder)
{
    struct Case {
        QString id;
        QString receipt;
        QString refund;
    };
    const Case cases[] = {
        {u"ro-1"_s, u"receipt_ro-1.pdf"_s, u"refund_ro-1.pdf"_s},
        {u"../../etc/x"_s, u"receipt_______etc_x.pdf"_s, u"refund_______etc_x.pdf"_s},
        {u"a:b?c"_s, u"receipt_a_b_c.pdf"_s, u"refund_a_b_c.pdf"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const QString receipt = paymentReceiptFileName(c.id);
        const QString refund = paymentRefundFileName(c.id);
        EXPECT_FALSE(receipt.contains(u'/') || receipt.contains(u'\\') || receipt.contains(u':'));
        EXPECT_FALSE(refund.contains(u'/') || refund.contains(u'\\') || refund.contains(u':'));
        EXPECT_TRUE(receipt.endsWith(u".pdf"_s));
        EXPECT_EQ(receipt, c.receipt);
        EXPECT_EQ(refund, c.refund);
    }
}
