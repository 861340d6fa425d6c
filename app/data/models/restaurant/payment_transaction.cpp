#include "data/models/restaurant/payment_transaction.h"

#include "data/models/record_fields.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool paymentTransactionTextSet(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    return value.is_string() && !value.get_ref<const std::string &>().empty();
}

// A number within the shop's range, in cents; what is left to refund and what was refunded
// are never below zero.
qint64 paymentTransactionCents(const Json &object, std::string_view key, bool unsignedOnly)
{
    const Json &value = json::member(object, key);
    const std::optional<std::int64_t> cents =
        value.is_number()
            ? field::amountCentsWithin(value, unsignedOnly ? field::AmountSign::unsignedOnly
                                                           : field::AmountSign::any)
            : std::nullopt;
    if (!cents)
        throw FormatException(u"Invalid payment amounts."_s);
    return *cents;
}

} // namespace

PaymentTransaction PaymentTransaction::fromJson(const Json &object)
{
    if (!object.is_object())
        throw FormatException(u"Invalid payment transaction response."_s);
    const Json &restaurantCurrency = json::member(object, "restaurant_currency");
    if (!restaurantCurrency.is_null()) {
        static const QRegularExpression threeCapitals(u"^[A-Z]{3}$"_s);
        if (!restaurantCurrency.is_string() ||
            !threeCapitals.match(json::toQString(restaurantCurrency)).hasMatch())
            throw FormatException(u"Invalid restaurant currency."_s);
    }
    for (const char *key : {"id", "restaurant_id", "order_id", "currency", "method", "status",
                            "processing_mode", "created_at"}) {
        if (!paymentTransactionTextSet(object, key))
            throw FormatException(u"Invalid payment transaction response."_s);
    }
    Cents cents;
    cents.total = paymentTransactionCents(object, "total_amount", false);
    cents.tip = paymentTransactionCents(object, "tip_amount", false);
    cents.refunded = paymentTransactionCents(object, "refunded_amount", true);
    cents.refundable = paymentTransactionCents(object, "refundable_amount", true);
    cents.refundableTip = paymentTransactionCents(object, "refundable_tip", true);
    if (!json::member(object, "can_refund").is_boolean() ||
        !json::member(object, "refunds").is_array())
        throw FormatException(u"Invalid payment refund details."_s);
    return PaymentTransaction(object, cents);
}

QString PaymentTransaction::label(const QString &wire)
{
    QStringList parts = wire.split(u'_');
    for (QString &part : parts) {
        if (!part.isEmpty())
            part[0] = part.at(0).toUpper();
    }
    return parts.join(u' ');
}

const QStringList &PaymentTransaction::methods()
{
    static const QStringList values{u"cash"_s,         u"card"_s,          u"gift_card"_s,
                                    u"store_credit"_s, u"house_account"_s, u"room_charge"_s,
                                    u"other"_s};
    return values;
}

const QStringList &PaymentTransaction::statuses()
{
    static const QStringList values{u"completed"_s, u"partially_refunded"_s, u"refunded"_s,
                                    u"pending"_s,   u"processing"_s,         u"failed"_s,
                                    u"voided"_s};
    return values;
}

QString PaymentTransaction::text(std::string_view key) const
{
    return json::toQString(json::member(m_json, key));
}

QString PaymentTransaction::id() const
{
    return text("id");
}

QString PaymentTransaction::restaurantId() const
{
    return text("restaurant_id");
}

QString PaymentTransaction::orderId() const
{
    return text("order_id");
}

QString PaymentTransaction::currency() const
{
    return text("currency");
}

QString PaymentTransaction::method() const
{
    return text("method");
}

QString PaymentTransaction::status() const
{
    return text("status");
}

QString PaymentTransaction::mode() const
{
    return text("processing_mode");
}

QString PaymentTransaction::orderNumber() const
{
    const Json &number = json::member(m_json, "order_number");
    if (number.is_string() || number.is_number())
        return json::textOf(number);
    return orderId();
}

QString PaymentTransaction::processedAt() const
{
    for (const char *key : {"local_processed_at", "processed_at"}) {
        const Json &value = json::member(m_json, key);
        if (value.is_string())
            return json::toQString(value);
    }
    return text("created_at");
}

std::optional<QString> PaymentTransaction::restaurantCurrency() const
{
    const Json &value = json::member(m_json, "restaurant_currency");
    if (!value.is_string())
        return std::nullopt;
    return json::toQString(value);
}

bool PaymentTransaction::canRefund() const
{
    return json::member(m_json, "can_refund").get<bool>();
}

namespace {

// A number as the server wrote it; null reads "0".
QString paymentTransactionNumberText(const Json &value)
{
    return value.is_null() ? u"0"_s : json::textOf(value);
}

std::optional<QString> paymentTransactionString(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return json::toQString(value);
}

} // namespace

QList<PaymentRefundEntry> PaymentTransaction::refunds() const
{
    QList<PaymentRefundEntry> out;
    for (const Json &refund : json::member(m_json, "refunds")) {
        if (!refund.is_object())
            continue;
        PaymentRefundEntry entry;
        entry.id = json::textOf(json::member(refund, "id"));
        entry.amountText = paymentTransactionNumberText(json::member(refund, "amount"));
        entry.status = json::toQString(json::member(refund, "status"));
        entry.reason = json::toQString(json::member(refund, "reason"));
        entry.processedAt = json::toQString(json::member(refund, "processed_at"));
        entry.tipText = paymentTransactionNumberText(json::member(refund, "tip_amount"));
        out.append(std::move(entry));
    }
    return out;
}

std::optional<QString> PaymentTransaction::staffName() const
{
    return paymentTransactionString(json::member(m_json, "staff_name"));
}

std::optional<QString> PaymentTransaction::timezone() const
{
    if (!m_json.contains("timezone"))
        return std::nullopt;
    return json::textOf(m_json["timezone"]);
}

std::optional<QString> PaymentTransaction::cashTenderedText() const
{
    if (!m_json.contains("cash_tendered"))
        return std::nullopt;
    return paymentTransactionNumberText(m_json["cash_tendered"]);
}

std::optional<QString> PaymentTransaction::changeDueText() const
{
    if (!m_json.contains("cash_tendered"))
        return std::nullopt;
    return paymentTransactionNumberText(json::member(m_json, "change_due"));
}

std::optional<QString> PaymentTransaction::lastFour() const
{
    return paymentTransactionString(json::member(m_json, "last_four"));
}

std::optional<QString> PaymentTransaction::externalReference() const
{
    const Json &reference = json::member(json::member(m_json, "metadata"), "reference");
    if (reference.is_null())
        return std::nullopt;
    return json::textOf(reference);
}

namespace {

// An item the server gives no name of its own is known by its line's menu item.
const Json &returnableItemName(const Json &item)
{
    const Json &own = json::member(item, "name");
    if (!own.is_null())
        return own;
    return json::member(item, "menu_item_name");
}

} // namespace

void checkReturnableItem(const Json &item)
{
    if (!item.is_object() || !json::member(item, "order_item_id").is_string() ||
        !returnableItemName(item).is_string() ||
        !json::member(item, "remaining_quantity").is_number_integer() ||
        !json::member(item, "stock_tracked").is_boolean())
        throw FormatException(u"Invalid returnable item."_s);
}

PaymentReturnableItem PaymentReturnableItem::fromJson(const Json &item)
{
    checkReturnableItem(item);
    PaymentReturnableItem read;
    read.orderItemId = json::toQString(item["order_item_id"]);
    read.name = json::toQString(returnableItemName(item));
    read.remainingQuantity = item["remaining_quantity"].get<std::int64_t>();
    read.stockTracked = item["stock_tracked"].get<bool>();
    return read;
}

} // namespace kelvra
