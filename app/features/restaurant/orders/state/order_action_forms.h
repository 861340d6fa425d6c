#pragma once
// The widget-free half of the order screen's check actions: the entries of the "Order actions"
// sheet, the split dialog's choice and the request it makes, the tip presets and what a chip
// fills in, the discount's check and the request it makes, the tables an order may move to,
// and the order published on the customer display. The dialogs hold one of these while open;
// what is sent afterwards goes through CurrentOrderNotifier.

#include "data/models/money.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

// ---- the sheet ----

enum class OrderActionEntry {
    previewCheck,
    emailCheck,
    applyDiscount,
    addTip,
    transfer,
    splitCheck,
    printCheck,
    cancelOrder,
};

struct OrderActionSheetEntry {
    OrderActionEntry entry;
    QString label;
    // Drawn in the error colour, below a divider.
    bool destructive = false;
};

// In sheet order; "Transfer to Another Table" only for an order with a table id.
QList<OrderActionSheetEntry> orderActionSheetEntries(const RestaurantOrderModel &order);

// ---- split ----

enum class OrderSplitType { evenly, bySeat, byItem };

// "evenly", "by_seat", "by_item".
QString orderSplitTypeWire(OrderSplitType type);
// "Evenly", "By seat", "By item".
QString orderSplitTypeLabel(OrderSplitType type);

struct OrderSplitRequest {
    QString splitType;
    // Evenly only.
    std::optional<int> count;
    bool operator==(const OrderSplitRequest &) const = default;
};

// The split dialog's choice: "Evenly" with 2 checks at first; the count never goes under 2 and
// has no upper limit; it is kept while another type is shown but only an even split sends it.
class OrderSplitForm {
public:
    static constexpr int kMinimumChecks = 2;

    OrderSplitType type() const { return m_type; }
    void setType(OrderSplitType type) { m_type = type; }
    int count() const { return m_count; }
    bool showsCount() const { return m_type == OrderSplitType::evenly; }
    bool canDecrease() const { return m_count > kMinimumChecks; }
    void decrease();
    void increase();
    // "2 checks".
    QString countLabel() const;
    OrderSplitRequest request() const;

private:
    OrderSplitType m_type = OrderSplitType::evenly;
    int m_count = kMinimumChecks;
};

// "Split into 3 checks".
QString orderSplitDoneMessage(qsizetype checks);

// ---- tip ----

// The percentages of the first non-empty list of `configured` (the restaurant settings' tip
// configuration) and `fetched` (the financial settings' one), else 15, 18, 20 and 25. They are
// rounded to whole ones (12.5 gives 13).
QList<int> orderTipPresets(const std::optional<QList<double>> &configured,
                           const std::optional<QList<double>> &fetched);
// Reads the restaurant settings' "tip_percentages", and only when that is no non-empty list
// the financial settings' "tip_config"."tip_percentages"; a failed fetch counts as none.
QCoro::Task<QList<int>> loadOrderTipPresets(ProviderContainer &container);
// The order's total in its currency (the default one when it names none), as the tip and
// discount dialogs weigh against it.
Money orderActionTotal(const RestaurantOrderModel &order);
// What a chip fills in: total × percent / 100 in cents, two decimals ("15.39" for 18% of 85.50).
QString orderTipChipAmount(const Money &orderTotal, int percent);
// The trimmed amount as money; none when unreadable or negative (0 is a tip).
std::optional<Money> parseOrderTip(const QString &text);

// ---- discount ----

enum class OrderDiscountType { percentage, fixed };

// "percentage", "fixed".
QString orderDiscountTypeWire(OrderDiscountType type);
// "Percent %", "Fixed amount".
QString orderDiscountTypeLabel(OrderDiscountType type);
// "Percent (0-100)", "Amount".
QString orderDiscountValueLabel(OrderDiscountType type);

struct OrderDiscountRequest {
    QString name;
    std::optional<QString> reason;
    QString type;
    double value = 0;
    bool operator==(const OrderDiscountRequest &) const = default;
};

// None unless the trimmed value is a number above 0: a percentage of at most 100, a fixed
// amount of at most the order's total. The name is "13% discount" for 12.5 (halves away from
// zero) or "Fixed discount"; a blank reason is no reason.
std::optional<OrderDiscountRequest> orderDiscountRequest(OrderDiscountType type,
                                                         const QString &valueText,
                                                         const QString &reasonText,
                                                         const Money &orderTotal);

// ---- transfer ----

// The floor's tables in its order that are available and not the order's own table.
QList<TableModel> orderTransferCandidates(const QList<TableModel> &tables,
                                          const std::optional<QString> &orderTableId);

// ---- what the holder refuses without a word ----

// Why a change of the order cannot run now, for the flow to say instead of reporting success:
// the holder skips, without a word, a change while another one is being saved, and most changes
// of an order that can no longer change (`finishedAllowed` for those it leaves to the server).
std::optional<QString> orderChangeRefusal(const CurrentOrderState &state,
                                          bool finishedAllowed = false);

// ---- customer display ----

// The order (or the idle screen without one) on the customer display, the selected store's
// currency as the fallback; true when it was shown. Never raises.
QCoro::Task<bool> publishOrderOnCustomerDisplay(ProviderContainer &container,
                                                std::optional<RestaurantOrderModel> order);
bool isCustomerDisplayOpen(ProviderContainer &container);

// ---- texts ----

namespace order_action_text {
QString cancelTitle();
QString cancelMessage();
QString keepOrder();
QString cancelOrder();
QString cancelFailedPrefix();
QString splitTitle();
QString splitFailed();
QString noTransferTables();
QString transferTitle();
QString transferredPrefix();
QString transferFailedPrefix();
QString tipTitle();
QString tipField();
QString invalidTip();
QString tipAdded();
QString tipFailedPrefix();
QString discountTitle();
QString discountReason();
QString invalidDiscount();
QString discountApplied();
QString discountFailedPrefix();
QString displayNotOpen();
// What the holder gives for an action it would not run.
} // namespace order_action_text

} // namespace kelvra
