#include "services/restaurant_offline/restaurant_offline_pricing.h"

#include "foundation/errors/exceptions.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

std::int64_t restaurantCents(double x)
{
    // The product is left as binary floating point gives it, so 1.005 (100.4999...) rounds down.
    return roundedRestaurantCents(x * 100);
}

RestaurantOrderModel priceOfflineRestaurantOrder(const RestaurantOrderModel &order,
                                                 const Json &pricing,
                                                 const QHash<QString, QString> &taxCategories)
{
    const double defaultRate = restaurantOfflineRate(pricing, "default_tax_rate");
    const double alcoholRate = restaurantOfflineRate(pricing, "alcohol_tax_rate");
    const double serviceRate = restaurantOfflineRate(pricing, "service_charge_rate");
    const bool inclusive = json::member(pricing, "tax_inclusive_pricing") == Json(true);

    std::int64_t subtotal = 0;
    std::int64_t alcohol = 0;
    std::int64_t exempt = 0;
    for (const RestaurantOrderItemModel &line : order.items()) {
        if (line.status() == OrderItemStatus::voided || line.status() == OrderItemStatus::cancelled)
            continue;
        const QString category = taxCategories.value(line.menuItemId());
        if (category != u"standard"_s && category != u"alcohol"_s && category != u"exempt"_s)
            throw RestaurantOfflineStateError(
                u"Refresh offline preparation: missing item tax policy."_s);
        const std::int64_t lineTotal = line.totalPriceCents();
        if (line.quantity() < 1 || lineTotal < 0 || !isCentsInRange(lineTotal))
            throw RestaurantOfflineStateError(u"Invalid offline order item."_s);
        subtotal = addCents(subtotal, lineTotal);
        if (category == u"alcohol"_s)
            alcohol = addCents(alcohol, lineTotal);
        else if (category == u"exempt"_s)
            exempt = addCents(exempt, lineTotal);
    }

    const Json &serviceTypes = json::member(pricing, "service_charge_order_types");
    if (!serviceTypes.is_array())
        throw FormatException(u"Missing offline service-charge policy."_s);
    const Json wire = restaurantOrderTypeWireValue(order.orderType()).toStdString();
    const bool paysService =
        std::find(serviceTypes.begin(), serviceTypes.end(), wire) != serviceTypes.end();
    // On the whole subtotal, exempt and alcohol lines included. The rates apply to the amounts
    // in the main unit, each share rounded to cents on its own.
    const std::int64_t service =
        paysService ? restaurantCents(centsToDouble(subtotal) * serviceRate) : 0;
    const std::int64_t taxableService =
        json::member(pricing, "service_charge_taxable") == Json(true) ? service : 0;
    const std::int64_t standard = subtractCents(subtractCents(subtotal, alcohol), exempt);

    std::int64_t tax = 0;
    std::int64_t addedTax = 0;
    if (inclusive) {
        const std::int64_t serviceTax =
            restaurantCents(centsToDouble(taxableService) * defaultRate);
        const double standardReal = centsToDouble(standard);
        const double alcoholReal = centsToDouble(alcohol);
        tax = addCents(addCents(restaurantCents(standardReal - standardReal / (1 + defaultRate)),
                                restaurantCents(alcoholReal - alcoholReal / (1 + alcoholRate))),
                       serviceTax);
        addedTax = serviceTax;
    } else {
        tax = addCents(
            restaurantCents(centsToDouble(addCents(standard, taxableService)) * defaultRate),
            restaurantCents(centsToDouble(alcohol) * alcoholRate));
        addedTax = tax;
    }
    const std::int64_t total = addCents(addCents(subtotal, service), addedTax);
    const Json &label = json::member(pricing, "tax_label");

    return order.copyWith({.subtotalCents = subtotal,
                           .taxCents = tax,
                           .taxLabel = label.is_string() ? json::textOf(label) : u"Tax"_s,
                           .taxInclusive = inclusive,
                           .serviceFeeCents = service,
                           .totalCents = total,
                           .amountDueCents = total});
}

} // namespace kelvra
