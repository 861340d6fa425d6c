#pragma once
// The pieces of an order being entered by hand: one line, the payment and fulfilment modes
// with their labels, and the catalogue rules the product picker applies (sellability at the
// order's location and the stock label). Values only; the controller holds the draft.

#include "data/models/order_line_item.h"
#include "data/models/product_model.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// One line of the order being entered. `priceCents` and `qty` change when the line card reports
// an edit; the rest is fixed when the line is added. Prices are whole cents in the store's
// currency.
struct NewOrderLine {
    bool isCustom = false;
    QString variantId = {}; // empty for a custom line
    QString title = {};
    std::optional<QString> sku = {};
    qint64 priceCents = 0;
    double qty = 1;
    std::optional<QString> imageUrl = {};
    QStringList imageUrls = {};
    // The catalogue's price and tax flag of a product line: a line whose price was edited is
    // told apart by the first, the payment status needs the second.
    qint64 listPriceCents = 0;
    bool taxable = false;

    bool priceEdited() const;
    // Price × quantity in cents; a decimal quantity makes it a real, rounded once.
    qint64 amountCents() const;
    // A product line sends its price only when it was edited by someone allowed to.
    OrderLineItem toOrderLineItem(bool sendEditedPrice) const;
    bool operator==(const NewOrderLine &) const = default;
};

// What the product picker or the preselected product gives: a catalogue variant as a line.
NewOrderLine newOrderProductLine(const ProductModel &product, const VariantModel &variant);
// A custom line from the custom item dialog.
NewOrderLine newOrderCustomLine(QString description, qint64 priceCents, double qty);

// Kept to the thousandth the line card writes.
inline constexpr int kNewOrderQuantityDecimals = 3;

// A price or amount typed on the order: to the cent, further decimals rounded once on the
// digits typed (12.345 is 12.35); blank, letters and "1.2.3" are refused.
TypedDecimal newOrderTypedMoney(const QString &text);
// A quantity typed on the order, to the thousandth; more decimals are refused, never cut.
TypedDecimal newOrderTypedQuantity(const QString &text);

// In declaration order, as the payment chips show them.
enum class NewOrderPayment { unpaid, cash, card, bankTransfer, cod };
enum class NewOrderFulfilment { pickup, shipping, undecided };

QString newOrderPaymentLabel(NewOrderPayment mode);
QString newOrderFulfilmentLabel(NewOrderFulfilment mode);
// "cash", "card", "bank_transfer", "cash_on_delivery"; empty for unpaid.
QString newOrderPaymentGateway(NewOrderPayment mode);
bool newOrderPaymentTakesAmount(NewOrderPayment mode);

// Whether the variant may be sold at the location the search was made for: a "continue"
// policy always; one sold by unit or weight with a selling quantity above 0; else a location
// quantity above 0. The overall stock and the in-stock flag do not count.
bool newOrderVariantSellable(const VariantModel &variant);
bool newOrderProductSellable(const ProductModel &product);
// "Backorder OK", "Stock unknown at this location", "12 in stock", "2.500 kg in stock",
// "Out of stock", "Out of stock (kg)"; nothing without a variant.
std::optional<QString> newOrderStockLabel(const std::optional<VariantModel> &variant);
// A quantity as the line card writes it: "1", "1.500".
QString newOrderQuantityText(double quantity);

} // namespace kelvra
