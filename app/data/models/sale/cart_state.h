#pragma once
// The sale being built on the register (CartState) and its lines (CartItem): immutable values
// changed only by copy-with. Amounts are whole cents (a real becomes cents once, through
// toCents, where it is read or typed); a weighed line's amount is its quantity times its unit
// price taken to cents; the cart's sums add the lines' cents, saturating.

#include "data/models/customer_model.h"
#include "data/models/money.h"
#include "data/models/product_model.h"
#include "data/models/record_fields.h"
#include "data/models/shipping_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// A line's free-form properties: a JSON object compared and hashed without regard to key
// order (1 and 1.0 alike), handed out read-only.
class CartLineProperties {
public:
    CartLineProperties() = default;
    explicit CartLineProperties(Json object);

    const Json &json() const { return m_json; }
    bool operator==(const CartLineProperties &other) const;
    std::size_t hash() const;
    QString toString() const;

private:
    Json m_json = Json::object();
};

namespace cart_field {

// Money in whole cents from a JSON number within ±kMaxMoneyAmount; anything else fails the
// line. Written as the real once.
struct RequiredAmount : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return centsToDouble(cents); }
};

// As RequiredAmount, null or missing being 0.
struct AmountOrZero : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t cents) { return centsToDouble(cents); }
};

// Whole cents from a JSON number, or null/missing for absent; anything else fails the line.
// One beyond the shop's range saturates and is refused by the cart's amount check.
struct OptionalAmount : field::Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &cents);
};

// A JSON number truncated toward zero; anything else fails the line.
struct RequiredWhole : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

// A JSON number, or null/missing for absent; anything else fails the line.
struct OptionalReal : field::Plain<std::optional<double>> {
    static std::optional<double> read(const Json &value, const QString &where);
    static Json write(const std::optional<double> &value);
};

// A JSON object, or null/missing for none.
struct Properties : field::Plain<std::optional<CartLineProperties>> {
    static std::optional<CartLineProperties> read(const Json &value, const QString &where);
    static Json write(const std::optional<CartLineProperties> &value);
};

struct TaxRate : field::Plain<double> {
    static double initial() { return 0.1; }
};

} // namespace cart_field

#define KELVRA_CART_ITEM_FIELDS(X)                                                                 \
    X(id, "id", field::Text)                                                                       \
    X(variantId, "variant_id", field::Text)                                                        \
    X(productId, "product_id", field::Text)                                                        \
    X(title, "title", field::Text)                                                                 \
    X(variantTitle, "variant_title", field::OptionalText)                                          \
    X(sku, "sku", field::OptionalText)                                                             \
    X(imageUrl, "image_url", field::OptionalText)                                                  \
    X(priceCents, "price", cart_field::RequiredAmount)                                             \
    X(quantity, "quantity", cart_field::RequiredWhole)                                             \
    X(discountCents, "discount", cart_field::AmountOrZero)                                         \
    X(taxable, "taxable", field::FlagOr<true>)                                                     \
    X(properties, "properties", cart_field::Properties)                                            \
    X(originalPriceCents, "original_price", cart_field::OptionalAmount)                            \
    X(priceOverrideReason, "price_override_reason", field::OptionalText)                           \
    X(soldByWeight, "sold_by_weight", field::FlagOr<false>)                                        \
    X(soldByUnit, "sold_by_unit", field::FlagOr<false>)                                            \
    X(weight, "weight", cart_field::OptionalReal)                                                  \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(unitPriceCents, "unit_price", cart_field::OptionalAmount)                                    \
    X(enteredQuantity, "entered_quantity", cart_field::OptionalReal)                               \
    X(enteredUnitCode, "entered_unit_code", field::OptionalText)                                   \
    X(baseQuantity, "base_quantity", cart_field::OptionalReal)                                     \
    X(baseUnitCode, "base_unit_code", field::OptionalText)                                         \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(tareValue, "tare_value", cart_field::OptionalReal)                                           \
    X(tareUnitCode, "tare_unit_code", field::OptionalText)                                         \
    X(batchId, "batch_id", field::OptionalText)                                                    \
    X(batchLabel, "batch_label", field::OptionalText)                                              \
    X(inventoryPolicy, "inventory_policy", field::OptionalText)                                    \
    X(availableQuantity, "available_quantity", cart_field::OptionalReal)                           \
    X(isCustom, "is_custom", field::FlagOr<false>)                                                 \
    X(requiresShipping, "requires_shipping", field::FlagOr<true>)

// One line of the sale. Reading is strict: a value of the wrong type fails the whole line.
class CartItem {
public:
    KELVRA_RECORD_MEMBERS(CartItem, KELVRA_CART_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(CartItem)
    static CartItem fromJson(const Json &json);
    // All 32 keys, absent ones as null.
    Json toJson() const;

    // Sold by unit, or weighed with a weight above 0: the price covers the whole amount.
    bool isUnitBased() const;
    // The amount entered on a unit-based line: enteredQuantity, else weight.
    std::optional<double> enteredAmount() const;
    // The cart carries no currency: its amounts are in the default one.
    Money price() const { return Money::fromCents(m_fields.priceCents); }
    Money discount() const { return Money::fromCents(m_fields.discountCents); }
    std::optional<Money> originalPrice() const;
    std::optional<Money> unitPrice() const;
    // Before the line discount: amount × unit price taken to cents, else price on a unit-based
    // line; price × quantity otherwise (saturating). This is also the line's tax base. An
    // amount that is no number gives the most cents, so the cart's check refuses it.
    std::int64_t subtotalCents() const;
    std::int64_t totalCents() const
    {
        return subtractCents(subtotalCents(), m_fields.discountCents);
    }
    Money subtotal() const { return Money::fromCents(subtotalCents()); }
    Money total() const { return Money::fromCents(totalCents()); }
    QString displayTitle() const;
    QString displayQuantity() const;
    std::optional<QString> effectivePriceUnitCode() const;
    bool hasPriceOverride() const;
    bool allowsOversell() const;
    std::optional<std::int64_t> maxCartQuantity() const;
    bool canSetQuantity(std::int64_t quantity) const;
    std::optional<double> maxEnteredQuantity() const;
    bool canSellEnteredQuantity(std::optional<double> amount) const;

    // The order line the server reads; display fields are always sent for a custom line.
    Json toOrderLinePayload(bool includeDisplayFields = false) const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CartItem)

#define KELVRA_CART_STATE_FIELDS(X)                                                                \
    X(items, "items", field::Plain<QList<CartItem>>)                                               \
    X(customer, "customer", field::Plain<std::optional<CustomerModel>>)                            \
    X(discountCode, "discountCode", field::Plain<std::optional<QString>>)                          \
    X(discountAmountCents, "discountAmount", field::Plain<std::int64_t>)                           \
    X(isManualDiscount, "isManualDiscount", field::Plain<bool>)                                    \
    X(manualDiscountReason, "manualDiscountReason", field::Plain<std::optional<QString>>)          \
    X(note, "note", field::Plain<std::optional<QString>>)                                          \
    X(taxRate, "taxRate", cart_field::TaxRate)                                                     \
    X(fulfillmentType, "fulfillmentType", field::Plain<std::optional<QString>>)                    \
    X(shippingMethod, "shippingMethod", field::Plain<std::optional<SelectedShippingMethod>>)       \
    X(shippingAddress, "shippingAddress", field::Plain<std::optional<CustomerAddress>>)            \
    X(billingAddress, "billingAddress", field::Plain<std::optional<CustomerAddress>>)

// The whole cart. Its sums are computed on each access; nothing is cached.
class CartState {
public:
    KELVRA_RECORD_MEMBERS(CartState, KELVRA_CART_STATE_FIELDS)
    KELVRA_RECORD_VALUE(CartState)

    bool isEmpty() const { return m_fields.items.isEmpty(); }
    bool hasItems() const { return !isEmpty(); }
    std::int64_t totalItems() const;

    // Each line's amount is taken to cents first, then the cents are added.
    std::int64_t subtotalCents() const;
    std::int64_t itemsDiscountCents() const;
    std::int64_t totalDiscountCents() const;
    std::int64_t discountedSubtotalCents() const;
    Money discountAmount() const { return Money::fromCents(m_fields.discountAmountCents); }
    Money subtotal() const { return Money::fromCents(subtotalCents()); }
    Money itemsDiscount() const { return Money::fromCents(itemsDiscountCents()); }
    Money totalDiscount() const { return Money::fromCents(totalDiscountCents()); }
    Money discountedSubtotal() const { return Money::fromCents(discountedSubtotalCents()); }

    // The flat-rate figures below are only the cart tabs' captured total and the gift card
    // section's estimate: nothing shows or charges them. What the register shows and checkout
    // charges is the checkout total from the store's tax rules, which comes later and lives
    // apart from this record.
    std::int64_t taxAmountCents() const;
    std::int64_t totalCents() const;
    Money taxAmount() const { return Money::fromCents(taxAmountCents()); }
    Money total() const { return Money::fromCents(totalCents()); }

    bool hasShippableItems() const;
    QString customerDisplayName() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CartState)

// Why the cart holds more than a sale may, or none: a line's quantity outside 1 to
// kMaxLineQuantity, a negative price or line total, a sum beyond kMaxMoneyAmount either way.
// The cart holder refuses a change that would make one.
std::optional<QString> cartAmountProblem(const CartState &cart);
// Why a line may not hold `quantity`, or none.
std::optional<QString> cartQuantityProblem(std::int64_t quantity);

// A time stamp for a new line id: the current time in milliseconds, but never the same
// value twice in a run, so two lines made in one millisecond keep apart.
std::int64_t nextCartLineStamp();

// The line made from a catalogue variant, counted by the piece or (sold by unit or weight)
// priced per unit without an entered amount.
CartItem toCartItem(const VariantModel &variant, const QString &productTitle,
                    const std::optional<QString> &imageUrl, std::int64_t quantity,
                    std::optional<double> availableQuantity = std::nullopt);
// A measured amount times a unit price, taken to cents; an amount that is no number gives the
// most cents, so the cart's check refuses the line.
std::int64_t cartWeighedCents(double amount, std::int64_t unitPriceCents);

// A weighed or unit-priced line for an entered amount.
CartItem toWeightBasedCartItem(const VariantModel &variant, const QString &productTitle,
                               const std::optional<QString> &imageUrl, const QString &unitCode,
                               Money unitPrice, double enteredQuantity);

} // namespace kelvra
