#include "features/restaurant/settings/state/restaurant_pricing_form.h"

#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Typed percentages: digits and one decimal point, up to nine decimals kept exactly.
constexpr int kPricingDecimals = 9;

std::optional<double> pricingDecimal(const QString &text)
{
    const TypedDecimal typed = readTypedDecimal(text, {.decimals = kPricingDecimals});
    if (!typed.scaled)
        return std::nullopt;
    return typedDecimalToReal(*typed.scaled, kPricingDecimals);
}

// A number within 0 to 100, sent in the form typed: "15" stays an integer, "15.5" a real.
std::optional<Json> pricingPercentNumber(const QString &text)
{
    const std::optional<double> value = pricingDecimal(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    if (!text.contains(u'.'))
        return Json(std::llround(*value));
    return Json(*value);
}

// A stored rate, 0 to 100 percent, as the fraction the backend keeps; plain division.
std::optional<Json> pricingFraction(const QString &text)
{
    const std::optional<double> value = pricingDecimal(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    return Json(*value / 100.0);
}

} // namespace

const QStringList &RestaurantPricingForm::orderTypes()
{
    static const QStringList types{u"dine_in"_s, u"takeout"_s,    u"delivery"_s,
                                   u"pickup"_s,  u"drive_thru"_s, u"catering"_s};
    return types;
}

RestaurantPricingForm RestaurantPricingForm::fromStored(const RestaurantTaxConfig &taxConfig,
                                                        const RestaurantTipConfig &tipConfig,
                                                        const RestaurantServiceSettings &settings)
{
    RestaurantPricingForm form;
    form.taxLabel = settings.taxLabel.value_or(u"Tax"_s);
    form.taxRate = restaurantPricingPercentage(taxConfig.defaultRate);
    form.alcoholRate = restaurantPricingPercentage(taxConfig.alcoholRate);
    form.inclusive = taxConfig.inclusivePricing;
    form.serviceChargeRate = restaurantPricingPercentage(settings.serviceChargeRate);
    form.serviceChargeBasis = settings.serviceChargeBasis.value_or(beforeDiscount);

    if (settings.serviceChargeOrderTypes) {
        for (const QString &type : *settings.serviceChargeOrderTypes) {
            if (!form.serviceChargeTypes.contains(type))
                form.serviceChargeTypes.append(type);
        }
    } else {
        form.serviceChargeTypes = orderTypes();
    }
    form.serviceChargeTaxable = settings.serviceChargeTaxable;
    form.maxDiscount = settings.maxDiscountPercentage.value_or(u"100"_s);
    if (tipConfig.tipPercentages) {
        QStringList texts;
        for (const double preset : *tipConfig.tipPercentages)
            texts.append(restaurantPercentText(preset));
        form.tipPresets = texts.join(u", "_s);
    } else {
        form.tipPresets = u"15, 18, 20, 25"_s;
    }
    if (tipConfig.autoGratuityPartySize)
        form.autoGratuityPartySize = QString::number(*tipConfig.autoGratuityPartySize);
    if (tipConfig.autoGratuityPercentage)
        form.autoGratuityPercentage = restaurantPercentText(*tipConfig.autoGratuityPercentage);
    return form;
}

std::optional<Json> RestaurantPricingForm::body() const
{
    const QString label = taxLabel.trimmed();
    bool valid = !label.isEmpty() && label.size() <= kTaxLabelMax;

    const std::optional<Json> tax = pricingFraction(taxRate.trimmed());
    const std::optional<Json> alcohol = pricingFraction(alcoholRate.trimmed());
    const std::optional<Json> serviceCharge = pricingFraction(serviceChargeRate.trimmed());
    const std::optional<Json> cap = pricingPercentNumber(maxDiscount.trimmed());
    valid = valid && tax && alcohol && serviceCharge && cap;

    Json presets = Json::array();
    // An empty text, two commas in a row or a trailing comma leaves an empty piece: refused.
    for (const QString &piece : tipPresets.trimmed().split(u',')) {
        const std::optional<Json> preset = pricingPercentNumber(piece.trimmed());
        if (!preset) {
            valid = false;
            break;
        }
        presets.push_back(*preset);
    }

    Json partySize = nullptr;
    if (const QString text = autoGratuityPartySize.trimmed(); !text.isEmpty()) {
        const std::optional<qint64> size = readTypedDecimal(text, typedWholeRule(100)).scaled;
        if (!size || *size < 1)
            valid = false;
        else
            partySize = *size;
    }
    Json gratuity = 0;
    if (const QString text = autoGratuityPercentage.trimmed(); !text.isEmpty()) {
        const std::optional<Json> value = pricingPercentNumber(text);
        if (!value)
            valid = false;
        else
            gratuity = *value;
    }
    if (!valid)
        return std::nullopt;

    Json types = Json::array();
    for (const QString &type : serviceChargeTypes)
        types.push_back(type.toStdString());
    Json body = Json::object();
    body["tax_config"] = {
        {"default_rate", *tax}, {"alcohol_rate", *alcohol}, {"inclusive_pricing", inclusive}};
    body["tip_config"] = {{"tip_percentages", presets},
                          {"auto_gratuity_party_size", partySize},
                          {"auto_gratuity_percentage", gratuity}};
    body["settings"] = {{"service_charge_rate", *serviceCharge},
                        {"service_charge_taxable", serviceChargeTaxable},
                        {"tax_label", label.toStdString()},
                        {"service_charge_basis", serviceChargeBasis.toStdString()},
                        {"service_charge_order_types", types},
                        {"max_discount_percentage", *cap}};
    return body;
}

QString restaurantPricingPercentage(std::optional<double> fraction)
{
    return QString::number(fraction.value_or(0.0) * 100.0, 'f', 2);
}

} // namespace kelvra
