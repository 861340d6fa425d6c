#include "services/multi_window/customer_display_cart_data.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"

#include <cmath>

namespace kelvra {

namespace display_json {

double realOr(const Json &object, std::string_view key, double fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_number())
        throw FormatException(
            QStringLiteral("%1 is not a number")
                .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
    return value.get<double>();
}

std::int64_t integerOr(const Json &object, std::string_view key, std::int64_t fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_number_integer())
        throw FormatException(
            QStringLiteral("%1 is not a whole number")
                .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
    return value.get<std::int64_t>();
}

std::optional<QString> optionalText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw FormatException(
            QStringLiteral("%1 is not a text")
                .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
    return QString::fromStdString(value.get<std::string>());
}

} // namespace display_json

CustomerDisplayCartItem CustomerDisplayCartItem::fromJson(const Json &object)
{
    if (!object.is_object())
        throw FormatException(QStringLiteral("A cart line is not an object"));
    CustomerDisplayCartItem item;
    item.displayTitle = display_json::optionalText(object, "displayTitle").value_or(QString());
    item.price = display_json::realOr(object, "price");
    item.quantity = display_json::integerOr(object, "quantity");
    item.total = display_json::realOr(object, "total");
    return item;
}

CustomerDisplayCartData CustomerDisplayCartData::fromJson(const Json &object)
{
    if (!object.is_object())
        throw FormatException(QStringLiteral("The cart is not an object"));
    CustomerDisplayCartData cart;
    const Json &items = json::member(object, "items");
    if (!items.is_null()) {
        if (!items.is_array())
            throw FormatException(QStringLiteral("items is not a list"));
        cart.items.reserve(static_cast<qsizetype>(items.size()));
        for (const Json &item : items)
            cart.items.push_back(CustomerDisplayCartItem::fromJson(item));
    }
    cart.subtotal = display_json::realOr(object, "subtotal");
    cart.taxAmount = display_json::realOr(object, "taxAmount");
    cart.totalDiscount = display_json::realOr(object, "totalDiscount");
    cart.total = display_json::realOr(object, "total");
    cart.totalItems = display_json::integerOr(object, "totalItems");
    cart.tipAmount = display_json::realOr(object, "tipAmount");
    const Json &includesTip = json::member(object, "totalIncludesTip");
    cart.totalIncludesTip = includesTip.is_boolean() && includesTip.get<bool>();
    cart.serviceCharge = display_json::realOr(object, "serviceCharge");
    cart.giftCardAmount = display_json::realOr(object, "giftCardAmount");
    cart.giftCardCode = display_json::optionalText(object, "giftCardCode");
    cart.amountDue = display_json::realOr(object, "amountDue");
    cart.paymentMethod = display_json::optionalText(object, "paymentMethod");
    cart.amountTendered = display_json::realOr(object, "amountTendered");
    cart.changeAmount = display_json::realOr(object, "changeAmount");
    cart.currency = display_json::optionalText(object, "currency").value_or(QStringLiteral("MVR"));
    return cart;
}

double CustomerDisplayCartData::amountShown() const
{
    // In cents, so 10 + 2 - 12 is exactly nothing left.
    const qint64 base = toCents(total) + (totalIncludesTip ? 0 : toCents(tipAmount));
    const qint64 giftCard = toCents(giftCardAmount);
    if (giftCard > 0)
        return centsToDouble(std::max<qint64>(base - giftCard, 0));
    return centsToDouble(base);
}

QString CustomerDisplayCartData::amountLabel() const
{
    return tipAmount > 0 || giftCardAmount > 0 ? QStringLiteral("AMOUNT DUE")
                                               : QStringLiteral("TOTAL");
}

QString formatDisplayMoney(double amount, const QString &currency)
{
    const QString sign = amount < 0 ? QStringLiteral("-") : QString();
    return sign + currency + QLatin1Char(' ') +
           formatAmountSeparated(std::abs(amount), QStringLiteral(","), QStringLiteral("."));
}

} // namespace kelvra
