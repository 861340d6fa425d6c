#pragma once
// A retail order as the backend returns it, with its lines and payments. Built only from an
// answer's JSON: the raw object is normalised first (empty arrays the server sends for
// missing objects, free-text addresses), then every key is read by one rule. Texts, flags,
// times, objects and lists are strict: a value of the wrong kind fails the whole order.
// Ids and optional counts are lenient and never fail; unreadable money reads as 0, but money
// beyond the shop's range fails the order.

#include "data/models/customer_model.h"
#include "data/models/location_model.h"
#include "data/models/money.h"
#include "data/models/product_model.h"
#include "data/models/record_fields.h"
#include "data/models/shipping_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelvra {

// A JSON object kept whole as the server sent it (a line's properties, an insurance claim).
class JsonObjectValue {
public:
    JsonObjectValue() = default;
    explicit JsonObjectValue(Json object)
        : m_json(std::move(object))
    {}

    const Json &json() const { return m_json; }
    bool operator==(const JsonObjectValue &other) const { return m_json == other.m_json; }
    std::size_t hash() const;
    QString toString() const;

private:
    Json m_json = Json::object();
};

namespace order_field {

// Any value through NullableIdConverter; null or missing is absent.
struct OptionalId : field::Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &where);
    static Json write(const std::optional<QString> &value);
};

// Through NullableIntConverter: an integer, a real truncated, a text holding an integer.
struct OptionalInt : field::Plain<std::optional<std::int64_t>> {
    static std::optional<std::int64_t> read(const Json &value, const QString &where);
    static Json write(const std::optional<std::int64_t> &value);
};

// An order's count of items, a sum of its lines' quantities.
using OptionalItemCount = field::OptionalDecimalQuantityUpTo<1'000'000'000>;

// A line's price, discount or cost: no line sells below nothing, so a negative one fails the
// order; unreadable reads as 0 (absent), as for the order's totals.
using LineAmount = field::AmountOf<field::AmountSign::unsignedOnly, field::AmountText::lenient>;
using OptionalLineAmount =
    field::OptionalAmountOf<field::AmountSign::unsignedOnly, field::AmountText::lenient>;

// A JSON string; null or missing is `Default`; another kind fails the record.
template<const char *Default> struct TextOr : field::Plain<QString> {
    static QString initial() { return QString::fromLatin1(Default); }
    static QString read(const Json &value, const QString &where)
    {
        if (value.is_null())
            return initial();
        return field::Text::read(value, where);
    }
    static Json write(const QString &value) { return field::Text::write(value); }
};

// ISO 8601 text. With a zone or offset it is an instant kept in UTC; without one, local time.
struct Time : field::Plain<std::optional<QDateTime>> {
    static std::optional<QDateTime> read(const Json &value, const QString &where);
    static Json write(const std::optional<QDateTime> &value);
};

// A JSON object taken whole, or null; anything else fails the record.
struct Object : field::Plain<std::optional<JsonObjectValue>> {
    static std::optional<JsonObjectValue> read(const Json &value, const QString &where);
    static Json write(const std::optional<JsonObjectValue> &value);
};

inline constexpr char kPendingStatus[] = "pending";
inline constexpr char kSuccessStatus[] = "success";

} // namespace order_field

#define KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS(X)                                                     \
    X(id, "id", field::Id)                                                                         \
    X(vendor, "vendor", field::OptionalText)                                                       \
    X(productType, "product_type", field::OptionalText)                                            \
    X(primaryImage, "primary_image", field::OptionalRecord<ProductImage>)

class LineItemProductRef {
public:
    KELVRA_RECORD_MEMBERS(LineItemProductRef, KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS)
    KELVRA_RECORD_VALUE(LineItemProductRef)
    static LineItemProductRef fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LineItemProductRef)

#define KELVRA_LINE_ITEM_VARIANT_REF_FIELDS(X)                                                     \
    X(id, "id", field::Id)                                                                         \
    X(image, "image", field::OptionalRecord<ProductImage>)

class LineItemVariantRef {
public:
    KELVRA_RECORD_MEMBERS(LineItemVariantRef, KELVRA_LINE_ITEM_VARIANT_REF_FIELDS)
    KELVRA_RECORD_VALUE(LineItemVariantRef)
    static LineItemVariantRef fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LineItemVariantRef)

// The batch an allocation names. The expiration date stays the server's text.
#define KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS(X)                                                   \
    X(id, "id", field::Id)                                                                         \
    X(batchNumber, "batch_number", field::OptionalText)                                            \
    X(lotNumber, "lot_number", field::OptionalText)                                                \
    X(expirationDate, "expiration_date", field::OptionalText)                                      \
    X(status, "status", field::OptionalText)

class LineItemBatchSummary {
public:
    KELVRA_RECORD_MEMBERS(LineItemBatchSummary, KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS)
    KELVRA_RECORD_VALUE(LineItemBatchSummary)
    static LineItemBatchSummary fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LineItemBatchSummary)

// The part of a line's quantity taken from one stock batch.
#define KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS(X)                                                \
    X(id, "id", field::Id)                                                                         \
    X(batchId, "batch_id", field::Id)                                                              \
    X(locationId, "location_id", order_field::OptionalId)                                          \
    X(quantity, "quantity", field::DecimalQuantity)                                                \
    X(unitCostCents, "unit_cost", order_field::LineAmount)                                         \
    X(restocked, "restocked", field::Flag)                                                         \
    X(batch, "batch", field::OptionalRecord<LineItemBatchSummary>)

class LineItemBatchAllocation {
public:
    KELVRA_RECORD_MEMBERS(LineItemBatchAllocation, KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS)
    KELVRA_RECORD_VALUE(LineItemBatchAllocation)
    static LineItemBatchAllocation fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LineItemBatchAllocation)

#define KELVRA_LINE_ITEM_MODEL_FIELDS(X)                                                           \
    X(id, "id", field::Id)                                                                         \
    X(orderId, "order_id", order_field::OptionalId)                                                \
    X(productId, "product_id", order_field::OptionalId)                                            \
    X(variantId, "variant_id", order_field::OptionalId)                                            \
    X(title, "title", field::Text)                                                                 \
    X(variantTitle, "variant_title", field::OptionalText)                                          \
    X(sku, "sku", field::OptionalText)                                                             \
    X(quantity, "quantity", field::DecimalQuantity)                                                \
    X(priceCents, "price", order_field::LineAmount)                                                \
    X(totalDiscountCents, "total_discount", order_field::LineAmount)                               \
    X(subtotalCents, "subtotal", order_field::LineAmount)                                          \
    X(soldByUnit, "sold_by_unit", field::Flag)                                                     \
    X(soldByWeight, "sold_by_weight", field::Flag)                                                 \
    X(enteredQuantity, "entered_quantity", field::OptionalDecimalQuantity)                         \
    X(enteredUnitCode, "entered_unit_code", field::OptionalText)                                   \
    X(priceUnitCode, "price_unit_code", field::OptionalText)                                       \
    X(unitPriceCents, "unit_price", order_field::OptionalLineAmount)                               \
    X(taxable, "taxable", field::FlagOr<true>)                                                     \
    X(requiresShipping, "requires_shipping", field::FlagOr<true>)                                  \
    X(fulfillmentStatus, "fulfillment_status", field::OptionalText)                                \
    X(properties, "properties", order_field::Object)                                               \
    X(batchId, "batch_id", order_field::OptionalId)                                                \
    X(locationId, "location_id", order_field::OptionalId)                                          \
    X(location, "location", field::OptionalRecord<LocationModel>)                                  \
    X(batchAllocations, "batch_allocations", field::RecordList<LineItemBatchAllocation>)           \
    X(variant, "variant", field::OptionalRecord<LineItemVariantRef>)                               \
    X(product, "product", field::OptionalRecord<LineItemProductRef>)

// One line of an order. `quantity` may be fractional; a unit or weight line also carries what
// the cashier entered (`enteredQuantity` in `enteredUnitCode`, priced per `priceUnitCode`).
// Its money is whole cents in the order's currency (the line names none).
class LineItemModel {
public:
    KELVRA_RECORD_MEMBERS(LineItemModel, KELVRA_LINE_ITEM_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(LineItemModel)
    // Normalises the line first (preprocessLineItemJson).
    static LineItemModel fromJson(const Json &json);
    Json toJson() const;

    // "properties", "tax_lines" and "discount_allocations" that are arrays become null.
    static Json preprocessLineItemJson(const Json &line);

    // The entered (else sold) quantity, whole or with 3 decimals, then " " + the unit code.
    QString displayQuantity() const;
    // In cents: the server's subtotal when above 0, else price × quantity − discount.
    std::int64_t displayLineTotalCents() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LineItemModel)

#define KELVRA_TRANSACTION_MODEL_FIELDS(X)                                                         \
    X(id, "id", order_field::OptionalId)                                                           \
    X(orderId, "order_id", order_field::OptionalId)                                                \
    X(kind, "kind", field::OptionalText)                                                           \
    X(gateway, "gateway", field::OptionalText)                                                     \
    X(status, "status", order_field::TextOr<order_field::kSuccessStatus>)                          \
    X(amountCents, "amount", field::LenientAmount)                                                 \
    X(currency, "currency", field::OptionalText)                                                   \
    X(authorization, "authorization", field::OptionalText)                                         \
    X(errorCode, "error_code", field::OptionalText)                                                \
    X(message, "message", field::OptionalText)                                                     \
    X(createdAt, "created_at", order_field::Time)

// One payment event of an order: kind "sale"/"capture" takes money, "refund" returns it.
class TransactionModel {
public:
    KELVRA_RECORD_MEMBERS(TransactionModel, KELVRA_TRANSACTION_MODEL_FIELDS)
    // In the transaction's own currency, else the default one.
    Money amount() const
    {
        return Money::fromCents(m_fields.amountCents, m_fields.currency.value_or(QString()));
    }
    KELVRA_RECORD_VALUE(TransactionModel)
    static TransactionModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(TransactionModel)

#define KELVRA_ORDER_CUSTOMER_FIELDS(X)                                                            \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::OptionalText)                                                           \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)

// The customer summary inside an order.
class OrderCustomer {
public:
    KELVRA_RECORD_MEMBERS(OrderCustomer, KELVRA_ORDER_CUSTOMER_FIELDS)
    KELVRA_RECORD_VALUE(OrderCustomer)
    static OrderCustomer fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(OrderCustomer)

#define KELVRA_ORDER_ACTOR_FIELDS(X)                                                               \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::OptionalText)                                                           \
    X(email, "email", field::OptionalText)

// The user who last changed an order.
class OrderActor {
public:
    KELVRA_RECORD_MEMBERS(OrderActor, KELVRA_ORDER_ACTOR_FIELDS)
    KELVRA_RECORD_VALUE(OrderActor)
    static OrderActor fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(OrderActor)

#define KELVRA_ORDER_MODEL_FIELDS(X)                                                               \
    X(id, "id", field::Id)                                                                         \
    X(orderNumber, "order_number", order_field::OptionalInt)                                       \
    X(orderName, "order_name", field::OptionalText)                                                \
    X(customerId, "customer_id", order_field::OptionalId)                                          \
    X(customerName, "customer_name", field::OptionalText)                                          \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(financialStatus, "financial_status", order_field::TextOr<order_field::kPendingStatus>)       \
    X(fulfillmentStatus, "fulfillment_status", field::OptionalText)                                \
    X(deliveryStatus, "delivery_status", field::OptionalText)                                      \
    X(fulfillmentType, "fulfillment_type", field::OptionalText)                                    \
    X(pickupLocationId, "pickup_location_id", order_field::OptionalId)                             \
    X(pickupAt, "pickup_at", order_field::Time)                                                    \
    X(readyForPickupAt, "ready_for_pickup_at", order_field::Time)                                  \
    X(pickedUpAt, "picked_up_at", order_field::Time)                                               \
    X(currency, "currency", field::OptionalText)                                                   \
    X(subtotalPriceCents, "subtotal_price", field::LenientAmount)                                  \
    X(totalShippingCents, "total_shipping", field::LenientAmount)                                  \
    X(totalTaxCents, "total_tax", field::LenientAmount)                                            \
    X(totalDiscountsCents, "total_discounts", field::LenientAmount)                                \
    X(totalPriceCents, "total_price", field::LenientAmount)                                        \
    X(tipAmountCents, "tip_amount", field::LenientAmount)                                          \
    X(taxesIncluded, "taxes_included", field::Flag)                                                \
    X(isPaid, "is_paid", field::Flag)                                                              \
    X(isFulfilled, "is_fulfilled", field::Flag)                                                    \
    X(isCancelled, "is_cancelled", field::Flag)                                                    \
    X(isPosOrder, "is_pos_order", field::Flag)                                                     \
    X(supportsLocationFulfillment, "supports_location_fulfillment", field::Flag)                   \
    X(totalItems, "total_items", order_field::OptionalItemCount)                                   \
    X(customer, "customer", field::OptionalRecord<OrderCustomer>)                                  \
    X(lineItems, "line_items", field::RecordList<LineItemModel>)                                   \
    X(transactions, "transactions", field::RecordList<TransactionModel>)                           \
    X(insuranceClaim, "insurance_claim", order_field::Object)                                      \
    X(sourceName, "source_name", field::OptionalText)                                              \
    X(gateway, "gateway", field::OptionalText)                                                     \
    X(note, "note", field::OptionalText)                                                           \
    X(tags, "tags", field::TextList)                                                               \
    X(shippingAddress, "shipping_address", field::OptionalRecord<CustomerAddress>)                 \
    X(shippingLines, "shipping_lines", field::RecordList<SelectedShippingMethod>)                  \
    X(billingAddress, "billing_address", field::OptionalRecord<CustomerAddress>)                   \
    X(processedAt, "processed_at", order_field::Time)                                              \
    X(cancelledAt, "cancelled_at", order_field::Time)                                              \
    X(cancelReason, "cancel_reason", field::OptionalText)                                          \
    X(closedAt, "closed_at", order_field::Time)                                                    \
    X(createdAt, "created_at", order_field::Time)                                                  \
    X(updatedAt, "updated_at", order_field::Time)                                                  \
    X(updatedByUserId, "updated_by_user_id", order_field::OptionalId)                              \
    X(updatedBy, "updated_by", field::OptionalRecord<OrderActor>)

// Money is whole cents in the order's currency; an unreadable amount reads as 0, one beyond
// the shop's range fails the order. Statuses
// stay the server's free text ("pending" when absent).
class OrderModel {
public:
    KELVRA_RECORD_MEMBERS(OrderModel, KELVRA_ORDER_MODEL_FIELDS)
    // The order's money in its currency, else the default one.
    QString moneyCurrency() const { return m_fields.currency.value_or(QString()); }
    Money subtotalPrice() const { return money(m_fields.subtotalPriceCents); }
    Money totalShipping() const { return money(m_fields.totalShippingCents); }
    Money totalTax() const { return money(m_fields.totalTaxCents); }
    Money totalDiscounts() const { return money(m_fields.totalDiscountsCents); }
    Money totalPrice() const { return money(m_fields.totalPriceCents); }
    Money tipAmount() const { return money(m_fields.tipAmountCents); }
    KELVRA_RECORD_VALUE(OrderModel)
    // Normalises first (preprocessOrderJson); the caller's object is never changed.
    static OrderModel fromJson(const Json &json);
    Json toJson() const;

    // Empty arrays under the object keys become null, free-text addresses are split, lines
    // and transactions are normalised.
    static Json preprocessOrderJson(const Json &order);
    // Each listed key whose value is an array (empty or not) holds null instead.
    static Json preprocessMapFields(const Json &object, const QStringList &keys);
    // Without a non-empty "address1", the free-text "address" becomes address1 / address2.
    static Json normalizeAddressJson(const Json &address);

    // The server's "updated_at" text as it came: QDateTime keeps milliseconds only, and the
    // optimistic check must send back exactly what the server wrote.
    const std::optional<QString> &updatedAtText() const { return m_updatedAtText; }
    // "updated_at" in UTC as ISO 8601: the server's text when it already names UTC.
    std::optional<QString> expectedUpdatedAt() const;

    // The order name when there is one (even empty), else "#" + number; "" without either.
    QString displayOrderNumber() const;
    // The line count when no total is given, else the total (whole, or with 3 decimals).
    QString displayTotalItems() const;
    // "3 lines · 1.250 kg, 2 pcs" when unit or weight lines exist, else "4 items".
    QString displayItemSummary() const;

private:
    Money money(std::int64_t cents) const { return Money::fromCents(cents, moneyCurrency()); }

    Fields m_fields;
    std::optional<QString> m_updatedAtText;
};
KELVRA_RECORD_QHASH(OrderModel)

} // namespace kelvra
