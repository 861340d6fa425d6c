#include "features/restaurant/staff/state/shifts_screen_model.h"

#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/weekly_roster_model.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLocale shiftsScreenLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QDate shiftsWeekMonday(const QDate &day)
{
    return day.addDays(-(day.dayOfWeek() - 1));
}

QString shiftsWeekLabel(const QDate &monday)
{
    const QLocale english = shiftsScreenLocale();
    return english.toString(monday, u"MMM d"_s) + u" - "_s +
           english.toString(monday.addDays(6), u"MMM d, yyyy"_s);
}

QString shiftsCountLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" shift"_s : u" shifts"_s) + u" this week"_s;
}

QDate shiftsEditorDate(const std::optional<QDate> &given, const QDate &today, const QDate &monday)
{
    if (given && given->isValid())
        return *given;
    if (today >= monday && today < monday.addDays(7))
        return today;
    return monday;
}

QString shiftsTimeText(const QString &text)
{
    if (text.isEmpty())
        return u"—"_s;
    static const QRegularExpression clock(u"^\\d{2}:\\d{2}"_s);
    if (clock.match(text).hasMatch())
        return text.left(5);
    if (text.contains(u'T')) {
        if (const std::optional<QDateTime> moment = scheduleWallDateTime(text))
            return moment->time().toString(u"HH:mm"_s);
    }
    return text;
}

QString shiftsDateHeader(const QString &dateText)
{
    const QDate date = QDate::fromString(dateText.left(10), Qt::ISODate);
    if (!date.isValid())
        return u"No date"_s;
    return shiftsScreenLocale().toString(date, u"ddd, MMM d, yyyy"_s);
}

ShiftCardFacts shiftCardFacts(const ShiftRecord &shift)
{
    const auto firstOf = &ShiftRecord::firstOf;
    ShiftCardFacts facts;
    facts.id = shift.id();
    facts.staffName = firstOf(
        {shift.staffName(), shift.staffNameCamel(), shift.staffFullName(), shift.staffPlainName()});
    if (facts.staffName.isEmpty())
        facts.staffName = u"Unknown"_s;
    QStringList subtitle;
    const QString role = firstOf({shift.role(), shift.position()});
    if (!role.isEmpty())
        subtitle << scheduleLabel(role);
    const QString section = firstOf({shift.sectionName(), shift.sectionNameCamel()});
    if (!section.isEmpty())
        subtitle << u"Section: "_s + section;
    facts.subtitle = subtitle.join(u" · "_s);
    const QString start = firstOf({shift.scheduledStartTime(), shift.startTime(),
                                   shift.startTimeCamel(), shift.scheduledStart()});
    const QString end = firstOf(
        {shift.scheduledEndTime(), shift.endTime(), shift.endTimeCamel(), shift.scheduledEnd()});
    facts.times = shiftsTimeText(start) + u" – "_s + shiftsTimeText(end);
    facts.status = shift.status();
    if (facts.status.isEmpty())
        facts.status = u"scheduled"_s;
    facts.statusLabel = scheduleLabel(facts.status);
    const QString &status = facts.status;
    const bool working = status == u"clocked_in"_s || status == u"in_progress"_s;
    const bool finished = status == u"completed"_s || status == u"clocked_out"_s;
    if (working)
        facts.tone = ShiftStatusTone::working;
    else if (status == u"on_break"_s)
        facts.tone = ShiftStatusTone::onBreak;
    else if (finished)
        facts.tone = ShiftStatusTone::finished;
    else if (status == u"no_show"_s || status == u"cancelled"_s)
        facts.tone = ShiftStatusTone::error;
    if (finished || status == u"cancelled"_s || status == u"no_show"_s)
        facts.attendance = ShiftAttendance::none;
    else if (working)
        facts.attendance = ShiftAttendance::working;
    else if (status == u"on_break"_s)
        facts.attendance = ShiftAttendance::onBreak;
    else
        facts.attendance = ShiftAttendance::clockInOrNoShow;
    facts.editable = status == u"scheduled"_s;
    // Shown as received; a value that is no number shows no line.
    if (const std::optional<QString> &breaks = shift.breakMinutesShown())
        facts.breakLine = u"Break: "_s + *breaks + u" min"_s;
    if (!shift.notes().trimmed().isEmpty())
        facts.notes = shift.notes();
    facts.dateText = shift.hasScheduledDate() ? shift.scheduledDate() : rosterShiftDate(shift);
    return facts;
}

QList<RestaurantStaffModel> shiftsRosterStaff(const QList<RestaurantStaffModel> &staff,
                                              const QList<ShiftRecord> &shifts,
                                              const std::optional<QString> &staffFilter)
{
    QSet<QString> withShifts;
    for (const ShiftRecord &shift : shifts)
        withShifts.insert(shift.staffId());
    QList<RestaurantStaffModel> rows;
    for (const RestaurantStaffModel &member : staff) {
        if (member.status() != StaffStatus::active && !withShifts.contains(member.id()))
            continue;
        if (staffFilter && member.id() != *staffFilter)
            continue;
        rows.append(member);
    }
    return rows;
}

} // namespace kelvra
