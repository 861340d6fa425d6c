#include "data/models/restaurant/cash_drawer_model.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace kelvra {
namespace {

bool cashDrawerCurrencyCode(const Json &value)
{
    if (!value.is_string())
        return false;
    const std::string &code = value.get_ref<const std::string &>();
    return code.size() == 3 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

QList<double> cashDrawerDenominationValues(const Json &list)
{
    QList<double> values;
    values.reserve(static_cast<qsizetype>(list.size()));
    for (const Json &entry : list) {
        std::optional<double> value;
        if (entry.is_number())
            value = entry.get<double>();
        else if (entry.is_string())
            value = json::parseRealText(json::textOf(entry));
        if (!value || !(*value > 0))
            throw FormatException(QStringLiteral("Invalid denomination."));
        values.append(*value);
    }
    return values;
}

} // namespace

DenominationPreset::DenominationPreset(QString currency, QList<double> bills, QList<double> coins)
    : m_currency(std::move(currency))
    , m_bills(std::move(bills))
    , m_coins(std::move(coins))
{}

QList<double> DenominationPreset::all() const
{
    QList<double> values = m_bills + m_coins;
    std::stable_sort(values.begin(), values.end(), std::greater<double>());
    return values;
}

DenominationPreset DenominationPreset::fromJson(const Json &json)
{
    const Json &currency = json::member(json, "currency");
    if (!cashDrawerCurrencyCode(currency))
        throw FormatException(QStringLiteral("Missing drawer currency."));
    const Json &bills = json::member(json, "bills");
    const Json &coins = json::member(json, "coins");
    if (!bills.is_array() || !coins.is_array())
        throw FormatException(QStringLiteral("Missing denominations."));
    return DenominationPreset(json::textOf(currency), cashDrawerDenominationValues(bills),
                              cashDrawerDenominationValues(coins));
}

QString cashDrawerDenominationKey(double value)
{
    double whole = 0;
    if (std::modf(value, &whole) == 0.0 && std::fabs(whole) < 1e15)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

Json cashDrawerCountsJson(const QList<double> &values, const QList<int> &counts)
{
    Json object = Json::object();
    for (qsizetype i = 0; i < values.size(); ++i)
        object[cashDrawerDenominationKey(values.at(i)).toStdString()] = counts.value(i, 0);
    return object;
}

qint64 cashDrawerCountedCents(const QList<double> &values, const QList<int> &counts)
{
    qint64 cents = 0;
    for (qsizetype i = 0; i < values.size(); ++i)
        cents += toCents(values.at(i)) * counts.value(i, 0);
    return cents;
}

} // namespace kelvra
