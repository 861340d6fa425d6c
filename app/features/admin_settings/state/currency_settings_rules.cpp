#include "features/admin_settings/state/currency_settings_rules.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCurrencyRateDecimals = 9;

Json currencyMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

QString currencyText(const Json &map, const char *key)
{
    const Json value = currencyMember(map, key);
    return value.is_null() ? QString() : settingsScalarText(value);
}

Json withRows(const Json &sectionData, const QList<Json> &rows, const QString &defaultCode)
{
    Json out = sectionData.is_object() ? sectionData : Json::object();
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    out["currencies"] = std::move(list);
    out["default_currency"] = defaultCode.toStdString();
    return out;
}

QString storedDefault(const Json &sectionData)
{
    return currencyText(sectionData, "default_currency").trimmed();
}

} // namespace

QList<Json> currencyRows(const Json &sectionData)
{
    QList<Json> rows;
    const Json list = currencyMember(sectionData, "currencies");
    if (!list.is_array())
        return rows;
    for (const Json &row : list) {
        if (row.is_object())
            rows.append(row);
    }
    return rows;
}

QString currencyRowCode(const Json &row)
{
    const Json code = currencyMember(row, "code");
    if (!code.is_null())
        return settingsScalarText(code);
    return currencyText(row, "currency_code");
}

Json currencyShownRate(const Json &row, bool isDefault)
{
    const Json rate = currencyMember(row, "exchange_rate");
    return rate.is_null() && isDefault ? Json(1) : rate;
}

std::optional<QString> defaultCurrencyFromRows(const QList<Json> &rows)
{
    for (const Json &row : rows) {
        if (currencyMember(row, "is_default") == Json(true))
            return currencyRowCode(row);
    }
    return std::nullopt;
}

QString shownDefaultCurrency(const Json &sectionData)
{
    const QString stored = storedDefault(sectionData);
    if (!stored.isEmpty())
        return stored;
    return defaultCurrencyFromRows(currencyRows(sectionData)).value_or(u"MVR"_s);
}

SettingsSelectOptions currencyCatalogOptions(const Json &catalogue, const QList<Json> &rows)
{
    SettingsSelectOptions options;
    const auto option = [](const QString &code, const QString &name) {
        return SettingsSelectOption{code, name.isEmpty() ? code : code + u" - "_s + name,
                                    std::nullopt};
    };
    const Json data =
        currencyMember(AdminSettingsPanelController::editablePayload(catalogue), "data");
    const Json list = data.is_array() ? data : currencyMember(catalogue, "data");
    if (list.is_array()) {
        for (const Json &entry : list) {
            const QString code = currencyText(entry, "code");
            if (!code.isEmpty())
                options.append(option(code, currencyText(entry, "name")));
        }
    }
    if (options.isEmpty()) {
        for (const Json &row : rows) {
            const QString code = currencyRowCode(row);
            if (!code.isEmpty())
                options.append(option(code, currencyText(row, "name")));
        }
    }
    return options.isEmpty() ? settingsCurrencyOptions() : options;
}

Json newCurrencyRow(const QString &code, bool first)
{
    Json row = Json::object();
    row["code"] = code.toStdString();
    row["currency_code"] = code.toStdString();
    row["exchange_rate"] = first ? Json(1) : Json();
    row["rounding_rule"] = "none";
    row["is_active"] = true;
    row["auto_update"] = !first;
    row["is_default"] = first;
    return row;
}

Json addCurrency(const Json &sectionData, const SettingsSelectOptions &options)
{
    QList<Json> rows = currencyRows(sectionData);
    QStringList used;
    for (const Json &row : rows)
        used << currencyRowCode(row);
    QString code = u"USD"_s;
    for (const SettingsSelectOption &option : options) {
        if (!used.contains(option.value)) {
            code = option.value;
            break;
        }
    }
    const bool first = rows.isEmpty();
    const QString shown = shownDefaultCurrency(sectionData);
    rows.append(newCurrencyRow(code, first));
    return withRows(sectionData, rows, first ? code : shown);
}

Json replaceCurrency(const Json &sectionData, qsizetype index, const Json &row)
{
    QList<Json> rows = currencyRows(sectionData);
    if (index < 0 || index >= rows.size())
        return sectionData;
    const QString code = currencyRowCode(row);
    const bool becomesDefault = currencyMember(row, "is_default") == Json(true) && !code.isEmpty();
    if (becomesDefault) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i]["is_default"] = i == index;
    }
    rows[index] = row;
    Json out = withRows(sectionData, rows, QString());
    out["default_currency"] =
        becomesDefault ? Json(code.toStdString()) : currencyMember(sectionData, "default_currency");
    return out;
}

Json setDefaultCurrency(const Json &sectionData, const QString &code)
{
    QList<Json> rows = currencyRows(sectionData);
    bool found = false;
    for (Json &row : rows) {
        const bool isIt = currencyRowCode(row) == code;
        found = found || isIt;
        row["is_default"] = isIt;
    }
    if (!found)
        rows.append(newCurrencyRow(code, true));
    return withRows(sectionData, rows, code);
}

CurrencySavePlan currencySavePlan(const Json &sectionData)
{
    CurrencySavePlan plan;
    const QList<Json> rows = currencyRows(sectionData);
    const QString stored = storedDefault(sectionData);
    for (const Json &row : rows) {
        const QString code = currencyRowCode(row);
        if (code.isEmpty())
            continue;
        Json body = Json::object();
        body["currency_code"] = code.toStdString();
        const Json sentRate = currencyMember(row, "exchange_rate");
        const QString rate = currencyText(row, "exchange_rate").trimmed();
        // A typed rate to nine places, 0 or more; the server's own figure goes back as it came.
        const TypedDecimal typed = readTypedDecimal(rate, {.decimals = kCurrencyRateDecimals});
        if (sentRate.is_number() && std::isfinite(sentRate.get<double>()))
            body["exchange_rate"] = sentRate;
        else if (typed.scaled)
            body["exchange_rate"] = settingsTypedNumber(*typed.scaled, kCurrencyRateDecimals);
        else if (rate.isEmpty())
            body["exchange_rate"] = 1;
        else {
            // "3,75" is no rate: it is refused rather than saved as 1.
            plan.error = u"Enter a valid exchange rate."_s;
            plan.steps.clear();
            return plan;
        }
        const QString rule = currencyText(row, "rounding_rule");
        body["rounding_rule"] = rule.isEmpty() ? "none" : rule.toStdString();
        body["is_active"] = currencyMember(row, "is_active") != Json(false);
        body["auto_update"] = currencyMember(row, "auto_update") == Json(true);
        body["is_default"] = code == stored || currencyMember(row, "is_default") == Json(true);
        plan.steps.append(
            CurrencySaveStep{code, std::move(body), currencyMember(row, "pivot_id").is_null()});
    }
    const Json defaultValue = currencyMember(sectionData, "default_currency");
    plan.defaultCode = defaultValue.is_null() ? defaultCurrencyFromRows(rows).value_or(QString())
                                              : settingsScalarText(defaultValue);
    return plan;
}

bool currencyRowIsLocal(const Json &row)
{
    return currencyMember(row, "pivot_id").is_null();
}

Json withoutCurrencyRow(const Json &sectionData, qsizetype index)
{
    QList<Json> rows = currencyRows(sectionData);
    if (index < 0 || index >= rows.size())
        return sectionData;
    rows.removeAt(index);
    Json out = withRows(sectionData, rows, QString());
    out["default_currency"] = currencyMember(sectionData, "default_currency");
    return out;
}

} // namespace kelvra
