#include "features/admin_settings/state/shipping_settings_rules.h"

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json shippingMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

QString shippingText(const Json &map, const char *key)
{
    const Json value = shippingMember(map, key);
    return value.is_null() ? QString() : settingsScalarText(value);
}

// A figure of a rate as the server sent it, number or text.
std::optional<double> shippingStoredNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> shippingStoredWhole(const QString &text)
{
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(value) : std::nullopt;
}

// The rules of a rate's typed figures: money to the cent, weights to the gram, days whole.
constexpr int kShippingWeightDecimals = 3;

TypedDecimal shippingTypedMoney(const QString &text)
{
    return readTypedDecimal(text, typedMoneyRule());
}

TypedDecimal shippingTypedWeight(const QString &text)
{
    return readTypedDecimal(text, {.decimals = kShippingWeightDecimals});
}

std::optional<long long> shippingTypedWhole(const QString &text)
{
    const TypedDecimal whole = readTypedDecimal(text, {.decimals = 0, .allowNegative = true});
    return whole.scaled ? std::optional<long long>(*whole.scaled) : std::nullopt;
}

// A blank field is none; a figure that does not read is no figure either, which canSubmit
// refuses before this is sent.
Json shippingTypedOrNull(const TypedDecimal &typed, int decimals)
{
    return typed.scaled ? settingsTypedNumber(*typed.scaled, decimals) : Json();
}

bool shippingBlankOrReads(const QString &text, const TypedDecimal &typed)
{
    return text.trimmed().isEmpty() || typed.scaled.has_value();
}

QString shippingCountryLabel(const QString &code)
{
    for (const SettingsSelectOption &option : settingsCountryOptions()) {
        if (option.value == code)
            return option.label;
    }
    return code;
}

} // namespace

QList<Json> shippingEntries(const Json &answer)
{
    const Json data = answer.is_array() ? answer : shippingMember(answer, "data");
    QList<Json> out;
    if (!data.is_array())
        return out;
    for (const Json &entry : data) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

QString shippingId(const Json &map)
{
    return shippingText(map, "id").trimmed();
}

std::optional<QString> selectedShippingZoneId(const QList<Json> &zones,
                                              const std::optional<QString> &current)
{
    if (current && !current->isEmpty()) {
        for (const Json &zone : zones) {
            if (shippingId(zone) == *current)
                return current;
        }
    }
    for (const Json &zone : zones) {
        const QString id = shippingId(zone);
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

QStringList shippingListValues(const Json &value)
{
    QStringList out;
    if (!value.is_array())
        return out;
    for (const Json &entry : value) {
        const QString text = entry.is_null() ? QString() : settingsScalarText(entry);
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

QString shippingZoneCountriesLabel(const Json &zone)
{
    if (shippingMember(zone, "is_rest_of_world") == Json(true))
        return u"Rest of World"_s;
    const QStringList codes = shippingListValues(shippingMember(zone, "countries"));
    if (codes.isEmpty())
        return u"None"_s;
    QStringList names;
    for (const QString &code : codes)
        names << shippingCountryLabel(code);
    if (names.size() <= 3)
        return names.join(u", "_s);
    return names.mid(0, 3).join(u", "_s) + u" +%1 more"_s.arg(names.size() - 3);
}

QString shippingRateTypeLabel(const Json &type)
{
    const QString text = type.is_null() ? QString() : settingsScalarText(type);
    if (text.isEmpty() || text == u"flat"_s)
        return u"Flat Rate"_s;
    if (text == u"free"_s)
        return u"Free Shipping"_s;
    if (text == u"weight_based"_s)
        return u"Weight Based"_s;
    if (text == u"price_based"_s)
        return u"Price Based"_s;
    if (text == u"carrier"_s)
        return u"Carrier Calculated"_s;
    return settingsFieldRule(text, Json(), text).label;
}

QString shippingRatePrice(const Json &rate, const QString &currency)
{
    const bool free = shippingText(rate, "type") == u"free"_s;
    const double price = free ? 0 : shippingStoredNumber(shippingText(rate, "price")).value_or(0);
    return currency + u' ' + QString::number(price, 'f', 2);
}

QString estimatedShippingDelivery(const Json &rate)
{
    const std::optional<long long> low =
        shippingStoredWhole(shippingText(rate, "estimated_days_min"));
    const std::optional<long long> high =
        shippingStoredWhole(shippingText(rate, "estimated_days_max"));
    if (!low && !high)
        return u"-"_s;
    if (low && high && *low != *high)
        return u"%1-%2 business days"_s.arg(*low).arg(*high);
    const long long days = low ? *low : *high;
    return u"%1 business %2"_s.arg(days).arg(days == 1 ? u"day"_s : u"days"_s);
}

QString shippingCountText(qsizetype count)
{
    return u"Showing %1 %2"_s.arg(count).arg(count == 1 ? u"result"_s : u"results"_s);
}

ShippingZoneDraft ShippingZoneDraft::from(const std::optional<Json> &zone)
{
    ShippingZoneDraft draft;
    if (!zone)
        return draft;
    draft.name = shippingText(*zone, "name");
    const Json position = shippingMember(*zone, "position");
    draft.position = position.is_null() ? u"0"_s : settingsScalarText(position);
    draft.restOfWorld = shippingMember(*zone, "is_rest_of_world") == Json(true);
    draft.countries = shippingListValues(shippingMember(*zone, "countries"));
    return draft;
}

Json ShippingZoneDraft::body() const
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["is_rest_of_world"] = restOfWorld;
    Json codes = Json::array();
    if (!restOfWorld) {
        for (const QString &code : countries)
            codes.push_back(code.toStdString());
    }
    out["countries"] = std::move(codes);
    out["position"] = shippingTypedWhole(position).value_or(0);
    return out;
}

ShippingRateDraft ShippingRateDraft::from(const std::optional<Json> &rate)
{
    ShippingRateDraft draft;
    if (!rate)
        return draft;
    draft.name = shippingText(*rate, "name");
    const QString type = shippingText(*rate, "type");
    if (!type.isEmpty())
        draft.type = type;
    const Json price = shippingMember(*rate, "price");
    draft.price = price.is_null() ? u"0"_s : settingsScalarText(price);
    draft.description = shippingText(*rate, "description");
    draft.minDays = shippingText(*rate, "estimated_days_min");
    draft.maxDays = shippingText(*rate, "estimated_days_max");
    draft.minOrder = shippingText(*rate, "min_order_total");
    draft.maxOrder = shippingText(*rate, "max_order_total");
    draft.minWeight = shippingText(*rate, "min_weight");
    draft.maxWeight = shippingText(*rate, "max_weight");
    const Json position = shippingMember(*rate, "position");
    draft.position = position.is_null() ? u"0"_s : settingsScalarText(position);
    draft.active = shippingMember(*rate, "is_active") != Json(false);
    return draft;
}

bool ShippingRateDraft::canSubmit() const
{
    return !name.trimmed().isEmpty() &&
           (type == u"free"_s || shippingTypedMoney(price).scaled.has_value()) &&
           shippingBlankOrReads(minOrder, shippingTypedMoney(minOrder)) &&
           shippingBlankOrReads(maxOrder, shippingTypedMoney(maxOrder)) &&
           shippingBlankOrReads(minWeight, shippingTypedWeight(minWeight)) &&
           shippingBlankOrReads(maxWeight, shippingTypedWeight(maxWeight));
}

Json ShippingRateDraft::body() const
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["type"] = type.toStdString();
    out["price"] = type == u"free"_s ? Json(0) : shippingTypedOrNull(shippingTypedMoney(price), 2);
    const QString text = description.trimmed();
    out["description"] = text.isEmpty() ? Json() : Json(text.toStdString());
    const auto whole = [](const QString &typed) {
        const std::optional<long long> value = shippingTypedWhole(typed);
        return value ? Json(*value) : Json();
    };
    out["estimated_days_min"] = whole(minDays);
    out["estimated_days_max"] = whole(maxDays);
    out["min_order_total"] = shippingTypedOrNull(shippingTypedMoney(minOrder), 2);
    out["max_order_total"] = shippingTypedOrNull(shippingTypedMoney(maxOrder), 2);
    out["min_weight"] =
        shippingTypedOrNull(shippingTypedWeight(minWeight), kShippingWeightDecimals);
    out["max_weight"] =
        shippingTypedOrNull(shippingTypedWeight(maxWeight), kShippingWeightDecimals);
    out["position"] = shippingTypedWhole(position).value_or(0);
    out["is_active"] = active;
    return out;
}

} // namespace kelvra
