#pragma once
// The shifts page without widgets: the week a day belongs to and its label, what a shift card
// shows and which attendance buttons it offers, the roster's staff rows, the editor's
// starting day and the count line of the weekly list.

#include "data/models/restaurant/shift_records.h"
#include "data/models/restaurant/staff_model.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The Monday of the day's week (a Sunday belongs to the week that began six days earlier).
QDate shiftsWeekMonday(const QDate &day);
// "Jan 6 - Jan 12, 2025".
QString shiftsWeekLabel(const QDate &monday);
// "1 shift this week", "0 shifts this week".
QString shiftsCountLine(qsizetype count);
// The editor's day: `given` when there is one; else today when it lies in the shown week;
// else the shown Monday.
QDate shiftsEditorDate(const std::optional<QDate> &given, const QDate &today, const QDate &monday);
// A start or end as shown: "—" for none, the first five characters of "HH:MM...", the hour
// and minute of a readable ISO 8601 date-time as written, else the text unchanged.
QString shiftsTimeText(const QString &text);
// The weekly list's header above a shift: "Mon, Jan 6, 2025"; for a missing or unreadable
// date "No date".
QString shiftsDateHeader(const QString &dateText);

enum class ShiftStatusTone { primary, working, onBreak, finished, error };
enum class ShiftAttendance { none, clockInOrNoShow, working, onBreak };

struct ShiftCardFacts {
    QString id;
    QString staffName;
    QString subtitle; // role label and "Section: ..." joined by " · "
    QString times;    // "09:00 – 17:00"
    QString status;   // the wire value, "scheduled" when absent
    QString statusLabel;
    ShiftStatusTone tone = ShiftStatusTone::primary;
    std::optional<QString> breakLine; // "Break: 30 min"
    QString notes;                    // empty when blank
    QString dateText;                 // "yyyy-MM-dd" or empty
    ShiftAttendance attendance = ShiftAttendance::none;
    bool editable = false; // "scheduled": a manager may edit or cancel it

    bool operator==(const ShiftCardFacts &) const = default;
};

ShiftCardFacts shiftCardFacts(const ShiftRecord &shift);

// The roster's rows: every active member and every other member with a shift in the list,
// then only the filtered member when a staff filter is set.
QList<RestaurantStaffModel> shiftsRosterStaff(const QList<RestaurantStaffModel> &staff,
                                              const QList<ShiftRecord> &shifts,
                                              const std::optional<QString> &staffFilter);

} // namespace kelvra
