#include "features/restaurant/staff/state/shift_editor_form.h"

#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/weekly_roster_model.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// "HH:MM" or "HH:MM:SS..." with readable numbers in range; none otherwise.
std::optional<QTime> shiftEditorClock(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts.at(0).trimmed().toInt(&hourOk);
    const int minute = parts.at(1).trimmed().left(2).toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

std::optional<qint64> shiftEditorWhole(const QString &text)
{
    return json::parseIntegerText(text.trimmed());
}

QString shiftEditorWallText(const QDate &day, const QTime &clock)
{
    return day.toString(u"yyyy-MM-dd"_s) + u'T' + clock.toString(u"HH:mm"_s) + u":00.000"_s;
}

QString shiftEditorDuration(int minutes)
{
    return u"%1h %2m"_s.arg(minutes / 60).arg(minutes % 60);
}

int shiftEditorMinuteOfDay(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

ShiftEditorForm::ShiftEditorForm(ShiftEditorFormMode mode, const ShiftEditorFormStart &begin)
    : m_mode(mode)
    , m_editing(begin.edited.has_value())
    , m_dailyTemplate(begin.dailyTemplate)
{
    const ShiftRecord object = begin.edited.value_or(ShiftRecord());
    const QString &id = object.id();
    if (begin.edited && !id.isEmpty())
        m_editedId = id;

    const std::optional<QDateTime> startMoment = scheduleWallDateTime(object.scheduledStart());
    const std::optional<QDateTime> endMoment = scheduleWallDateTime(object.scheduledEnd());

    const QDate scheduledDate = QDate::fromString(object.scheduledDate().left(10), Qt::ISODate);
    const QDate shiftDate = QDate::fromString(object.shiftDate().left(10), Qt::ISODate);
    if (scheduledDate.isValid())
        day = scheduledDate;
    else if (startMoment)
        day = startMoment->date();
    else if (shiftDate.isValid())
        day = shiftDate;
    else if (begin.initialDate && begin.initialDate->isValid())
        day = *begin.initialDate;
    else
        day = begin.today;

    auto clockOf = [](const QString &first, const QString &second,
                      const std::optional<QDateTime> &moment, QTime fallback) {
        const QString text = ShiftRecord::firstOf({first, second});
        if (const std::optional<QTime> clock = shiftEditorClock(text))
            return *clock;
        if (moment)
            return QTime(moment->time().hour(), moment->time().minute());
        return fallback;
    };
    start = clockOf(object.scheduledStartTime(), object.startTime(), startMoment, QTime(9, 0));
    end = clockOf(object.scheduledEndTime(), object.endTime(), endMoment, QTime(17, 0));

    if (startMoment && endMoment) {
        const bool later = end > start;
        const qint64 hours = startMoment->secsTo(*endMoment) / 3600;
        nextDay = !(later && hours < 24);
    } else {
        nextDay = !(end > start);
    }

    staffId = object.staffId();
    if (staffId.isEmpty())
        staffId = begin.initialStaffId;
    role = object.role();
    const QString breaks =
        ShiftRecord::firstOf({object.scheduledBreakMinutes(), object.breakMinutes()});
    const std::optional<double> breakNumber = json::parseRealText(breaks);
    breakText = QString::number(breakNumber ? qint64(*breakNumber) : 0);
    notes = object.notes();
    slotsText = object.staffCount();
    if (slotsText.isEmpty())
        slotsText = u"1"_s;
    dayOfWeek = object.dayOfWeek().value_or(day.dayOfWeek() % 7);
    urgent = object.urgent();
}

QString ShiftEditorForm::title() const
{
    if (m_mode == ShiftEditorFormMode::templateRow)
        return u"Template shift"_s;
    const QString verb = editing() ? u"Edit"_s : u"Create"_s;
    return verb + (m_mode == ShiftEditorFormMode::openShift ? u" open shift"_s : u" shift"_s);
}

QList<QString> ShiftEditorForm::roleChoices() const
{
    QList<QString> out;
    for (RestaurantStaffRole each : allRestaurantStaffRoles())
        out.append(wireText(each));
    if (!role.isEmpty() && !out.contains(role))
        out.append(role);
    return out;
}

void ShiftEditorForm::chooseStaff(const RestaurantStaffModel &member)
{
    staffId = member.id();
    role = wireText(member.role());
}

void ShiftEditorForm::fillRoleFrom(const QList<RestaurantStaffModel> &staff)
{
    if (!role.isEmpty())
        return;
    for (const RestaurantStaffModel &member : staff) {
        if (member.id() == staffId) {
            role = wireText(member.role());
            return;
        }
    }
}

int ShiftEditorForm::spanMinutes() const
{
    return shiftEditorMinuteOfDay(end) - shiftEditorMinuteOfDay(start) + (nextDay ? 1440 : 0);
}

int ShiftEditorForm::breakMinutes() const
{
    const std::optional<qint64> whole = shiftEditorWhole(breakText);
    return whole ? int(*whole) : 0;
}

QString ShiftEditorForm::durationSummary() const
{
    const int minutes = spanMinutes();
    const int breaks = m_mode == ShiftEditorFormMode::openShift ? 0 : breakMinutes();
    const int net = minutes - breaks;
    if (minutes < 1 || net < 1)
        return u"Check start, end and break times"_s;
    QString text = shiftEditorDuration(minutes) + u" scheduled"_s;
    if (breaks >= 1)
        text += u" | "_s + shiftEditorDuration(net) + u" excluding break"_s;
    if (nextDay)
        text += u" | Ends next day"_s;
    return text;
}

std::optional<QString> ShiftEditorForm::staffError(const QList<RestaurantStaffModel> &staff) const
{
    for (const RestaurantStaffModel &member : staff)
        if (member.id() == staffId && !staffId.isEmpty() && member.status() == StaffStatus::active)
            return std::nullopt;
    return u"Choose an active staff member"_s;
}

std::optional<QString> ShiftEditorForm::roleError() const
{
    if (role.trimmed().isEmpty())
        return u"Role is required"_s;
    return std::nullopt;
}

std::optional<QString> ShiftEditorForm::breakError() const
{
    const std::optional<qint64> whole = shiftEditorWhole(breakText);
    if (!whole || *whole < 0)
        return u"Enter zero or a positive whole number"_s;
    return std::nullopt;
}

std::optional<QString> ShiftEditorForm::slotsError() const
{
    const std::optional<qint64> whole = shiftEditorWhole(slotsText);
    if (!whole || *whole < 1 || *whole > 50)
        return u"Enter 1 to 50"_s;
    return std::nullopt;
}

QString ShiftEditorForm::startText() const
{
    return shiftEditorWallText(day, start);
}

QString ShiftEditorForm::endText() const
{
    // Calendar arithmetic: the 31st of December rolls into the next year.
    return shiftEditorWallText(nextDay ? day.addDays(1) : day, end);
}

ShiftEditorOutcome ShiftEditorForm::outcome() const
{
    ShiftEditorOutcome out;
    const int span = spanMinutes();
    const int breaks = breakMinutes();
    if (m_mode != ShiftEditorFormMode::rosterShift && span > 1440) {
        out.error = dayLimitMessage();
        return out;
    }
    if (span <= 0 || breaks >= span) {
        out.error = spanMessage();
        return out;
    }
    Json object = Json::object();
    switch (m_mode) {
    case ShiftEditorFormMode::rosterShift:
        object["staff_id"] = staffId.toStdString();
        object["role"] = role.trimmed().toStdString();
        object["scheduled_start"] = startText().toStdString();
        object["scheduled_end"] = endText().toStdString();
        object["scheduled_break_minutes"] = breaks;
        object["notes"] = notes.trimmed().toStdString();
        break;
    case ShiftEditorFormMode::openShift:
        object["starts_at"] = startText().toStdString();
        object["ends_at"] = endText().toStdString();
        object["required_role"] = role.trimmed().toStdString();
        object["notes"] = notes.trimmed().toStdString();
        object["is_urgent"] = urgent;
        break;
    case ShiftEditorFormMode::templateRow:
        object["day_of_week"] = dayOfWeek;
        object["start_time"] = start.toString(u"HH:mm"_s).toStdString();
        object["end_time"] = end.toString(u"HH:mm"_s).toStdString();
        object["role"] = role.trimmed().toStdString();
        object["staff_count"] = int(shiftEditorWhole(slotsText).value_or(1));
        object["break_minutes"] = breaks;
        object["notes"] = notes.trimmed().toStdString();
        break;
    }
    out.object = std::move(object);
    return out;
}

} // namespace kelvra
