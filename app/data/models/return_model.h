#pragma once
// Return requests of an order: the goods a customer sends or brings back, with their
// condition and restocking, the money to give back and where the return stands. This
// program never creates one; it lists an order's requests and moves them on.

#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

enum class ReturnStatus {
    requested,
    approved,
    declined,
    shipped,
    received,
    inspecting,
    completed,
    cancelled,
};

enum class ReturnType { refund, exchange, storeCredit };

enum class ReturnItemCondition { newItem, likeNew, used, damaged };

// The server's texts ("store_credit", "like_new", ...); the text form of records uses them too.
QString wireText(ReturnStatus status);
QString wireText(ReturnType type);
QString wireText(ReturnItemCondition condition);
std::optional<ReturnStatus> returnStatusFromWire(const QString &text);
std::optional<ReturnType> returnTypeFromWire(const QString &text);
std::optional<ReturnItemCondition> returnItemConditionFromWire(const QString &text);
inline QString enumText(ReturnStatus status)
{
    return wireText(status);
}
inline QString enumText(ReturnType type)
{
    return wireText(type);
}
inline QString enumText(ReturnItemCondition condition)
{
    return wireText(condition);
}

// The statuses the order detail offers next; the server still judges every change.
QList<ReturnStatus> offeredNextReturnStatuses(ReturnStatus current);

// How the return records read their fields.
namespace returns_field {

// A JSON number that must be there, truncated toward zero, from 0 to kMaxLineQuantity: a line
// takes back no more than a line can hold, and the sums over lines stay in reach.
struct Quantity : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

struct Status : field::Plain<ReturnStatus> {
    static ReturnStatus read(const Json &value, const QString &where);
    static Json write(ReturnStatus value) { return wireText(value).toStdString(); }
};

struct Type : field::Plain<ReturnType> {
    static ReturnType read(const Json &value, const QString &where);
    static Json write(ReturnType value) { return wireText(value).toStdString(); }
};

// Null or missing is none; a text outside the table fails the record.
struct Condition : field::Plain<std::optional<ReturnItemCondition>> {
    static std::optional<ReturnItemCondition> read(const Json &value, const QString &where);
    static Json write(const std::optional<ReturnItemCondition> &value);
};

} // namespace returns_field

#define KELVRA_RETURN_LINE_ITEM_FIELDS(X)                                                          \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(returnId, "return_id", ::kelvra::field::Text)                                                \
    X(orderLineItemId, "order_line_item_id", ::kelvra::field::Text)                                \
    X(variantId, "variant_id", ::kelvra::field::OptionalText)                                      \
    X(productTitle, "product_title", ::kelvra::field::Text)                                        \
    X(variantTitle, "variant_title", ::kelvra::field::OptionalText)                                \
    X(sku, "sku", ::kelvra::field::OptionalText)                                                   \
    X(quantity, "quantity", ::kelvra::returns_field::Quantity)                                     \
    X(reason, "reason", ::kelvra::field::OptionalText)                                             \
    X(condition, "condition", ::kelvra::returns_field::Condition)                                  \
    X(conditionNotes, "condition_notes", ::kelvra::field::OptionalText)                            \
    X(unitPriceCents, "unit_price", ::kelvra::field::OptionalLenientAmount)                        \
    X(totalPriceCents, "total_price", ::kelvra::field::OptionalLenientAmount)                      \
    X(taxAmountCents, "tax_amount", ::kelvra::field::OptionalLenientAmount)                        \
    X(refundAmountCents, "refund_amount", ::kelvra::field::OptionalLenientAmount)                  \
    X(restock, "restock", ::kelvra::field::Flag)                                                   \
    X(restocked, "restocked", ::kelvra::field::Flag)                                               \
    X(restockLocationId, "restock_location_id", ::kelvra::field::OptionalText)

class ReturnLineItemModel {
public:
    struct Fields {
        KELVRA_RETURN_LINE_ITEM_FIELDS(KELVRA_RECORD_FIELD)
        bool operator==(const Fields &) const = default;
    };
    ReturnLineItemModel() = default;
    explicit ReturnLineItemModel(Fields fields)
        : m_fields(std::move(fields))
    {}
    KELVRA_RETURN_LINE_ITEM_FIELDS(KELVRA_RECORD_GETTER)
    const Fields &fields() const { return m_fields; }

    // A line carries no currency: its request's code is passed in.
    std::optional<Money> unitPrice(const QString &currency) const
    {
        return money(m_fields.unitPriceCents, currency);
    }
    std::optional<Money> totalPrice(const QString &currency) const
    {
        return money(m_fields.totalPriceCents, currency);
    }
    std::optional<Money> taxAmount(const QString &currency) const
    {
        return money(m_fields.taxAmountCents, currency);
    }
    std::optional<Money> refundAmount(const QString &currency) const
    {
        return money(m_fields.refundAmountCents, currency);
    }

    KELVRA_RECORD_VALUE(ReturnLineItemModel)
    static ReturnLineItemModel fromJson(const Json &json);
    Json toJson() const;

private:
    static std::optional<Money> money(const std::optional<std::int64_t> &cents,
                                      const QString &currency)
    {
        return cents ? std::optional(Money::fromCents(*cents, currency)) : std::nullopt;
    }

    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReturnLineItemModel)

#define KELVRA_RETURN_REQUEST_FIELDS(X)                                                            \
    X(id, "id", ::kelvra::field::Text)                                                             \
    X(returnNumber, "return_number", ::kelvra::field::Text)                                        \
    X(orderId, "order_id", ::kelvra::field::Text)                                                  \
    X(customerId, "customer_id", ::kelvra::field::OptionalText)                                    \
    X(status, "status", ::kelvra::returns_field::Status)                                           \
    X(returnType, "return_type", ::kelvra::returns_field::Type)                                    \
    X(reason, "reason", ::kelvra::field::OptionalText)                                             \
    X(reasonDetails, "reason_details", ::kelvra::field::OptionalText)                              \
    X(customerEmail, "customer_email", ::kelvra::field::OptionalText)                              \
    X(customerName, "customer_name", ::kelvra::field::OptionalText)                                \
    X(trackingNumber, "tracking_number", ::kelvra::field::OptionalText)                            \
    X(carrier, "carrier", ::kelvra::field::OptionalText)                                           \
    X(returnLabelUrl, "return_label_url", ::kelvra::field::OptionalText)                           \
    X(currency, "currency", ::kelvra::field::OptionalText)                                         \
    X(subtotalCents, "subtotal", ::kelvra::field::OptionalLenientAmount)                           \
    X(totalTaxCents, "total_tax", ::kelvra::field::OptionalLenientAmount)                          \
    X(shippingRefundCents, "shipping_refund", ::kelvra::field::OptionalLenientAmount)              \
    X(restockingFeeCents, "restocking_fee", ::kelvra::field::OptionalLenientAmount)                \
    X(totalRefundCents, "total_refund", ::kelvra::field::OptionalLenientAmount)                    \
    X(refundMethod, "refund_method", ::kelvra::field::OptionalText)                                \
    X(refundTransactionId, "refund_transaction_id", ::kelvra::field::OptionalText)                 \
    X(refundedAt, "refunded_at", ::kelvra::field::OptionalText)                                    \
    X(customerNotes, "customer_notes", ::kelvra::field::OptionalText)                              \
    X(staffNotes, "staff_notes", ::kelvra::field::OptionalText)                                    \
    X(approvedAt, "approved_at", ::kelvra::field::OptionalText)                                    \
    X(receivedAt, "received_at", ::kelvra::field::OptionalText)                                    \
    X(completedAt, "completed_at", ::kelvra::field::OptionalText)                                  \
    X(createdAt, "created_at", ::kelvra::field::OptionalText)                                      \
    X(updatedAt, "updated_at", ::kelvra::field::OptionalText)                                      \
    X(lineItems, "line_items", ::kelvra::field::RecordList<::kelvra::ReturnLineItemModel>)

// Date-times stay the texts the server sent.
class ReturnRequestModel {
public:
    struct Fields {
        KELVRA_RETURN_REQUEST_FIELDS(KELVRA_RECORD_FIELD)
        bool operator==(const Fields &) const = default;
    };
    ReturnRequestModel() = default;
    explicit ReturnRequestModel(Fields fields)
        : m_fields(std::move(fields))
    {}
    KELVRA_RETURN_REQUEST_FIELDS(KELVRA_RECORD_GETTER)
    const Fields &fields() const { return m_fields; }

    // The request's code, else the default one.
    QString moneyCurrency() const { return m_fields.currency.value_or(QString()); }
    std::optional<Money> subtotal() const { return money(m_fields.subtotalCents); }
    std::optional<Money> totalTax() const { return money(m_fields.totalTaxCents); }
    std::optional<Money> shippingRefund() const { return money(m_fields.shippingRefundCents); }
    std::optional<Money> restockingFee() const { return money(m_fields.restockingFeeCents); }
    std::optional<Money> totalRefund() const { return money(m_fields.totalRefundCents); }

    KELVRA_RECORD_VALUE(ReturnRequestModel)
    static ReturnRequestModel fromJson(const Json &json);
    Json toJson() const;

private:
    std::optional<Money> money(const std::optional<std::int64_t> &cents) const
    {
        return cents ? std::optional(Money::fromCents(*cents, moneyCurrency())) : std::nullopt;
    }

    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReturnRequestModel)

} // namespace kelvra
