#include "foundation/utils/format/formatting.h"

#include <QtCore/QHash>
#include <QtCore/QLocale>

#include <cmath>
#include <limits>

namespace kelvra {
namespace {

QString currencyOrDefault(const QString &currency)
{
    return currency.isEmpty() ? QString::fromLatin1(kDefaultCurrency) : currency;
}

// Cents of this size still fit in qint64 (9.22e18).
constexpr double kLargestAmount = 9.2e16;

} // namespace

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    if (amount >= kLargestAmount)
        return std::numeric_limits<qint64>::max();
    if (amount <= -kLargestAmount)
        return std::numeric_limits<qint64>::min();
    // Read back the digits QString::number shows, so cents and text never disagree
    // (amount * 100 rounds 1.115 and friends differently).
    const QString text = QString::number(amount, 'f', 2);
    qint64 cents = 0;
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            cents = cents * 10 + (ch.unicode() - '0');
    }
    return text.startsWith(QLatin1Char('-')) ? -cents : cents;
}

double centsToDouble(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

bool isMoneyInRange(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) <= kMaxMoneyAmount;
}

bool isCentsInRange(qint64 cents)
{
    return cents >= -kMaxMoneyCents && cents <= kMaxMoneyCents;
}

qint64 addCents(qint64 a, qint64 b)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    if (b > 0 && a > most - b)
        return most;
    if (b < 0 && a < least - b)
        return least;
    return a + b;
}

qint64 subtractCents(qint64 a, qint64 b)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    if (b < 0 && a > most + b)
        return most;
    if (b > 0 && a < least + b)
        return least;
    return a - b;
}

QString formatAmountCents(qint64 cents)
{
    const bool negative = cents < 0;
    // Unsigned so that the smallest qint64 has a magnitude too.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    const quint64 fraction = magnitude % 100;
    QString text = QString::number(magnitude / 100) + QLatin1Char('.') +
                   QString::number(fraction).rightJustified(2, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString formatAmount(double amount)
{
    return formatAmountCents(toCents(amount));
}

namespace {

// `digits` is an unsigned "1520.50".
QString groupedAmount(const QString &digits, bool negative, const QString &thousandSeparator,
                      const QString &decimalSeparator)
{
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(digits).left(point);
    QString text;
    text.reserve(digits.size() + (whole.size() / 3) * thousandSeparator.size() + 2);
    if (negative)
        text += QLatin1Char('-');
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += thousandSeparator;
        text += whole[i];
    }
    text += decimalSeparator;
    text += QStringView(digits).mid(point + 1);
    return text;
}

} // namespace

QString formatAmountSeparated(double amount, const QString &thousandSeparator,
                              const QString &decimalSeparator)
{
    return groupedAmount(formatAmount(std::fabs(amount)), amount < 0, thousandSeparator,
                         decimalSeparator);
}

QString formatAmountSeparatedCents(qint64 cents, const QString &thousandSeparator,
                                   const QString &decimalSeparator)
{
    const QString digits = formatAmountCents(cents);
    const bool negative = cents < 0;
    return groupedAmount(negative ? digits.mid(1) : digits, negative, thousandSeparator,
                         decimalSeparator);
}

QString formatTrimmedDecimal(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}

QString formatScaledDecimal(qint64 scaled, int decimals, int minDecimals)
{
    const bool negative = scaled < 0;
    // Digits of the magnitude, without overflowing at the qint64 minimum.
    QString digits = QString::number(static_cast<quint64>(negative ? -(scaled + 1) : scaled) +
                                     (negative ? 1u : 0u));
    if (decimals <= 0)
        return (negative ? QStringLiteral("-") : QString()) + digits;
    digits = digits.rightJustified(decimals + 1, QLatin1Char('0'));
    QString fraction = digits.right(decimals);
    const QString whole = digits.left(digits.size() - decimals);
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return (negative ? QStringLiteral("-") : QString()) + text;
}

QString formatGroupedDecimal(double value)
{
    const QString digits = formatTrimmedDecimal(value);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    const QString unsignedDigits = negative ? digits.mid(1) : digits;
    const qsizetype point = unsignedDigits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? unsignedDigits : unsignedDigits.left(point);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole +
           (point < 0 ? QString() : unsignedDigits.mid(point));
}

QString formatMoneyCents(qint64 cents, const QString &currency)
{
    return currencyOrDefault(currency) + QLatin1Char(' ') + formatAmountCents(cents);
}

QString formatSimpleCurrencyCents(qint64 cents, const QString &currencyCode)
{
    const QString code = currencyCode.isEmpty() ? QStringLiteral("USD") : currencyCode.toUpper();
    static const QHash<QString, QString> symbols{
        {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("EUR"), QStringLiteral("\u20AC")},
        {QStringLiteral("GBP"), QStringLiteral("\u00A3")},
        {QStringLiteral("INR"), QStringLiteral("\u20B9")},
        {QStringLiteral("CNY"), QStringLiteral("\u00A5")},
    };
    QString amount = formatAmountSeparatedCents(cents, QStringLiteral(","), QStringLiteral("."));
    const bool negative = amount.startsWith(QLatin1Char('-'));
    if (negative)
        amount.remove(0, 1);
    const auto symbol = symbols.constFind(code);
    const QString text =
        symbol != symbols.cend() ? *symbol + amount : code + QLatin1Char(' ') + amount;
    return negative ? QLatin1Char('-') + text : text;
}

QString formatMoney(double amount, const QString &currency)
{
    return formatMoneyCents(toCents(amount), currency);
}

QString formatMoneyWhole(double amount, const QString &currency)
{
    if (!std::isfinite(amount))
        amount = 0.0;
    // QString::number rounds the exact binary value, ties away from zero, as two decimals do.
    QString text = QString::number(amount, 'f', 0);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return currencyOrDefault(currency) + QLatin1Char(' ') + text;
}

QString formatMoneyWholeCents(qint64 cents, const QString &currency)
{
    qint64 units = cents / 100;
    const qint64 rest = cents % 100;
    if (rest >= 50)
        ++units;
    else if (rest <= -50)
        --units;
    return currencyOrDefault(currency) + QLatin1Char(' ') + QString::number(units);
}

QString formatWeight(double value, const QString &unit)
{
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'f', 3);
    if (text.startsWith(QLatin1Char('-')) &&
        QStringView(text).mid(1).count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);
    if (!unit.isEmpty())
        text += QLatin1Char(' ') + unit;
    return text;
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy"));
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return QLocale::c().toString(dateTime, QStringLiteral("d MMM yyyy, HH:mm"));
}

QString formatTime(const QTime &time)
{
    if (!time.isValid())
        return QString();
    return QLocale::c().toString(time, QStringLiteral("HH:mm"));
}

QString formatTime(const QDateTime &dateTime)
{
    return dateTime.isValid() ? formatTime(dateTime.time()) : QString();
}

QString formatRelativeDay(const std::optional<QDateTime> &moment, const QDateTime &now)
{
    if (!moment || !moment->isValid())
        return QStringLiteral("\u2014");
    const QDateTime local = moment->toLocalTime();
    const qint64 daysBack = local.date().daysTo(now.toLocalTime().date());
    if (daysBack == 0)
        return QStringLiteral("Today ") + formatTime(local.time());
    if (daysBack == 1)
        return QStringLiteral("Yesterday ") + formatTime(local.time());
    if (daysBack >= 2 && daysBack <= 6)
        return QString::number(daysBack) + QStringLiteral("d ago");
    return QLocale::c().toString(local.date(), QStringLiteral("d MMM"));
}

QString formatTimeAgo(const QDateTime &moment, const QDateTime &now, ElapsedStyle style)
{
    const qint64 seconds = moment.secsTo(now);
    const bool words = style == ElapsedStyle::words;
    if (seconds < 60)
        return QStringLiteral("Just now");
    if (seconds < 60 * 60)
        return QString::number(seconds / 60) +
               (words ? QStringLiteral(" minutes ago") : QStringLiteral("m ago"));
    if (seconds < 24 * 60 * 60)
        return QString::number(seconds / (60 * 60)) +
               (words ? QStringLiteral(" hours ago") : QStringLiteral("h ago"));
    return QString::number(seconds / (24 * 60 * 60)) +
           (words ? QStringLiteral(" days ago") : QStringLiteral("d ago"));
}

} // namespace kelvra
