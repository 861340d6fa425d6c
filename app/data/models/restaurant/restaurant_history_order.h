#pragma once
// One finished order as the history details show it. The answer is read loosely, as the
// backend fills it: a value of another kind shows in its text form, an amount that is no
// readable number (or beyond the shop's range) shows as none, and nothing fails the record
// but an answer that is no object. Amounts are whole cents.
//
// The backend writes some facts in two spellings (the tax as "tax_amount" or "tax", the
// customer as an object or as flat "customer_*" keys, the table as an object or as
// "table_name"); the record takes either, so the details never show less than the list row
// read from the same order.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// A value's text form: a text as it is, a number or flag as JSON writes it, "" for none.
QString historyValueText(const Json &value);
// A JSON number, or a text holding one, in whole cents; none for anything else, for a value
// that is not finite and for one beyond ±kMaxMoneyAmount.
std::optional<std::int64_t> historyAmountCents(const Json &value);
// The text form of a value that is there; none for a missing or null one.
std::optional<QString> historyPresentText(const Json &value);

struct RestaurantHistoryOrderLine {
    QString quantity;
    // "name", else the menu's "menu_item_name".
    QString name;
    std::optional<std::int64_t> totalPriceCents;
    QStringList modifierNames;
    // Each only when there and not empty.
    std::optional<QString> specialInstructions;
    std::optional<QString> voidReason;
    std::optional<QString> compReason;
    QString status;

    bool operator==(const RestaurantHistoryOrderLine &) const = default;
};

struct RestaurantHistoryOrderPayment {
    QString method;
    std::optional<std::int64_t> amountCents;
    QString status;
    std::optional<QString> createdAt;

    bool operator==(const RestaurantHistoryOrderPayment &) const = default;
};

// The linked customer; each part only when there and not empty.
struct RestaurantHistoryCustomer {
    std::optional<QString> name;
    std::optional<QString> phone;
    std::optional<QString> email;

    bool operator==(const RestaurantHistoryCustomer &) const = default;
};

// One moment of the order's life: its key less "_at" ("created") and its text.
struct RestaurantHistoryMoment {
    QString step;
    QString at;

    bool operator==(const RestaurantHistoryMoment &) const = default;
};

struct RestaurantHistoryOrder {
    QString id;
    QString status;
    // "type", else "order_type".
    QString type;
    std::optional<QString> currency;

    std::optional<std::int64_t> subtotalCents;
    std::optional<std::int64_t> taxCents;
    std::optional<QString> taxLabel;
    bool taxInclusive = false;
    std::optional<std::int64_t> discountCents;
    std::optional<std::int64_t> tipCents;
    std::optional<std::int64_t> autoGratuityCents;
    std::optional<std::int64_t> serviceFeeCents;
    std::optional<std::int64_t> deliveryFeeCents;
    std::optional<std::int64_t> totalCents;
    std::optional<std::int64_t> amountPaidCents;
    std::optional<std::int64_t> amountDueCents;

    // The entries of "items" that are objects.
    QList<RestaurantHistoryOrderLine> lines;

    std::optional<RestaurantHistoryCustomer> customer;
    // Each only when there and not empty.
    std::optional<QString> guestName;
    std::optional<QString> guestPhone;
    std::optional<QString> guestEmail;
    std::optional<QString> deliveryInstructions;
    std::optional<QString> notes;
    std::optional<QString> cancelReason;
    // There when the order has a table (its name may be empty).
    std::optional<QString> tableName;
    // "display_name", else "full_name", when the order has a server object.
    std::optional<QString> serverName;
    // The address's parts that are there and not empty, when it is an object.
    std::optional<QStringList> deliveryAddress;
    std::optional<QString> scheduledAt;

    // None when "payments" is no list; its entries that are objects otherwise.
    std::optional<QList<RestaurantHistoryOrderPayment>> payments;
    // Created, submitted, confirmed, ready, served, completed and cancelled, those there.
    QList<RestaurantHistoryMoment> timeline;

    // Fails only for an answer that is no object.
    static RestaurantHistoryOrder fromJson(const Json &order);
    bool operator==(const RestaurantHistoryOrder &) const = default;
};

} // namespace kelvra
