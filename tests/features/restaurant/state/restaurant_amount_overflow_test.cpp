// Answers past the shop's range, as a fuzzed server sends them: the readers refuse them, and
// the sums the order, service and payment forms make of what is held saturate, never wrap.

#include "data/models/money.h"
#include "data/models/restaurant/payment_transaction.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/orders/state/order_action_forms.h"
#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/restaurant/orders/state/service_draft.h"
#include "features/restaurant/payments/state/payment_refund_form.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

constexpr std::int64_t kMostInt = std::numeric_limits<std::int64_t>::max();

RestaurantOrderItemModel overflowLine(std::int64_t quantity, double unitPrice)
{
    RestaurantOrderItemModel::Fields fields;
    fields.id = u"L1"_s;
    fields.orderId = u"O1"_s;
    fields.menuItemId = u"m-1"_s;
    fields.menuItemName = u"Soup"_s;
    fields.quantity = quantity;
    // Past the range, cents saturate as a reader's sum would.
    fields.unitPriceCents = toCents(unitPrice);
    fields.totalPriceCents = toCents(unitPrice);
    fields.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return RestaurantOrderItemModel(std::move(fields));
}

RestaurantOrderModel overflowOrder(QList<RestaurantOrderItemModel> lines)
{
    RestaurantOrderModel::Fields fields;
    fields.id = u"O1"_s;
    fields.orderNumber = u"R-1"_s;
    fields.createdAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    fields.items = std::move(lines);
    return RestaurantOrderModel(std::move(fields));
}

// "refused" when the reader throws `Failure`, else what `use` makes of the record.
template<class Failure, class Record>
QString readOrRefused(const std::function<Record()> &read,
                      const std::function<QString(const Record &)> &use)
{
    try {
        return use(read());
    } catch (const Failure &) {
        return u"refused"_s;
    }
}

Json overflowPaymentJson(double refundable, double refundableTip)
{
    return Json{{"id", "pay-1"},
                {"restaurant_id", "21"},
                {"order_id", "ro-1"},
                {"currency", "MVR"},
                {"method", "cash"},
                {"status", "completed"},
                {"processing_mode", "manual"},
                {"created_at", "2026-12-01T10:00:00Z"},
                {"total_amount", 10},
                {"tip_amount", 0},
                {"refunded_amount", 0},
                {"refundable_amount", refundable},
                {"refundable_tip", refundableTip},
                {"can_refund", true},
                {"refunds", Json::array()}};
}

QString refundCeiling(double refundable, double refundableTip)
{
    return readOrRefused<FormatException, PaymentTransaction>(
        [=] {
            return PaymentTransaction::fromJson(overflowPaymentJson(refundable, refundableTip));
        },
        [](const PaymentTransaction &transaction) {
            return QString::number(PaymentRefundForm(transaction).maxAmountCents());
        });
}

QString orderLineQuantity(const Json &quantity)
{
    return readOrRefused<RecordFormatException, RestaurantOrderModel>(
        [=] {
            return RestaurantOrderModel::fromJson(
                Json{{"id", "O1"},
                     {"order_number", "R-1"},
                     {"created_at", "2026-12-15T09:00:00Z"},
                     {"items", Json::array({Json{{"id", "L1"},
                                                 {"quantity", quantity},
                                                 {"unit_price", 1},
                                                 {"total_price", 1},
                                                 {"created_at", "2026-12-15T09:01:00Z"}}})}});
        },
        [](const RestaurantOrderModel &order) { return QString::number(order.itemCount()); });
}

QString draftFooterSubtotal(QList<RestaurantOrderItemModel> lines)
{
    ServiceDraftFooterInput input;
    input.lines = std::move(lines);
    input.currency = u"MVR"_s;
    return serviceDraftFooter(input).subtotal;
}

} // namespace

TEST(RestaurantAmountOverflowTest, OutOfRangeAnswersAreRefusedAndSumsSaturate)
{
    struct Case {
        const char *what;
        std::function<QString()> actual;
        QString expected;
    };
    const Case cases[] = {
        {"a line of the most quantity a number holds is refused",
         [] { return orderLineQuantity(kMostInt); }, u"refused"_s},
        {"a line beyond a million is refused", [] { return orderLineQuantity(1'000'001); },
         u"refused"_s},
        {"a negative line quantity is refused", [] { return orderLineQuantity(-1); }, u"refused"_s},
        {"a line of a million is read", [] { return orderLineQuantity(1'000'000); }, u"1000000"_s},
        {"an order's count of lines held past the range saturates",
         [] {
             return QString::number(
                 overflowOrder({overflowLine(kMostInt, 1), overflowLine(1, 1)}).itemCount());
         },
         QString::number(kMostInt)},
        {"the order screen's count of held and draft lines saturates",
         [] {
             return QString::number(orderEntryItemCount(overflowOrder({overflowLine(kMostInt, 1)}),
                                                        {overflowLine(1, 1)}));
         },
         QString::number(kMostInt)},
        {"a walk-in draft with a line priced 1e17 saturates its subtotal",
         [] {
             return draftFooterSubtotal({overflowLine(1, 1e17), overflowLine(1, 1)});
         },
         Money::fromCents(kMostInt).toText()},
        {"a walk-in draft in range sums its lines",
         [] {
             return draftFooterSubtotal({overflowLine(2, 12.5), overflowLine(1, 0.25)});
         },
         u"MVR 25.25"_s},
        {"a refundable amount of 1e17 is refused", [] { return refundCeiling(1e17, 0); },
         u"refused"_s},
        {"a negative refundable tip is refused", [] { return refundCeiling(50, -0.5); },
         u"refused"_s},
        {"1e17 left with a tip of -1e15 is refused", [] { return refundCeiling(1e17, -1e15); },
         u"refused"_s},
        {"what is left less the tip is the most to refund", [] { return refundCeiling(50, 4.5); },
         u"4550"_s},
        {"a tip chip on an order total of 1e17 saturates",
         [] { return orderTipChipAmount(Money::fromReal(1e17), 18); },
         formatAmountCents(kMostInt / 100)},
        {"a tip chip on a negative total of 1e17 saturates",
         [] { return orderTipChipAmount(Money::fromReal(-1e17), 18); },
         formatAmountCents(-(kMostInt / 100))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
}
