#include "features/admin_settings/state/tax_rate_rules.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json taxMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

QString taxText(const Json &map, const char *key)
{
    const Json value = taxMember(map, key);
    return value.is_null() ? QString() : settingsScalarText(value);
}

// A rate in percent, typed: to the millionth of a percent, as any tax authority states one.
constexpr int kTaxRateDecimals = 6;

TypedDecimal taxTypedRate(const QString &text)
{
    return readTypedDecimal(text, {.decimals = kTaxRateDecimals, .allowNegative = true});
}

// A rate as the server sent it, number or text; none for anything else ("abc", "1,5", "").
std::optional<double> taxNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString taxZipText(const Json &zipCodes)
{
    if (zipCodes.is_array()) {
        QStringList parts;
        for (const Json &code : zipCodes)
            parts << settingsScalarText(code);
        return parts.join(u", "_s);
    }
    return zipCodes.is_null() ? QString() : settingsScalarText(zipCodes);
}

} // namespace

QList<Json> taxRateRows(const Json &ratesAnswer)
{
    const Json rates =
        taxMember(AdminSettingsPanelController::editablePayload(ratesAnswer), "rates");
    QList<Json> rows;
    if (!rates.is_array())
        return rows;
    for (const Json &rate : rates) {
        if (rate.is_object())
            rows.append(rate);
    }
    return rows;
}

QString taxRateId(const Json &rate)
{
    return taxText(rate, "id").trimmed();
}

QString taxRatePercentText(const Json &rate)
{
    const std::optional<double> value = taxNumber(taxText(rate, "rate"));
    if (!value)
        return u"0.00%"_s;
    const bool whole = *value == std::floor(*value);
    return QString::number(*value, 'f', whole ? 2 : 3) + u'%';
}

QString taxCountryName(const QString &code)
{
    for (const SettingsSelectOption &option : settingsCountryOptions()) {
        if (option.value == code)
            return option.label;
    }
    return code;
}

QString taxRateLocation(const Json &rate)
{
    QStringList parts;
    const QString country = taxText(rate, "country_code").trimmed();
    if (!country.isEmpty())
        parts << taxCountryName(country);
    const QString province = taxText(rate, "province_code").trimmed();
    if (!province.isEmpty())
        parts << province;
    const Json zips = taxMember(rate, "zip_codes");
    if (zips.is_array() && !zips.empty())
        parts << taxZipText(zips);
    return parts.isEmpty() ? u"All locations"_s : parts.join(u" / "_s);
}

QString taxRatesCountText(qsizetype count)
{
    return u"Showing %1 %2"_s.arg(count).arg(count == 1 ? u"result"_s : u"results"_s);
}

TaxRateDraft TaxRateDraft::from(const std::optional<Json> &rate)
{
    TaxRateDraft draft;
    if (!rate)
        return draft;
    draft.name = taxText(*rate, "name");
    draft.rate = taxText(*rate, "rate");
    draft.province = taxText(*rate, "province_code");
    draft.zip = taxZipText(taxMember(*rate, "zip_codes"));
    const Json priority = taxMember(*rate, "priority");
    draft.priority = priority.is_null() ? u"1"_s : settingsScalarText(priority);
    const Json country = taxMember(*rate, "country_code");
    if (!country.is_null())
        draft.countryCode = settingsScalarText(country);
    draft.compound = taxMember(*rate, "compound") == Json(true);
    draft.shippingTaxable = taxMember(*rate, "shipping_taxable") == Json(true);
    draft.active = taxMember(*rate, "is_active") != Json(false);
    return draft;
}

std::optional<QString> TaxRateDraft::rateError() const
{
    if (rate.trimmed().isEmpty())
        return std::nullopt;
    const TypedDecimal number = taxTypedRate(rate);
    if (number.refusal == TypedDecimalRefusal::notANumber)
        return u"Enter a number."_s;
    if (!number.scaled)
        return number.problem;
    // A negative rate would take tax off every sale while the till still charged the others.
    if (*number.scaled < 0)
        return u"Enter a rate of 0 or more."_s;
    return std::nullopt;
}

bool TaxRateDraft::canSubmit() const
{
    return !name.trimmed().isEmpty() && taxTypedRate(rate).scaled && !rateError();
}

Json TaxRateDraft::body() const
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    // A whole rate goes as a whole number, as typed.
    out["rate"] = settingsTypedNumber(taxTypedRate(rate).scaled.value_or(0), kTaxRateDecimals);
    const QString country = countryCode.value_or(QString()).trimmed();
    out["country_code"] = country.isEmpty() ? Json() : Json(country.toStdString());
    const QString trimmedProvince = province.trimmed();
    out["province_code"] = trimmedProvince.isEmpty() ? Json() : Json(trimmedProvince.toStdString());
    Json zips = Json::array();
    for (const QString &piece : zip.split(u',')) {
        const QString code = piece.trimmed();
        if (!code.isEmpty())
            zips.push_back(code.toStdString());
    }
    out["zip_codes"] = std::move(zips);
    const TypedDecimal typedPriority =
        readTypedDecimal(priority, {.decimals = 0, .allowNegative = true});
    out["priority"] = static_cast<long long>(typedPriority.scaled.value_or(1));
    out["compound"] = compound;
    out["shipping_taxable"] = shippingTaxable;
    out["is_active"] = active;
    return out;
}

} // namespace kelvra
