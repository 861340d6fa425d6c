#pragma once
// The weekly roster without widgets: one row per staff member (named by the staff list, else
// by the shift's own staff object), seven calendar days from the week's first (running over a
// month's end), and the shifts of each (staff id, day) cell in list order, indexed once so a
// cell never scans the whole list. Also the texts of one shift block and the wall-clock reading
// of the scheduling date-times the terminal and the server exchange.

#include "data/models/restaurant/shift_records.h"
#include "data/models/restaurant/staff_model.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The calendar fields of a scheduling date-time as written: a text without a zone as its wall
// clock, one with "Z" or an offset moved to UTC. Given as a UTC value whose date() and time()
// are those fields, so nothing passes through the device's time zone. None when unreadable.
std::optional<QDateTime> scheduleWallDateTime(const QString &text);
// The shift's day as "yyyy-MM-dd": "scheduled_date", else the part of "scheduled_start" before
// its first "T", else empty.
QString rosterShiftDate(const ShiftRecord &shift);
// The clock text of a start or end: `clock` unchanged when not empty, else `dateTime` read by
// scheduleWallDateTime as "HH:mm"; "—" when neither can be shown.
QString rosterShiftTime(const QString &clock, const QString &dateTime);

enum class RosterStatusTone { primary, error, working, muted };

struct RosterBlockFacts {
    QString timeLine;    // "22:00 - 06:00 (+1 day)"
    QString roleLabel;   // "Server", "Staff" without a role
    QString statusLabel; // "In Progress"
    RosterStatusTone tone = RosterStatusTone::primary;

    bool operator==(const RosterBlockFacts &) const = default;
};

RosterBlockFacts rosterBlockFacts(const ShiftRecord &shift);

struct RosterRow {
    QString staffId;
    QString name;
    int assigned = 0; // over the whole shift list, not only the days shown

    bool operator==(const RosterRow &) const = default;
};

class WeeklyRosterModel {
public:
    WeeklyRosterModel() = default;
    // `today` decides the highlighted column.
    WeeklyRosterModel(const QDate &weekStart, const QList<RestaurantStaffModel> &staff,
                      QList<ShiftRecord> shifts, const QDate &today);

    const QList<RosterRow> &rows() const { return m_rows; }
    const QList<QDate> &days() const { return m_days; }
    const QList<ShiftRecord> &shifts() const { return m_shifts; }
    // The column of today, -1 when today is outside the week.
    int todayColumn() const { return m_todayColumn; }
    // Indexes into shifts() of one cell, in list order.
    QList<int> cell(int row, int day) const;
    // The largest number of shifts in one cell of the row.
    int mostInRow(int row) const;

private:
    QList<RosterRow> m_rows;
    QList<QDate> m_days;
    QList<ShiftRecord> m_shifts;
    // (staff id + '\n' + "yyyy-MM-dd") to indexes.
    QHash<QString, QList<int>> m_cells;
    int m_todayColumn = -1;
};

} // namespace kelvra
