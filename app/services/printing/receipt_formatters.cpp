#include "services/printing/receipt_formatters.h"

#include "foundation/utils/format/formatting.h"

namespace kelvra {

QString ReceiptFormatters::currency(const QString &currencyCode,
                                    const ReceiptSettingsModel &settings, double amount)
{
    const QString digits = number(settings, amount);
    if (settings.currencyPosition() == u"after")
        return digits + QLatin1Char(' ') + currencyCode;
    return currencyCode + QLatin1Char(' ') + digits;
}

QString ReceiptFormatters::currency(const QString &currencyCode,
                                    const ReceiptSettingsModel &settings, const Money &amount)
{
    // The real of whole cents prints exactly those cents.
    return currency(currencyCode, settings, amount.toReal());
}

QString ReceiptFormatters::number(const ReceiptSettingsModel &settings, double amount)
{
    return formatAmountSeparated(amount, settings.thousandSeparator(), settings.decimalSeparator());
}

QString ReceiptFormatters::dateTime(const QDateTime &date, const ReceiptSettingsModel &settings)
{
    return formatPhpDate(date, settings.dateFormat());
}

QString ReceiptFormatters::formatPhpDate(const QDateTime &date, const QString &pattern)
{
    const QDate day = date.date();
    const QTime time = date.time();
    const auto twoDigits = [](int value) {
        return QString::number(value).rightJustified(2, QLatin1Char('0'));
    };
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    QString out;
    out.reserve(pattern.size() * 2);
    for (const QChar ch : pattern) {
        switch (ch.unicode()) {
        case 'Y':
            out += QString::number(day.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case 'y':
            out += twoDigits(((day.year() % 100) + 100) % 100);
            break;
        case 'm':
            out += twoDigits(day.month());
            break;
        case 'n':
            out += QString::number(day.month());
            break;
        case 'd':
            out += twoDigits(day.day());
            break;
        case 'j':
            out += QString::number(day.day());
            break;
        case 'H':
            out += twoDigits(time.hour());
            break;
        case 'h':
            out += twoDigits(hour12);
            break;
        case 'i':
            out += twoDigits(time.minute());
            break;
        case 's':
            out += twoDigits(time.second());
            break;
        case 'A':
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case 'a':
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

} // namespace kelvra
