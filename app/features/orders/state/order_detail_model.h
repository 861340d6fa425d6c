#pragma once
// The rules of the order sheet that need no widget: which blocks an order shows, the texts
// its customer, address, note, insurance claim, lines, batches, events and returns read as,
// and the receipt a stored order prints as.

#include "data/models/order_model.h"
#include "data/models/order_timeline_model.h"
#include "data/models/product_model.h"
#include "data/models/return_model.h"
#include "features/orders/state/order_perms.h"
#include "foundation/utils/json.h"
#include "services/printing/receipt_data.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelvra {

class AuthState;

// The sheet's money: the store's currency code, a blank, the amount grouped by thousands
// with two decimals ("MVR 1,520.50"). The sheet's code wins over the amount's.
class OrderMoneyFormat {
public:
    OrderMoneyFormat() = default;
    explicit OrderMoneyFormat(QString code)
        : m_code(std::move(code))
    {}
    QString operator()(const Money &amount) const;
    // A real from a figure the server sends loosely; rounded once to cents.
    QString operator()(double amount) const;

private:
    QString m_code = QString::fromLatin1(kDefaultCurrency);
};
OrderMoneyFormat orderMoneyFormat(const std::optional<QString> &currency);
// The selected store's code, "MVR" without a store or a code.
QString orderSheetCurrency(const AuthState &auth);

// ---- which blocks show ------------------------------------------------------------------

// Not flagged as a till order and its source not exactly "pos".
bool isNonPosOrder(const OrderModel &order);
bool hasFulfillmentActivity(const OrderModel &order);
bool showOrderTimeline(const OrderModel &order);
bool showOrderRefund(const OrderModel &order, const OrderPerms &perms);
bool showOrderMarkPaid(const OrderModel &order, const OrderPerms &perms);
bool orderSupportsPaymentProof(const OrderModel &order);

// ---- customer, address, pickup, note ------------------------------------------------------

std::optional<QString> orderRecipientName(const std::optional<CustomerAddress> &address);
// The customer's e-mail, else the order's, else empty.
QString orderCustomerEmail(const OrderModel &order);
// The order's name, the customer's, the shipping then billing recipient, the e-mail's local
// part, else "Walk-in" (no customer record) or "Guest".
QString orderCustomerDisplayName(const OrderModel &order);
// The first user-perceived character, upper-cased.
QString orderAvatarLetter(const QString &name);
// The customer's page opens only for a customer with an id.
std::optional<QString> orderCustomerLinkId(const OrderModel &order);

// Lines of address1, address2, "city, province, zip", country; "—" when none is left.
QString formatOrderAddress(const CustomerAddress &address);
// Digits and "+" only.
QString sanitizePhoneForTel(const QString &phone);

struct OrderPickupText {
    QString title;
    std::optional<QString> subtitle;
};
OrderPickupText orderPickupText(const OrderModel &order);

// None when blank, or when only the manual-order channel lines ("Channel: WhatsApp") are in it.
std::optional<QString> visibleOrderNote(const std::optional<QString> &note);

// "Shipping · Express, Gift wrap", or "Shipping" without titles.
QString orderShippingLabel(const OrderModel &order);
bool showOrderShippingRow(const OrderModel &order);

// ---- insurance --------------------------------------------------------------------------

// A number as it is, a text parsed, anything else 0; in cents, rounded once.
qint64 insuranceAmountCents(const Json &value);

struct OrderInsuranceFigures {
    QString claimId;
    std::optional<QString> payerName;
    std::optional<QString> claimReference;
    std::optional<QString> status;
    // In the order's currency.
    Money expected;
    std::optional<Money> approved;
    Money paid;
    Money outstanding;
};
std::optional<OrderInsuranceFigures> orderInsuranceFigures(const OrderModel &order);
// A payment can be recorded: write permission, a claim not denied, something outstanding.
bool insurancePaymentOffered(const OrderInsuranceFigures &figures, const OrderPerms &perms);

// ---- transactions -----------------------------------------------------------------------

enum class OrderTransactionRole { failed, refund, voided, taken };
QString orderTransactionKind(const TransactionModel &transaction); // lower-cased, "sale"
OrderTransactionRole orderTransactionRole(const TransactionModel &transaction);

// ---- lines and batches ------------------------------------------------------------------

struct OrderLineView {
    std::optional<QString> picture;
    std::optional<QString> vendor;
    std::optional<QString> productType;
    bool showVariant = false;
    QString sku; // trimmed
    QString metaLine;
};
// Whether the line lacks a picture, vendor or type and has a product to look them up in.
bool orderLineNeedsLookup(const LineItemModel &line);
// The line's own data, completed from `product` when it has loaded.
OrderLineView orderLineView(const LineItemModel &line, const std::optional<ProductModel> &product);

// "B12", else the lot number, else "Batch".
QString batchAllocationLabel(const LineItemBatchAllocation &allocation);
// Whole without decimals, else two: "4", "0.50".
QString batchQuantityText(double quantity);
// The label, two blanks, "×" and the quantity.
QString batchAllocationText(const LineItemBatchAllocation &allocation);
bool batchAllocationFlagged(const LineItemBatchAllocation &allocation);
// "Tap to open batch" only where a tap opens it.
QString batchAllocationTooltip(const LineItemBatchAllocation &allocation, bool opensBatch);

// ---- timeline and returns ---------------------------------------------------------------

bool isAdjustmentEvent(const OrderEventModel &event);
// An adjustment event's title: "Exchange completed" for the exchange mode, else "Order items
// amended".
QString orderAdjustmentEventTitle(const OrderEventModel &event);
// "Total MVR 100.00 → MVR 120.00 · 1 × A, 2 × B, +1 more" and the exchange forms.
QString orderAdjustmentSummary(const Json &metadata);
// The metadata entries an event lists: not null, not a tracking or actor key, in order.
QList<std::pair<QString, QString>> orderEventMetadataEntries(const OrderEventModel &event);
QString emptyFulfillmentHint(const OrderModel &order);

QString returnStatusLabel(ReturnStatus status);
QString returnTypeLabel(ReturnType type);

// ---- what the returns hold of each line ---------------------------------------------------

// Units of one order line that its returns already hold. A refund or store-credit return
// that is completed or has been paid out gave the money back; any other return that is not
// declined or cancelled (under way, or an exchange) still holds its units.
struct OrderLineReturns {
    std::int64_t refundedUnits = 0;
    std::int64_t refundedCents = 0;
    std::int64_t otherUnits = 0;

    std::int64_t heldUnits() const { return refundedUnits + otherUnits; }
    bool operator==(const OrderLineReturns &) const = default;
};
// By order line id.
QHash<QString, OrderLineReturns> orderLineReturns(const QList<ReturnRequestModel> &returns);
// "Refunded 1 · MVR 45.00", "In returns: 2", or both joined with " · "; empty for nothing.
QString orderLineReturnsText(const OrderLineReturns &held,
                             const std::function<QString(const Money &)> &money);
// The payment card's row of what went back: "Refunded", with " · 1 item" or " · 3 items"
// when the returns name the units.
QString orderRefundedLabel(const QHash<QString, OrderLineReturns> &byLine);

// ---- receipt ----------------------------------------------------------------------------

// The shop's and cashier's values a stored order's receipt prints with.
ReceiptData::OrderExtras orderReceiptExtras(const OrderModel &order, const AuthState &auth);
// The invoice's print name: the order number, else the order id.
QString orderInvoiceName(const OrderModel &order);
// "invoice-1042.pdf" reduced to a clean base name; the order id stands in for a missing number.
QString orderInvoiceFileName(const OrderModel &order);

} // namespace kelvra
