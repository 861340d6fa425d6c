#include "services/restaurant_offline/restaurant_offline_pricing.h"

#include "foundation/errors/exceptions.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A rate of the policy: a number as it is, anything else by its text form, which must hold a
// decimal number; a fraction from 0 to 1.
double restaurantOfflineRate(const Json &pricing, const char *name)
{
    const Json &value = json::member(pricing, name);
    std::optional<double> rate;
    if (value.is_number())
        rate = value.get<double>();
    else
        rate = json::parseRealText(json::textOf(value).trimmed());
    if (!rate || !std::isfinite(*rate) || *rate < 0 || *rate > 1)
        throw FormatException(u"Invalid offline pricing policy: "_s + QString::fromLatin1(name) +
                              u'.');
    return *rate;
}

} // namespace

double restaurantMoney(double x)
{
    // std::round takes halves away from zero; the product is left as binary floating point
    // gives it, so 1.005 (100.4999...) rounds down.
    return std::round(x * 100) / 100;
}

RestaurantOrderModel priceOfflineRestaurantOrder(const RestaurantOrderModel &order,
                                                 const Json &pricing,
                                                 const QHash<QString, QString> &taxCategories)
{
    const double defaultRate = restaurantOfflineRate(pricing, "default_tax_rate");
    const double alcoholRate = restaurantOfflineRate(pricing, "alcohol_tax_rate");
    const double serviceRate = restaurantOfflineRate(pricing, "service_charge_rate");
    const bool inclusive = json::member(pricing, "tax_inclusive_pricing") == Json(true);

    double subtotal = 0;
    double alcohol = 0;
    double exempt = 0;
    for (const RestaurantOrderItemModel &line : order.items()) {
        if (line.status() == OrderItemStatus::voided || line.status() == OrderItemStatus::cancelled)
            continue;
        const QString category = taxCategories.value(line.menuItemId());
        if (category != u"standard"_s && category != u"alcohol"_s && category != u"exempt"_s)
            throw RestaurantOfflineStateError(
                u"Refresh offline preparation: missing item tax policy."_s);
        if (line.quantity() < 1 || !std::isfinite(line.totalPrice()) || line.totalPrice() < 0)
            throw RestaurantOfflineStateError(u"Invalid offline order item."_s);
        subtotal += line.totalPrice();
        if (category == u"alcohol"_s)
            alcohol += line.totalPrice();
        else if (category == u"exempt"_s)
            exempt += line.totalPrice();
    }

    const Json &serviceTypes = json::member(pricing, "service_charge_order_types");
    if (!serviceTypes.is_array())
        throw FormatException(u"Missing offline service-charge policy."_s);
    const Json wire = restaurantOrderTypeWireValue(order.orderType()).toStdString();
    const bool paysService =
        std::find(serviceTypes.begin(), serviceTypes.end(), wire) != serviceTypes.end();
    // On the whole subtotal, exempt and alcohol lines included.
    const double service = paysService ? restaurantMoney(subtotal * serviceRate) : 0;
    const double taxableService =
        json::member(pricing, "service_charge_taxable") == Json(true) ? service : 0;
    const double standard = subtotal - alcohol - exempt;

    double tax = 0;
    double addedTax = 0;
    if (inclusive) {
        const double serviceTax = restaurantMoney(taxableService * defaultRate);
        tax = restaurantMoney(standard - standard / (1 + defaultRate)) +
              restaurantMoney(alcohol - alcohol / (1 + alcoholRate)) + serviceTax;
        addedTax = serviceTax;
    } else {
        tax = restaurantMoney((standard + taxableService) * defaultRate) +
              restaurantMoney(alcohol * alcoholRate);
        addedTax = tax;
    }
    const double total = restaurantMoney(subtotal + service + addedTax);
    const Json &label = json::member(pricing, "tax_label");

    return order.copyWith({.subtotal = restaurantMoney(subtotal),
                           .tax = restaurantMoney(tax),
                           .taxLabel = label.is_string() ? json::textOf(label) : u"Tax"_s,
                           .taxInclusive = inclusive,
                           .serviceFee = service,
                           .total = total,
                           .amountDue = total});
}

} // namespace kelvra
