#pragma once
// A quotation on the retail backend and its lines, read strictly: a field of the wrong JSON
// type fails the record, and one unreadable quotation fails the answer that holds it. Money
// (whole cents) and quantities read leniently (text that holds no number reads as absent or
// 0); an amount beyond the shop's range fails. Dates stay the backend's text; screens parse
// them where they show them.

#include "data/models/money.h"
#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// In workflow order; the filter chips list them in this order.
enum class QuotationStatus {
    draft,
    pendingApproval,
    approved,
    sent,
    viewed,
    accepted,
    declined,
    partiallyConverted,
    converted,
    expired,
    cancelled,
};

inline constexpr int kQuotationStatusCount = 11;

// All eleven, in order.
const QList<QuotationStatus> &allQuotationStatuses();
// "pending_approval"; the same text both ways on the wire.
QString quotationStatusWireText(QuotationStatus status);
// None for a text that is no status.
std::optional<QuotationStatus> quotationStatusFromWire(const QString &text);
// "Pending approval".
QString quotationStatusLabel(QuotationStatus status);
// "QuotationStatus.pendingApproval".
QString enumText(QuotationStatus status);

namespace field {

// A status's wire text; anything else (null and missing too) fails the record, naming the
// text received and the ones supported.
struct QuotationStatusKind : Plain<QuotationStatus> {
    static QuotationStatus initial() { return QuotationStatus::draft; }
    static QuotationStatus read(const Json &value, const QString &where);
    static Json write(QuotationStatus value);
};

// A JSON array kept as it came, or null; another type fails the record.
struct OptionalJsonArray : Plain<std::optional<Json>> {
    static std::optional<Json> read(const Json &value, const QString &where);
    static Json write(const std::optional<Json> &value) { return value ? *value : Json(nullptr); }
};

} // namespace field

#define KELVRA_QUOTATION_ITEM_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(productId, "product_id", field::OptionalText)                                                \
    X(variantId, "variant_id", field::OptionalText)                                                \
    X(title, "title", field::Text)                                                                 \
    X(variantTitle, "variant_title", field::OptionalText)                                          \
    X(sku, "sku", field::OptionalText)                                                             \
    X(unitPriceCents, "unit_price", field::LenientAmount)                                          \
    X(quantity, "quantity", field::DecimalQuantity)                                                \
    X(discountAmountCents, "discount_amount", field::LenientAmount)                                \
    X(taxAmountCents, "tax_amount", field::LenientAmount)                                          \
    X(lineTotalCents, "line_total", field::LenientAmount)                                          \
    X(soldByWeight, "sold_by_weight", field::Flag)                                                 \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(note, "note", field::OptionalText)                                                           \
    X(position, "position", field::TruncatedOptionalInt)                                           \
    X(createdAt, "created_at", field::OptionalText)                                                \
    X(updatedAt, "updated_at", field::OptionalText)

class QuotationItemModel {
public:
    KELVRA_RECORD_MEMBERS(QuotationItemModel, KELVRA_QUOTATION_ITEM_FIELDS)
    KELVRA_RECORD_VALUE(QuotationItemModel)
    static QuotationItemModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(QuotationItemModel)

#define KELVRA_QUOTATION_FIELDS(X)                                                                 \
    X(id, "id", field::Text)                                                                       \
    X(quotationNumber, "quotation_number", field::Id)                                              \
    X(publicToken, "public_token", field::OptionalText)                                            \
    X(publicUrl, "public_url", field::OptionalText)                                                \
    X(status, "status", field::QuotationStatusKind)                                                \
    X(currency, "currency", field::OptionalText)                                                   \
    X(exchangeRate, "exchange_rate", field::NullableReal)                                          \
    X(baseCurrency, "base_currency", field::OptionalText)                                          \
    X(baseCurrencyTotalCents, "base_currency_total", field::OptionalLenientAmount)                 \
    X(customerId, "customer_id", field::OptionalText)                                              \
    X(customerName, "customer_name", field::OptionalText)                                          \
    X(customerEmail, "customer_email", field::OptionalText)                                        \
    X(customerPhone, "customer_phone", field::OptionalText)                                        \
    X(billingAddress, "billing_address", field::OptionalJsonObject)                                \
    X(shippingAddress, "shipping_address", field::OptionalJsonObject)                              \
    X(subtotalCents, "subtotal", field::LenientAmount)                                             \
    X(totalTaxCents, "total_tax", field::LenientAmount)                                            \
    X(totalDiscountCents, "total_discount", field::LenientAmount)                                  \
    X(totalCents, "total", field::LenientAmount)                                                   \
    X(discountType, "discount_type", field::OptionalText)                                          \
    X(discountValueCents, "discount_value", field::OptionalLenientAmount)                          \
    X(couponCode, "coupon_code", field::OptionalText)                                              \
    X(couponDiscountCents, "coupon_discount", field::OptionalLenientAmount)                        \
    X(paymentStatus, "payment_status", field::OptionalText)                                        \
    X(paidAmountCents, "paid_amount", field::OptionalLenientAmount)                                \
    X(balanceDueCents, "balance_due", field::OptionalLenientAmount)                                \
    X(requiresApproval, "requires_approval", field::Flag)                                          \
    X(approvedBy, "approved_by", field::NullableId)                                                \
    X(approvedAt, "approved_at", field::OptionalText)                                              \
    X(approvalNotes, "approval_notes", field::OptionalText)                                        \
    X(isPartiallyConverted, "is_partially_converted", field::Flag)                                 \
    X(convertedLineItemIds, "converted_line_item_ids", field::OptionalJsonArray)                   \
    X(convertedOrderId, "converted_order_id", field::OptionalText)                                 \
    X(convertedAt, "converted_at", field::OptionalText)                                            \
    X(issueDate, "issue_date", field::OptionalText)                                                \
    X(validUntil, "valid_until", field::OptionalText)                                              \
    X(sentAt, "sent_at", field::OptionalText)                                                      \
    X(acceptedAt, "accepted_at", field::OptionalText)                                              \
    X(declinedAt, "declined_at", field::OptionalText)                                              \
    X(declineReason, "decline_reason", field::OptionalText)                                        \
    X(note, "note", field::OptionalText)                                                           \
    X(terms, "terms", field::OptionalText)                                                         \
    X(meta, "meta", field::OptionalJsonObject)                                                     \
    X(sourceName, "source_name", field::OptionalText)                                              \
    X(staffId, "staff_id", field::NullableId)                                                      \
    X(templateId, "template_id", field::OptionalText)                                              \
    X(items, "items", field::RecordList<QuotationItemModel>)                                       \
    X(createdAt, "created_at", field::OptionalText)                                                \
    X(updatedAt, "updated_at", field::OptionalText)

class QuotationModel {
public:
    KELVRA_RECORD_MEMBERS(QuotationModel, KELVRA_QUOTATION_FIELDS)
    KELVRA_RECORD_VALUE(QuotationModel)
    static QuotationModel fromJson(const Json &json);
    Json toJson() const;

    // Neither converted nor partly converted: an order already points at it.
    bool canBeDeleted() const;

    // The totals in the quotation's currency.
    Money subtotal() const { return money(m_fields.subtotalCents); }
    Money totalTax() const { return money(m_fields.totalTaxCents); }
    Money totalDiscount() const { return money(m_fields.totalDiscountCents); }
    Money total() const { return money(m_fields.totalCents); }
    // The discount as typed: a fixed amount in the quotation's currency, or a percentage held
    // to the same two decimals; zero without one.
    Money discountValue() const { return money(m_fields.discountValueCents.value_or(0)); }

private:
    Money money(std::int64_t cents) const
    {
        return Money::fromCents(cents, m_fields.currency.value_or(QString()));
    }

    Fields m_fields;
};
KELVRA_RECORD_QHASH(QuotationModel)

// What converting a quotation gave: the new order's number, empty when the backend sent none.
struct QuotationConvertResult {
    QString orderNumber;
    bool operator==(const QuotationConvertResult &) const = default;
};

} // namespace kelvra
