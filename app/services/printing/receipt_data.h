#pragma once
// The printable form of one sale: every value already resolved to a text or a number, so the
// receipt layout never consults the cart, the order or the server. Amounts are Money in the
// receipt's currency, rounded to cents once when the receipt is built; an absent amount
// prints no row.

#include "data/models/money.h"
#include "data/models/record_fields.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

class Clock;
class OrderModel;

#define KELVRA_RECEIPT_ITEM_FIELDS(X)                                                              \
    X(title, "title", field::Plain<QString>)                                                       \
    X(variantTitle, "variant_title", field::Plain<std::optional<QString>>)                         \
    X(quantity, "quantity", field::Plain<double>)                                                  \
    X(unitPrice, "unit_price", field::Plain<Money>)                                                \
    X(lineTotal, "line_total", field::Plain<Money>)                                                \
    X(sku, "sku", field::Plain<std::optional<QString>>)                                            \
    X(modifiers, "modifiers", field::Plain<QStringList>)                                           \
    X(note, "note", field::Plain<std::optional<QString>>)                                          \
    X(discount, "discount", field::Plain<std::optional<Money>>)                                    \
    X(originalPrice, "original_price", field::Plain<std::optional<Money>>)                         \
    X(priceUnit, "price_unit", field::Plain<std::optional<QString>>)

// One line of the receipt. `discount` is a positive number; `originalPrice` is the price
// before a price override. A weighed or unit-priced line is priced per `priceUnit` ("kg"):
// `unitPrice` is the price of one unit, `lineTotal` that of the amount sold.
class ReceiptItem {
public:
    KELVRA_RECORD_MEMBERS(ReceiptItem, KELVRA_RECEIPT_ITEM_FIELDS)
    bool operator==(const ReceiptItem &other) const { return m_fields == other.m_fields; }

    // "Title - Variant"; the bare title when the variant is absent, empty or "Default Title".
    QString displayName() const;
    // Three decimals when the quantity has a fractional part (2.500), none otherwise (3).
    QString quantityDisplay() const;

private:
    Fields m_fields;
};

#define KELVRA_RECEIPT_DATA_FIELDS(X)                                                              \
    X(orderNumber, "order_number", field::Plain<QString>)                                          \
    X(date, "date", field::Plain<QDateTime>)                                                       \
    X(storeName, "store_name", field::Plain<QString>)                                              \
    X(storeAddress, "store_address", field::Plain<std::optional<QString>>)                         \
    X(storePhone, "store_phone", field::Plain<std::optional<QString>>)                             \
    X(storeEmail, "store_email", field::Plain<std::optional<QString>>)                             \
    X(items, "items", field::Plain<QList<ReceiptItem>>)                                            \
    X(subtotal, "subtotal", field::Plain<Money>)                                                   \
    X(taxRate, "tax_rate", field::Plain<double>)                                                   \
    X(taxAmount, "tax_amount", field::Plain<Money>)                                                \
    X(taxLabel, "tax_label", field::Plain<std::optional<QString>>)                                 \
    X(total, "total", field::Plain<Money>)                                                         \
    X(discountAmount, "discount_amount", field::Plain<std::optional<Money>>)                       \
    X(discountCode, "discount_code", field::Plain<std::optional<QString>>)                         \
    X(paymentMethod, "payment_method", field::Plain<QString>)                                      \
    X(amountPaid, "amount_paid", field::Plain<Money>)                                              \
    X(changeAmount, "change_amount", field::Plain<std::optional<Money>>)                           \
    X(giftCardCode, "gift_card_code", field::Plain<std::optional<QString>>)                        \
    X(giftCardAmount, "gift_card_amount", field::Plain<std::optional<Money>>)                      \
    X(storeCreditAmount, "store_credit_amount", field::Plain<std::optional<Money>>)                \
    X(creditAmount, "credit_amount", field::Plain<std::optional<Money>>)                           \
    X(creditBalance, "credit_balance", field::Plain<std::optional<Money>>)                         \
    X(creditLimit, "credit_limit", field::Plain<std::optional<Money>>)                             \
    X(availableCredit, "available_credit", field::Plain<std::optional<Money>>)                     \
    X(serviceCharge, "service_charge", field::Plain<std::optional<Money>>)                         \
    X(pricesIncludeTax, "prices_include_tax", field::Plain<bool>)                                  \
    X(tipAmount, "tip_amount", field::Plain<std::optional<Money>>)                                 \
    X(tipPercent, "tip_percent", field::Plain<std::optional<int>>)                                 \
    X(customerName, "customer_name", field::Plain<std::optional<QString>>)                         \
    X(customerEmail, "customer_email", field::Plain<std::optional<QString>>)                       \
    X(customerPhone, "customer_phone", field::Plain<std::optional<QString>>)                       \
    X(staffName, "staff_name", field::Plain<std::optional<QString>>)                               \
    X(note, "note", field::Plain<std::optional<QString>>)                                          \
    X(currency, "currency", field::Plain<QString>)                                                 \
    X(thankYouMessage, "thank_you_message", field::Plain<std::optional<QString>>)

// One sale as printed. `taxRate` is in percent (15 means 15 %), 0 when unknown. The customer
// block prints only when `customerName` is present. `giftCardCode` is a bearer secret: print
// it only through maskGiftCardCode.
class ReceiptData {
public:
    KELVRA_RECORD_MEMBERS(ReceiptData, KELVRA_RECEIPT_DATA_FIELDS)
    bool operator==(const ReceiptData &other) const { return m_fields == other.m_fields; }

    // What a stored order does not hold, from the caller. Absent texts print nothing.
    struct OrderExtras {
        std::optional<QString> paymentMethod = std::nullopt;
        std::optional<QString> staffName = std::nullopt;
        std::optional<QString> storeAddress = std::nullopt;
        std::optional<QString> storeEmail = std::nullopt;
        Money amountPaid = {}; // its cents, in the order's currency
        std::optional<QString> storeName = std::nullopt;
        std::optional<QString> storePhone = std::nullopt;
    };
    // The receipt of an order already on the server, printed after the sale. Amounts as
    // stored, rounded to cents in the order's currency; the clock dates an order without a
    // creation time.
    static ReceiptData fromOrder(const OrderModel &order, const OrderExtras &extras,
                                 const Clock &clock);

private:
    Fields m_fields;
};

} // namespace kelvra
