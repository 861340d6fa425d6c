#include "foundation/utils/iso_date_time.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>

namespace kelvra {

std::optional<QDateTime> parseIsoDateTime(const QString &text)
{
    static const QRegularExpression kIsoDateTimePattern(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
                       R"((?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch match = kIsoDateTimePattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) {
        const QString captured = match.captured(group);
        return captured.isEmpty() ? 0 : captured.toInt();
    };
    const QDate day(number(1), number(2), number(3));
    if (!day.isValid())
        return std::nullopt;
    // Milliseconds from the first three digits of the fraction; finer digits are dropped.
    const QString fraction = (match.captured(7) + QStringLiteral("000")).left(3);
    const QTime time(number(4), number(5), number(6), fraction.toInt());
    if (!time.isValid())
        return std::nullopt;
    if (match.captured(8).isEmpty())
        return QDateTime(day, time);
    QDateTime utc(day, time, Qt::UTC);
    if (!match.captured(9).isEmpty()) {
        const int offsetMinutes = number(10) * 60 + number(11);
        utc = utc.addSecs(
            qint64(match.captured(9) == QStringLiteral("-") ? offsetMinutes : -offsetMinutes) * 60);
    }
    return utc;
}

std::optional<QString> formatMoment(const QString &serverText)
{
    const std::optional<QDateTime> moment = parseIsoDateTime(serverText.trimmed());
    if (!moment || !moment->isValid())
        return std::nullopt;
    return formatDateTime(moment->toLocalTime());
}

QString formatMomentText(const QString &serverText)
{
    return formatMoment(serverText).value_or(serverText);
}

} // namespace kelvra
