#include "features/restaurant/state/cash_report.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

double cashNumber(const Json &value)
{
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0.0;
    }
    const QString text = value.is_null() ? QString() : json::textOf(value).trimmed();
    return json::parseRealText(text).value_or(0.0);
}

QString cashMoney(const QString &currency, const Json &value)
{
    return currency + u' ' + formatAmountSeparated(cashNumber(value), u","_s, u"."_s);
}

QString cashDate(const Json &value)
{
    const QString text = value.is_null() ? QString() : json::textOf(value);
    if (text.size() < 19)
        return u"—"_s;
    QString local = text.left(19);
    if (local.at(10) == u' ')
        local[10] = u'T';
    const QDateTime moment = QDateTime::fromString(local, Qt::ISODate);
    if (!moment.isValid())
        return u"—"_s;
    return QLocale::c().toString(moment, u"d MMM yyyy, HH:mm"_s);
}

QString cashLabel(const QString &key)
{
    static const QList<std::pair<QString, QString>> labels = {
        {u"cash_in"_s, u"Cash sale (including tips)"_s},
        {u"cash_out"_s, u"Cash refund"_s},
        {u"opening_amount"_s, u"Starting float"_s},
        {u"cash_sales"_s, u"Cash collected (including tips)"_s},
        {u"paid_in"_s, u"Paid in"_s},
        {u"paid_out"_s, u"Paid out"_s},
        {u"drops"_s, u"Safe / bank drops"_s},
        {u"safe_drop"_s, u"Safe drop"_s},
        {u"bank_drop"_s, u"Bank drop"_s},
        {u"drop"_s, u"Cash drop"_s},
        {u"tip_out"_s, u"Tip out"_s},
        {u"tip_outs"_s, u"Tip out"_s},
        {u"no_sale"_s, u"Record no-sale"_s},
        {u"refunds"_s, u"Cash refunds"_s},
        {u"expected_amount"_s, u"Expected in drawer"_s},
        {u"actual_amount"_s, u"Counted cash"_s},
        {u"variance"_s, u"Over / short"_s},
        {u"adjustments"_s, u"Legacy adjustments"_s},
    };
    for (const auto &[wire, label] : labels) {
        if (wire == key)
            return label;
    }
    QString plain = key;
    return plain.replace(u'_', u' ');
}

const QList<QString> &cashReconciliationKeys()
{
    static const QList<QString> keys = {
        u"opening_amount"_s,  u"cash_sales"_s,    u"paid_in"_s,  u"paid_out"_s,
        u"drops"_s,           u"tip_outs"_s,      u"refunds"_s,  u"adjustments"_s,
        u"expected_amount"_s, u"actual_amount"_s, u"variance"_s,
    };
    return keys;
}

QList<CashReconciliationRow> cashReconciliationRows(const Json &figures, const QString &currency)
{
    static const QList<QString> alwaysShown = {u"opening_amount"_s, u"expected_amount"_s,
                                               u"actual_amount"_s, u"variance"_s};
    QList<CashReconciliationRow> rows;
    for (const QString &key : cashReconciliationKeys()) {
        const Json &value = json::member(figures, key.toStdString());
        if (value.is_null())
            continue;
        if (cashNumber(value) == 0.0 && !alwaysShown.contains(key))
            continue;
        rows.append({key, cashLabel(key), cashMoney(currency, value)});
    }
    return rows;
}

} // namespace kelvra
