#pragma once
// The cart as the customer display window reads it from the main window's messages. The
// readers are lenient about absence only: a missing or null key takes its default, a value of
// another kind (a number sent as text, a real where a whole number belongs) fails the read.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct CustomerDisplayCartItem {
    QString displayTitle;
    double price = 0;
    std::int64_t quantity = 0;
    double total = 0;

    // Throws FormatException on a value of the wrong kind.
    static CustomerDisplayCartItem fromJson(const Json &object);
    bool operator==(const CustomerDisplayCartItem &) const = default;
};

struct CustomerDisplayCartData {
    QList<CustomerDisplayCartItem> items;
    double subtotal = 0;
    double taxAmount = 0;
    double totalDiscount = 0;
    double total = 0;
    std::int64_t totalItems = 0;
    double tipAmount = 0;
    bool totalIncludesTip = false;
    double serviceCharge = 0;
    double giftCardAmount = 0;
    std::optional<QString> giftCardCode;
    double amountDue = 0;
    std::optional<QString> paymentMethod;
    double amountTendered = 0;
    double changeAmount = 0;
    QString currency = QStringLiteral("MVR");

    // Throws FormatException on a value of the wrong kind or an object that is not one.
    static CustomerDisplayCartData fromJson(const Json &object);
    bool operator==(const CustomerDisplayCartData &) const = default;

    // The figure under the summary's label: total, plus a tip the total does not hold, less
    // the gift card, never below zero.
    double amountShown() const;
    // "AMOUNT DUE" once a tip or gift card is in play, else "TOTAL".
    QString amountLabel() const;
};

// Strict readers shared by the display's messages: a missing or null key gives the default.
namespace display_json {
double realOr(const Json &object, std::string_view key, double fallback = 0);
std::int64_t integerOr(const Json &object, std::string_view key, std::int64_t fallback = 0);
std::optional<QString> optionalText(const Json &object, std::string_view key);
} // namespace display_json

// "MVR 1,234.50"; a deduction as "-MVR 15.00".
QString formatDisplayMoney(double amount, const QString &currency);

} // namespace kelvra
