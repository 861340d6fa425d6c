#pragma once
// What the hub's purchase orders and the new-order editor show and check, without widgets:
// an ingredient's price per purchase unit, the field checks of the editor and of the line,
// header and receipt dialogs, the money text, the totals in cents, the steps each status
// offers, and the bodies the dialogs hand to the holder.

#include "data/api/uncertain_outcome.h"
#include "data/models/restaurant/purchase_order_records.h"
#include "data/models/restaurant/restaurant_inventory_records.h"
#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

inline constexpr auto kPurchaseOrderQuantityError = "Enter a quantity of at least 0.001";
inline constexpr auto kPurchaseOrderAmountError = "Enter 0 or more";
inline constexpr auto kPurchaseOrderExceedsError = "Exceeds ordered quantity";

// The price of one purchase unit, in millionths: "cost_per_unit" (one storage unit) times
// "conversion_factor" when the purchase unit is there and differs from the storage unit (an
// absent factor counts as 1, an unreadable one as 0); else the plain cost.
std::int64_t purchaseOrderPurchasePriceMicros(const InventoryIngredient &ingredient);
// Millionths as a decimal text with every digit it has, one decimal kept when whole: 6000000
// is "6.0", 2500000 "2.5", 5000004 "5.000004".
QString purchaseOrderPriceText(std::int64_t micros);
// The unit a new line of the ingredient is bought in: "purchase_unit", else "storage_unit".
QString purchaseOrderUnit(const InventoryIngredient &ingredient);

// The trimmed text read as a decimal number; none when it does not read or is not finite.
std::optional<double> purchaseOrderNumber(const QString &text);
// The editor's check: a finite number not below 0, and for a quantity not below 0.001; a unit
// price has at most six decimals ("Use at most 6 decimals.").
std::optional<QString> purchaseOrderFieldError(const QString &text, bool quantity);
// A tax or shipping amount: 0 or more, at most two decimals.
std::optional<QString> purchaseOrderMoneyError(const QString &text);
// A unit price as typed, in millionths; none when it does not read or has more decimals.
std::optional<std::int64_t> purchaseOrderUnitPriceMicros(const QString &text);
// The text read as money, 0 when it does not read (the totals never fail).
std::int64_t purchaseOrderCents(const QString &text);
// A line's total: quantity times the exact price, shown to the cent, 0 for a text that does
// not read.
std::int64_t purchaseOrderLineCents(const QString &quantity, const QString &price);
// "MVR 1,234.50"; without a currency "1,234.50".
QString purchaseOrderMoneyText(std::int64_t cents, const std::optional<QString> &currency);
// " (MVR)", or nothing without a currency.
QString purchaseOrderCurrencySuffix(const std::optional<QString> &currency);
// A total with two decimals and no currency: "1480.00".
QString purchaseOrderTotalText(std::int64_t cents);

// One line of the editor: the ingredient and the two texts as typed.
struct PurchaseOrderEditorLine {
    InventoryIngredient ingredient;
    QString quantity;
    QString price;
};
// The editor's payload: the lines' {"ingredient_id", "quantity_ordered", "unit_price",
// "unit"}, the notes trimmed. Only called once every field passed its check.
PurchaseOrderDraft purchaseOrderDraft(const QString &supplierId,
                                      const QList<PurchaseOrderEditorLine> &lines,
                                      std::optional<QDate> expectedDate, const QString &notes,
                                      const QString &tax, const QString &shipping);

// The buttons of the details dialog, in their order.
enum class PurchaseOrderStep { addItem, editDetails, submit, confirm, receive, cancel, remove };
QList<PurchaseOrderStep> purchaseOrderSteps(const PurchaseOrderDetails &order);
// "Ordered 10 sack - Received 4".
QString purchaseOrderLineSubtitle(const PurchaseOrderLine &line);

// A receipt field: not below what the line received already ("Enter a valid quantity") and
// not above what it ordered ("Exceeds ordered quantity").
std::optional<QString> purchaseOrderReceiptError(const QString &text,
                                                 const PurchaseOrderLine &line);
// Every line with its field's total, {"purchase_order_item_id", "quantity_received"}.
Json purchaseOrderReceiptLines(const QList<PurchaseOrderLine> &lines, const QStringList &texts);

// The header dialog's body: {"supplier_id", "tax", "shipping", "expected_date" (null when the
// field is empty), "notes" as typed}.
Json purchaseOrderHeaderFields(const QString &supplierId, const QString &tax,
                               const QString &shipping, const QString &expectedDate,
                               const QString &notes);
// A line dialog's check: "Enter a valid quantity" unless a finite number of at least `minimum`.
std::optional<QString> purchaseOrderLineError(const QString &text, double minimum);
// The line dialog's unit price: that check, and at most six decimals.
std::optional<QString> purchaseOrderLinePriceError(const QString &text);

// The save step of the new-order editor. The restaurant it was opened for is remembered; the
// one selected now is asked just before the create and again after it, from the session, so
// a switch meanwhile is told rather than saved into (or reported for) the wrong restaurant.
// One Idempotency-Key from the editor's opening to its last "Save Draft": a draft saved again
// after no answer is made once; a draft the server refused and then edited goes under a new
// one.
class PurchaseOrderDraftSaver {
public:
    using Restaurant = std::function<std::optional<QString>()>;
    using Shown = std::function<bool()>;

    PurchaseOrderDraftSaver(std::shared_ptr<RestaurantInventoryNotifier> holder,
                            QString restaurantId, Restaurant selectedRestaurant, Shown hubShown,
                            RetryKey<PurchaseOrderDraft>::NewKey newKey = {});

    // None once the draft is saved; else the sentence for the editor.
    QCoro::Task<std::optional<QString>> save(PurchaseOrderDraft draft);
    const QString &key() const { return m_key.key(); }

private:
    std::shared_ptr<RestaurantInventoryNotifier> m_holder;
    QString m_restaurantId;
    Restaurant m_selected;
    Shown m_shown;
    RetryKey<PurchaseOrderDraft> m_key;
};

} // namespace kelvra
