#pragma once
// The weekly opening hours: the stored day entries as the hours tab lists them, and the
// working week the editor changes and sends back. Each entry keeps the members it came with
// (an id, the day's spelling), so a write sends back what it was given plus the edits.

#include "data/models/restaurant/restaurant_settings_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTime>

namespace kelvra {

// One day as shown.
struct RestaurantHoursDay {
    // As stored, and in lower case; empty when the entry names none.
    QString name;
    QString day;
    QString open;
    QString close;
    // Only the JSON value true closes a day.
    bool closed = false;

    // "Closed", else "open – close".
    QString span() const;
};

// The day entries (maps) of an hours document, sorted Monday first; a missing or unknown
// day sorts last.
QList<RestaurantHoursDay> restaurantHoursDays(const RestaurantHoursRecord &hours);

// Where the picker starts for a "HH:MM" text: whole-number hour (else 9) and minute (else 0).
QTime restaurantHoursPickerStart(const QString &text);

class RestaurantHoursForm {
public:
    enum class End { open, close };

    // Seven entries Monday first: the first sorted entry of each day, else an open
    // 09:00-22:00 day.
    static RestaurantHoursForm fromStored(const RestaurantHoursRecord &hours);

    qsizetype size() const { return m_week.size(); }
    RestaurantHoursDay day(qsizetype index) const;
    void setClosed(qsizetype index, bool closed);
    void setTime(qsizetype index, End end, QTime time);

    // {"hours": [the seven entries]}.
    Json body() const;

private:
    QList<Json> m_week;
};

} // namespace kelvra
