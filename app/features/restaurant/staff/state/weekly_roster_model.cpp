#include "features/restaurant/staff/state/weekly_roster_model.h"

#include "features/restaurant/staff/state/schedule_label.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString weeklyRosterCellKey(const QString &staffId, const QString &day)
{
    return staffId + u'\n' + day;
}

// The staff object's "full_name", else its "name", else "Staff member".
QString weeklyRosterShiftStaffName(const ShiftRecord &shift)
{
    const QString name = ShiftRecord::firstOf({shift.staffFullName(), shift.staffPlainName()});
    return name.isEmpty() ? u"Staff member"_s : name;
}

} // namespace

std::optional<QDateTime> scheduleWallDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A zone designator after the time: "Z" or a signed offset.
    static const QRegularExpression zoned(u"T[^Zz+-]*([Zz]|[+-]\\d{2}(:?\\d{2})?)$"_s);
    const bool hasZone = zoned.match(trimmed).hasMatch();
    QString readable = trimmed;
    if (!hasZone)
        readable += u'Z'; // its wall clock as it stands, never the device's zone
    QDateTime parsed = QDateTime::fromString(readable, Qt::ISODateWithMs);
    if (!parsed.isValid() && !trimmed.contains(u'T')) {
        const QDate day = QDate::fromString(trimmed, Qt::ISODate);
        if (day.isValid())
            parsed = QDateTime(day, QTime(0, 0), Qt::UTC);
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

QString rosterShiftDate(const ShiftRecord &shift)
{
    if (!shift.scheduledDate().isEmpty())
        return shift.scheduledDate();
    if (shift.scheduledStart().isEmpty())
        return QString();
    return shift.scheduledStart().section(u'T', 0, 0);
}

QString rosterShiftTime(const QString &clock, const QString &dateTime)
{
    if (!clock.isEmpty())
        return clock;
    if (const std::optional<QDateTime> moment = scheduleWallDateTime(dateTime))
        return moment->time().toString(u"HH:mm"_s);
    return u"—"_s;
}

RosterBlockFacts rosterBlockFacts(const ShiftRecord &shift)
{
    RosterBlockFacts facts;
    QString status = shift.status();
    if (status.isEmpty())
        status = u"scheduled"_s;
    if (status == u"cancelled"_s || status == u"no_show"_s)
        facts.tone = RosterStatusTone::error;
    else if (status == u"in_progress"_s)
        facts.tone = RosterStatusTone::working;
    else if (status == u"completed"_s)
        facts.tone = RosterStatusTone::muted;
    facts.timeLine = rosterShiftTime(shift.scheduledStartTime(), shift.scheduledStart()) +
                     u" - "_s + rosterShiftTime(shift.scheduledEndTime(), shift.scheduledEnd());
    const std::optional<QDateTime> start = scheduleWallDateTime(shift.scheduledStart());
    const std::optional<QDateTime> end = scheduleWallDateTime(shift.scheduledEnd());
    if (start && end && start->date().day() != end->date().day())
        facts.timeLine += u" (+1 day)"_s;
    const QString &role = shift.role();
    facts.roleLabel = role.isEmpty() ? u"Staff"_s : scheduleLabel(role);
    facts.statusLabel = scheduleLabel(status);
    return facts;
}

WeeklyRosterModel::WeeklyRosterModel(const QDate &weekStart,
                                     const QList<RestaurantStaffModel> &staff,
                                     QList<ShiftRecord> shifts, const QDate &today)
    : m_shifts(std::move(shifts))
{
    // Rows in first-seen order; a repeated id keeps its place and takes the later name.
    QHash<QString, int> rowOf;
    for (const RestaurantStaffModel &member : staff) {
        const auto found = rowOf.constFind(member.id());
        if (found != rowOf.constEnd()) {
            m_rows[*found].name = member.fullName();
            continue;
        }
        rowOf.insert(member.id(), int(m_rows.size()));
        m_rows.append(RosterRow{member.id(), member.fullName(), 0});
    }
    for (int day = 0; day < 7; ++day)
        m_days.append(weekStart.addDays(day));
    const QString firstDay = m_days.first().toString(Qt::ISODate);
    const QString lastDay = m_days.last().toString(Qt::ISODate);
    for (int at = 0; at < m_shifts.size(); ++at) {
        const ShiftRecord &shift = m_shifts.at(at);
        const QString &staffId = shift.staffId();
        auto found = rowOf.constFind(staffId);
        if (found == rowOf.constEnd()) {
            found = rowOf.insert(staffId, int(m_rows.size()));
            m_rows.append(RosterRow{staffId, weeklyRosterShiftStaffName(shift), 0});
        }
        ++m_rows[*found].assigned;
        const QString day = rosterShiftDate(shift);
        if (day >= firstDay && day <= lastDay)
            m_cells[weeklyRosterCellKey(staffId, day)].append(at);
    }
    // By character codes, capitals before small letters.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const RosterRow &a, const RosterRow &b) { return a.name < b.name; });
    for (int day = 0; day < 7; ++day)
        if (m_days.at(day) == today)
            m_todayColumn = day;
}

QList<int> WeeklyRosterModel::cell(int row, int day) const
{
    if (row < 0 || row >= m_rows.size() || day < 0 || day >= m_days.size())
        return {};
    return m_cells.value(
        weeklyRosterCellKey(m_rows.at(row).staffId, m_days.at(day).toString(Qt::ISODate)));
}

int WeeklyRosterModel::mostInRow(int row) const
{
    int most = 0;
    for (int day = 0; day < m_days.size(); ++day)
        most = std::max(most, int(cell(row, day).size()));
    return most;
}

} // namespace kelvra
