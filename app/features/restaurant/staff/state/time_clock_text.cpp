#include "features/restaurant/staff/state/time_clock_text.h"

#include <QtCore/QDateTime>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> timeClockPickText(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(map, key);
        if (value.is_null())
            continue;
        const QString text = json::textOf(value);
        if (!text.isEmpty())
            return text;
    }
    return std::nullopt;
}

std::optional<QString> timeClockStaffName(const Json &map)
{
    if (std::optional<QString> name = timeClockPickText(map, {"staff_name", "staffName"}))
        return name;
    const Json &staff = json::member(map, "staff");
    if (!staff.is_object())
        return std::nullopt;
    QStringList parts;
    for (const char *key : {"first_name", "last_name"}) {
        const Json &part = json::member(staff, key);
        if (part.is_string() && !part.get<std::string>().empty())
            parts.append(QString::fromStdString(part.get<std::string>()));
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char(' '));
}

QString timeClockActionLabel(const std::optional<QString> &action)
{
    if (action == u"clock_in"_s)
        return u"Clocked in"_s;
    if (action == u"clock_out"_s)
        return u"Clocked out"_s;
    if (action == u"break_start"_s)
        return u"Break started"_s;
    if (action == u"break_end"_s)
        return u"Break ended"_s;
    return u"Recorded"_s;
}

QString timeClockStatusLabel(const std::optional<QString> &status)
{
    if (status == u"working"_s)
        return u"Working"_s;
    if (status == u"on_break"_s)
        return u"On break"_s;
    return u"Off duty"_s;
}

QString timeClockSummariseAction(const Json &answer)
{
    QString out = timeClockActionLabel(timeClockPickText(answer, {"action", "type"}));
    if (const std::optional<QString> name = timeClockStaffName(answer))
        out += u" — "_s + *name;
    return out;
}

QString timeClockFormatTime(const std::optional<QString> &dateTime)
{
    if (!dateTime)
        return u"—"_s;
    QDateTime read = QDateTime::fromString(*dateTime, Qt::ISODateWithMs);
    if (!read.isValid())
        read = QDateTime::fromString(*dateTime, Qt::ISODate);
    if (!read.isValid())
        return *dateTime;
    return read.toLocalTime().toString(u"M/d HH:mm"_s);
}

} // namespace kelvra
