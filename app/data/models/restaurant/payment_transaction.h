#pragma once
// One recorded payment of a restaurant order as the server sent it: the whole object is kept
// unchanged and read through typed accessors, its amounts read once into whole cents. Only the
// reader builds one, and it refuses an object without the keys every accessor relies on or
// with an amount beyond the shop's range.

#include "data/models/money.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// One refund of a payment as its history lists it. Amounts are the server's numbers as it wrote
// them ("0" when none), for the history line only.
struct PaymentRefundEntry {
    QString id;
    QString amountText;
    QString status;
    QString reason;
    QString processedAt;
    QString tipText;
    bool completed() const { return status == QStringLiteral("completed"); }
    bool operator==(const PaymentRefundEntry &) const = default;
};

class PaymentTransaction {
public:
    // Throws FormatException: "Invalid restaurant currency.", "Invalid payment transaction
    // response.", "Invalid payment amounts." (also for an amount beyond ±kMaxMoneyAmount, or
    // below 0 for what was refunded and what is left) or "Invalid payment refund details.".
    static PaymentTransaction fromJson(const Json &object);

    // Split at "_", each part's first character upper-cased, joined by blanks: "gift_card"
    // gives "Gift Card"; an empty part stays empty.
    static QString label(const QString &wire);

    // The tenders and statuses the screens offer as filters, in their order.
    static const QStringList &methods();
    static const QStringList &statuses();

    const Json &json() const { return m_json; }
    QString id() const;
    QString restaurantId() const;
    QString orderId() const;
    QString currency() const;
    QString method() const;
    QString status() const;
    QString mode() const;
    // The order number, else the order id.
    QString orderNumber() const;
    // "local_processed_at", else "processed_at", else "created_at", as the server wrote it.
    QString processedAt() const;
    std::optional<QString> restaurantCurrency() const;
    // In the payment's currency.
    Money total() const { return money(m_cents.total); }
    Money tip() const { return money(m_cents.tip); }
    Money refunded() const { return money(m_cents.refunded); }
    Money refundable() const { return money(m_cents.refundable); }
    Money refundableTip() const { return money(m_cents.refundableTip); }
    bool canRefund() const;
    // The refund objects of the list, in order (anything else dropped).
    QList<PaymentRefundEntry> refunds() const;
    // The audit details, each none when the answer leaves it out.
    std::optional<QString> staffName() const;
    // As given, once the key is there.
    std::optional<QString> timezone() const;
    // The cash handed over and the change as the server wrote them ("0" for null), when the
    // answer carries "cash_tendered".
    std::optional<QString> cashTenderedText() const;
    std::optional<QString> changeDueText() const;
    std::optional<QString> lastFour() const;
    // "metadata"."reference", when not null.
    std::optional<QString> externalReference() const;
    QString methodLabel() const { return label(method()); }
    QString statusLabel() const { return label(status()); }

    bool operator==(const PaymentTransaction &other) const { return m_json == other.m_json; }

private:
    struct Cents {
        qint64 total = 0;
        qint64 tip = 0;
        qint64 refunded = 0;
        qint64 refundable = 0;
        qint64 refundableTip = 0;
    };
    PaymentTransaction(Json object, Cents cents)
        : m_json(std::move(object))
        , m_cents(cents)
    {}
    QString text(std::string_view key) const;
    Money money(qint64 cents) const { return Money::fromCents(cents, currency()); }

    Json m_json;
    Cents m_cents;
};

// Checks one element of a returnable-items answer: "order_item_id" and "name" texts (an
// absent or null "name" reads the line's "menu_item_name"), "remaining_quantity" an integer,
// "stock_tracked" a boolean. Throws FormatException "Invalid returnable item." otherwise.
void checkReturnableItem(const Json &item);

// One line of a payment's order that can still be returned.
struct PaymentReturnableItem {
    QString orderItemId;
    QString name;
    std::int64_t remainingQuantity = 0;
    bool stockTracked = false;

    // As checkReturnableItem checks it.
    static PaymentReturnableItem fromJson(const Json &item);
    bool operator==(const PaymentReturnableItem &) const = default;
};

} // namespace kelvra
