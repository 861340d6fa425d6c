#include "features/restaurant/payments/state/cash_report.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QTime>

using namespace Qt::StringLiterals;

namespace kelvra {

QString cashMoneyCents(const QString &currency, qint64 cents)
{
    // The sign is the cents': a variance of -0.001 is no cent and reads 0.00, not -0.00.
    const QString signedDigits = formatAmountCents(cents);
    const bool negative = signedDigits.startsWith(u'-');
    const QStringView digits = QStringView(signedDigits).mid(negative ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    QString text = currency + u' ';
    if (negative)
        text += u'-';
    for (qsizetype i = 0; i < point; ++i) {
        if (i > 0 && (point - i) % 3 == 0)
            text += u',';
        text += digits.at(i);
    }
    return text.append(digits.mid(point));
}

QString cashDate(const Json &value)
{
    return cashDate(value.is_null() ? QString() : json::textOf(value));
}

QString cashDate(const QString &text)
{
    if (text.size() < 19)
        return u"—"_s;
    // Read as a calendar day and a clock time, never as a moment in the terminal's zone: a
    // wall-clock time that this terminal's zone skips (a daylight-saving gap) still reads as
    // the restaurant wrote it.
    const QChar separator = text.at(10);
    if (separator != u'T' && separator != u' ')
        return u"—"_s;
    const QDate day = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    const QTime time = QTime::fromString(text.mid(11, 8), u"HH:mm:ss"_s);
    if (!day.isValid() || !time.isValid())
        return u"—"_s;
    const QLocale c = QLocale::c();
    return c.toString(day, u"d MMM yyyy"_s) + u", "_s + c.toString(time, u"HH:mm"_s);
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
    return CashDrawerFigures::keys();
}

QList<CashReconciliationRow> cashReconciliationRows(const CashDrawerFigures &figures,
                                                    const QString &currency)
{
    static const QList<QString> alwaysShown = {u"opening_amount"_s, u"expected_amount"_s,
                                               u"actual_amount"_s, u"variance"_s};
    QList<CashReconciliationRow> rows;
    for (const QString &key : cashReconciliationKeys()) {
        const std::optional<qint64> cents = figures.cents(key);
        if (!cents)
            continue;
        if (*cents == 0 && !alwaysShown.contains(key))
            continue;
        rows.append({key, cashLabel(key), cashMoneyCents(currency, *cents)});
    }
    return rows;
}

} // namespace kelvra
