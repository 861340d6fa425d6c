#include "features/quotations/state/quotation_texts.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace kelvra {

QString quotationCurrency(const QuotationModel &quotation)
{
    return hasText(quotation.currency()) ? *quotation.currency() : u"USD"_s;
}

QString formatQuotationMoney(double amount, const QString &currency)
{
    // In cents, so an amount that rounds to zero has no sign.
    return formatQuotationMoneyCents(toCents(amount), currency);
}

QString formatQuotationMoneyCents(qint64 cents, const QString &currency)
{
    return currency + u' ' + formatAmountSeparatedCents(cents, u","_s, u"."_s);
}

std::optional<QDateTime> parseQuotationDate(const std::optional<QString> &text)
{
    if (!hasText(text))
        return std::nullopt;
    QString value = text->trimmed();
    // A bare date is that day's start in local time.
    const QDate day = QDate::fromString(value, Qt::ISODate);
    if (day.isValid() && value.size() == 10)
        return day.startOfDay();
    if (value.size() > 10 && value.at(10) == u' ')
        value[10] = u'T';
    QDateTime moment = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(value, Qt::ISODate);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toLocalTime();
}

std::optional<QDate> parseQuotationDay(const std::optional<QString> &text)
{
    // Read from the text, not through local time: a day the server sends as midnight UTC would
    // otherwise turn into the day before west of Greenwich.
    if (!parseQuotationDate(text))
        return std::nullopt;
    const QDate day = QDate::fromString(text->trimmed().left(10), Qt::ISODate);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString quotationDateText(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return u"\u2014"_s;
    return QLocale::c().toString(*date, u"MMM d, yyyy"_s);
}

QString formatQuotationDate(const std::optional<QString> &text)
{
    return quotationDateText(parseQuotationDay(text));
}

} // namespace kelvra
