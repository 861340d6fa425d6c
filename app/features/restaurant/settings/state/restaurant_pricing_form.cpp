#include "features/restaurant/settings/state/restaurant_pricing_form.h"

#include "foundation/utils/format/parsing.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Typed numbers: digits and one decimal point, as many decimals as typed.
std::optional<double> pricingDecimal(const QString &text)
{
    return parseDecimal(text, ParseOptions{.maxDecimals = -1});
}

// A number within 0 to 100, sent in the form typed: "15" stays an integer, "15.5" a real.
std::optional<Json> pricingPercentNumber(const QString &text)
{
    const std::optional<double> value = pricingDecimal(text);
    if (!value || *value < 0.0 || *value > 100.0)
        return std::nullopt;
    if (const std::optional<std::int64_t> whole = json::parseIntegerText(text))
        return Json(*whole);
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

QString pricingTextOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : json::textOf(value);
}

} // namespace

const QStringList &RestaurantPricingForm::orderTypes()
{
    static const QStringList types{u"dine_in"_s, u"takeout"_s,    u"delivery"_s,
                                   u"pickup"_s,  u"drive_thru"_s, u"catering"_s};
    return types;
}

RestaurantPricingForm RestaurantPricingForm::fromStored(const Json &taxConfig,
                                                        const Json &tipConfig, const Json &settings)
{
    RestaurantPricingForm form;
    const Json &label = json::member(settings, "tax_label");
    form.taxLabel = label.is_null() ? u"Tax"_s : pricingTextOf(label);
    form.taxRate = restaurantPricingPercentage(json::member(taxConfig, "default_rate"));
    form.alcoholRate = restaurantPricingPercentage(json::member(taxConfig, "alcohol_rate"));
    form.inclusive = json::member(taxConfig, "inclusive_pricing") == Json(true);
    form.serviceChargeRate =
        restaurantPricingPercentage(json::member(settings, "service_charge_rate"));

    const Json &basis = json::member(settings, "service_charge_basis");
    form.serviceChargeBasis = basis.is_null() ? beforeDiscount : pricingTextOf(basis);

    const Json &storedTypes = json::member(settings, "service_charge_order_types");
    if (storedTypes.is_array()) {
        for (const Json &type : storedTypes) {
            if (type.is_string()) {
                const QString text = QString::fromStdString(type.get<std::string>());
                if (!form.serviceChargeTypes.contains(text))
                    form.serviceChargeTypes.append(text);
            }
        }
    } else {
        form.serviceChargeTypes = orderTypes();
    }
    form.serviceChargeTaxable = json::member(settings, "service_charge_taxable") == Json(true);

    const Json &cap = json::member(settings, "max_discount_percentage");
    form.maxDiscount = cap.is_null() ? u"100"_s : pricingTextOf(cap);
    const Json &presets = json::member(tipConfig, "tip_percentages");
    if (presets.is_array()) {
        QStringList texts;
        for (const Json &preset : presets)
            texts.append(pricingTextOf(preset));
        form.tipPresets = texts.join(u", "_s);
    } else {
        form.tipPresets = u"15, 18, 20, 25"_s;
    }
    const Json &party = json::member(tipConfig, "auto_gratuity_party_size");
    form.autoGratuityPartySize = party.is_null() ? QString() : pricingTextOf(party);
    const Json &gratuity = json::member(tipConfig, "auto_gratuity_percentage");
    form.autoGratuityPercentage = gratuity.is_null() ? QString() : pricingTextOf(gratuity);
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
        const std::optional<std::int64_t> size = json::parseIntegerText(text);
        if (!size || *size < 1 || *size > 100)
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

QString restaurantPricingPercentage(const Json &fraction)
{
    const double value = NullableDoubleConverter::fromJson(fraction).value_or(0.0);
    return QString::number(value * 100.0, 'f', 2);
}

} // namespace kelvra
