#include "data/models/restaurant/restaurant_history_order.h"

#include "data/models/record_fields.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QLocale>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A key that is there with a text that is not empty.
std::optional<QString> historyText(const Json &object, std::string_view key)
{
    const QString text = historyValueText(json::member(object, key));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The first of `keys` that is there and not null.
const Json &historyFirstPresent(const Json &object, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return value;
    }
    return json::member(object, *keys.begin());
}

std::optional<std::int64_t> historyAmount(const Json &object, std::string_view key)
{
    return historyAmountCents(json::member(object, key));
}

std::optional<RestaurantHistoryCustomer> historyCustomer(const Json &order)
{
    const Json &customer = json::member(order, "customer");
    if (customer.is_object()) {
        std::optional<QString> name = historyText(customer, "full_name");
        if (!name)
            name = historyText(customer, "name");
        return RestaurantHistoryCustomer{std::move(name), historyText(customer, "phone"),
                                         historyText(customer, "email")};
    }
    // The same customer written flat on the order, as the list reads it.
    RestaurantHistoryCustomer flat{historyText(order, "customer_name"),
                                   historyText(order, "customer_phone"),
                                   historyText(order, "customer_email")};
    if (!flat.name && !flat.phone && !flat.email)
        return std::nullopt;
    return flat;
}

RestaurantHistoryOrderLine historyLine(const Json &item)
{
    RestaurantHistoryOrderLine line;
    line.quantity = historyValueText(json::member(item, "quantity"));
    line.name = historyValueText(historyFirstPresent(item, {"name", "menu_item_name"}));
    line.totalPriceCents = historyAmount(item, "total_price");
    const Json &modifiers = json::member(item, "modifiers");
    if (modifiers.is_array())
        for (const Json &modifier : modifiers)
            if (modifier.is_object())
                line.modifierNames << historyValueText(json::member(modifier, "name"));
    line.specialInstructions = historyText(item, "special_instructions");
    line.voidReason = historyText(item, "void_reason");
    line.compReason = historyText(item, "comp_reason");
    line.status = historyValueText(json::member(item, "status"));
    return line;
}

} // namespace

QString historyValueText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return json::toQString(value);
    return QString::fromStdString(value.dump());
}

std::optional<std::int64_t> historyAmountCents(const Json &value)
{
    // "inf", "nan" and "1,234" are no amounts, and neither is one no shop handles.
    return field::amountCentsWithin(value);
}

std::optional<QString> historyPresentText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return historyValueText(value);
}

RestaurantHistoryOrder RestaurantHistoryOrder::fromJson(const Json &order)
{
    if (!order.is_object())
        record::fail(u"RestaurantHistoryOrder"_s, u"expected an object"_s);
    RestaurantHistoryOrder out;
    out.id = historyValueText(json::member(order, "id"));
    out.status = historyValueText(json::member(order, "status"));
    out.type = historyValueText(historyFirstPresent(order, {"type", "order_type"}));
    out.currency = historyText(order, "currency");

    out.subtotalCents = historyAmount(order, "subtotal");
    out.taxCents = historyAmountCents(historyFirstPresent(order, {"tax_amount", "tax"}));
    out.taxLabel = historyText(order, "tax_label");
    out.taxInclusive = json::member(order, "tax_inclusive") == Json(true);
    out.discountCents = historyAmount(order, "discount_amount");
    out.tipCents = historyAmount(order, "tip_amount");
    out.autoGratuityCents = historyAmount(order, "auto_gratuity_amount");
    out.serviceFeeCents = historyAmount(order, "service_fee");
    out.deliveryFeeCents = historyAmount(order, "delivery_fee");
    out.totalCents = historyAmount(order, "total");
    out.amountPaidCents = historyAmount(order, "amount_paid");
    out.amountDueCents = historyAmount(order, "amount_due");

    const Json &items = json::member(order, "items");
    if (items.is_array())
        for (const Json &item : items)
            if (item.is_object())
                out.lines.append(historyLine(item));

    out.customer = historyCustomer(order);
    out.guestName = historyText(order, "guest_name");
    out.guestPhone = historyText(order, "guest_phone");
    out.guestEmail = historyText(order, "guest_email");
    out.deliveryInstructions = historyText(order, "delivery_instructions");
    out.notes = historyText(order, "notes");
    out.cancelReason = historyText(order, "cancel_reason");
    const Json &table = json::member(order, "table");
    if (table.is_object())
        out.tableName = historyValueText(json::member(table, "name"));
    else
        out.tableName = historyText(order, "table_name");
    const Json &server = json::member(order, "server");
    if (server.is_object())
        out.serverName =
            historyValueText(historyFirstPresent(server, {"display_name", "full_name"}));
    const Json &address = json::member(order, "delivery_address");
    if (address.is_object()) {
        QStringList parts;
        for (const char *key : {"street", "apartment", "city", "state", "zip", "country"})
            if (std::optional<QString> text = historyText(address, key))
                parts << *text;
        out.deliveryAddress = std::move(parts);
    }
    out.scheduledAt = historyPresentText(json::member(order, "scheduled_at"));

    const Json &payments = json::member(order, "payments");
    if (payments.is_array()) {
        QList<RestaurantHistoryOrderPayment> list;
        for (const Json &payment : payments)
            if (payment.is_object())
                list.append({historyValueText(json::member(payment, "method")),
                             historyAmount(payment, "amount"),
                             historyValueText(json::member(payment, "status")),
                             historyPresentText(json::member(payment, "created_at"))});
        out.payments = std::move(list);
    }
    for (const char *step :
         {"created", "submitted", "confirmed", "ready", "served", "completed", "cancelled"}) {
        const std::string key = std::string(step) + "_at";
        if (std::optional<QString> at = historyPresentText(json::member(order, key)))
            out.timeline.append({QString::fromLatin1(step), std::move(*at)});
    }
    return out;
}

} // namespace kelvra
