#include "features/restaurant/settings/state/restaurant_hours_form.h"

#include <QtCore/QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Monday first: the order entries are sorted and sent in.
const QStringList &hoursMondayFirst()
{
    static const QStringList days{u"monday"_s, u"tuesday"_s,  u"wednesday"_s, u"thursday"_s,
                                  u"friday"_s, u"saturday"_s, u"sunday"_s};
    return days;
}

RestaurantHoursDay hoursDayFrom(const RestaurantHoursEntry &entry)
{
    RestaurantHoursDay day;
    day.name = entry.day;
    day.day = day.name.toLower();
    day.open = entry.open;
    day.close = entry.close;
    day.closed = entry.closed;
    return day;
}

// A day of the week being edited, its entry as it will be sent.
RestaurantHoursDay hoursDayFrom(const Json &entry)
{
    RestaurantHoursDay day;
    day.name = restaurantSettingsText(json::member(entry, "day"));
    day.day = day.name.toLower();
    day.open = restaurantSettingsText(json::member(entry, "open"));
    day.close = restaurantSettingsText(json::member(entry, "close"));
    day.closed = json::member(entry, "is_closed") == Json(true);
    return day;
}

QList<RestaurantHoursEntry> hoursEntries(const RestaurantHoursRecord &hours)
{
    QList<RestaurantHoursEntry> entries = hours.entries;
    auto rank = [](const RestaurantHoursEntry &entry) {
        const qsizetype index = hoursMondayFirst().indexOf(entry.day.toLower());
        return index < 0 ? 7 : static_cast<int>(index);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&rank](const RestaurantHoursEntry &a, const RestaurantHoursEntry &b) {
                         return rank(a) < rank(b);
                     });
    return entries;
}

} // namespace

QString RestaurantHoursDay::span() const
{
    if (closed)
        return u"Closed"_s;
    return open + u" – "_s + close;
}

QList<RestaurantHoursDay> restaurantHoursDays(const RestaurantHoursRecord &hours)
{
    QList<RestaurantHoursDay> days;
    for (const RestaurantHoursEntry &entry : hoursEntries(hours))
        days.append(hoursDayFrom(entry));
    return days;
}

QTime restaurantHoursPickerStart(const QString &text)
{
    const qsizetype first = text.indexOf(u':');
    const qsizetype last = text.lastIndexOf(u':');
    const QString hourText = first < 0 ? text : text.left(first);
    const QString minuteText = last < 0 ? text : text.mid(last + 1);
    const std::optional<std::int64_t> hour = json::parseIntegerText(hourText);
    const std::optional<std::int64_t> minute = json::parseIntegerText(minuteText);
    // A number the clock does not have counts as no number.
    const int h = hour && *hour >= 0 && *hour < 24 ? static_cast<int>(*hour) : 9;
    const int m = minute && *minute >= 0 && *minute < 60 ? static_cast<int>(*minute) : 0;
    return QTime(h, m);
}

RestaurantHoursForm RestaurantHoursForm::fromStored(const RestaurantHoursRecord &hours)
{
    const QList<RestaurantHoursEntry> sorted = hoursEntries(hours);
    RestaurantHoursForm form;
    for (const QString &day : hoursMondayFirst()) {
        const auto found =
            std::find_if(sorted.begin(), sorted.end(), [&day](const RestaurantHoursEntry &entry) {
                return entry.day.toLower() == day;
            });
        if (found != sorted.end()) {
            form.m_week.append(found->members);
            continue;
        }
        form.m_week.append(Json{{"day", day.toStdString()},
                                {"open", "09:00"},
                                {"close", "22:00"},
                                {"is_closed", false}});
    }
    return form;
}

RestaurantHoursDay RestaurantHoursForm::day(qsizetype index) const
{
    return hoursDayFrom(m_week.at(index));
}

void RestaurantHoursForm::setClosed(qsizetype index, bool closed)
{
    m_week[index]["is_closed"] = closed;
}

void RestaurantHoursForm::setTime(qsizetype index, End end, QTime time)
{
    m_week[index][end == End::open ? "open" : "close"] = time.toString(u"HH:mm"_s).toStdString();
}

Json RestaurantHoursForm::body() const
{
    Json days = Json::array();
    for (const Json &entry : m_week)
        days.push_back(entry);
    Json body = Json::object();
    body["hours"] = std::move(days);
    return body;
}

} // namespace kelvra
