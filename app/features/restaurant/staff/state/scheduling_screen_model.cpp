#include "features/restaurant/staff/state/scheduling_screen_model.h"

#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/schedule_template_form.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The first of the values that is there (an empty text counts).
QString schedulingFirst(const std::optional<QString> &first, const std::optional<QString> &second)
{
    return first ? *first : second.value_or(QString());
}

} // namespace

QString schedulingShortTime(const QString &clock)
{
    return clock.size() > 5 ? clock.left(5) : clock;
}

QString schedulingPostingTitle(const OpenShiftPosting &posting)
{
    const QString role = schedulingFirst(posting.role(), posting.position());
    return role.isEmpty() ? u"—"_s : scheduleLabel(role);
}

QString schedulingPostingWhen(const OpenShiftPosting &posting)
{
    QString day = schedulingFirst(posting.shiftDate(), posting.date());
    day = day.section(u'T', 0, 0);
    const QDate date = QDate::fromString(day, u"yyyy-MM-dd"_s);
    if (date.isValid())
        day = QLocale().toString(date, u"ddd, MMM d, yyyy"_s);
    const QString start = schedulingShortTime(posting.startTime());
    const QString end = schedulingShortTime(posting.endTime());
    QString when = day + u" | "_s + start + u" - "_s + end;
    // An end that does not sort after the start is the next morning.
    if (!(end > start))
        when += u" (+1 day)"_s;
    return when;
}

QStringList schedulingPostingChips(const OpenShiftPosting &posting, bool managed)
{
    QStringList chips{scheduleLabel(posting.status().value_or(u"open"_s))};
    if (posting.urgent())
        chips << u"Urgent coverage"_s;
    if (managed) {
        const auto pending = schedulingPendingClaims(posting).size();
        chips << QString::number(pending) + u" pending "_s +
                     (pending == 1 ? u"claim"_s : u"claims"_s);
    }
    if (schedulingHasConflict(posting))
        chips << schedulingConflictChip();
    return chips;
}

bool schedulingHasConflict(const OpenShiftPosting &posting)
{
    return posting.hasConflict();
}

bool schedulingPostingEditable(const OpenShiftPosting &posting)
{
    return posting.isOpen();
}

QList<ShiftClaim> schedulingPendingClaims(const OpenShiftPosting &posting)
{
    QList<ShiftClaim> out;
    for (const ShiftClaim &claim : posting.claims())
        if (claim.isPending())
            out.append(claim);
    return out;
}

QString schedulingClaimText(const ShiftClaim &claim)
{
    return u"Pending claim: "_s + claim.staffFirstName() + u' ' + claim.staffLastName();
}

QString schedulingTemplateSubtitle(const ScheduleTemplateRecord &scheduleTemplate)
{
    return templateSlotCountText(scheduleTemplate.slotCount()) + u" | "_s +
           scheduleLabel(scheduleTemplate.type()) + u" pattern"_s;
}

bool schedulingTemplateActive(const ScheduleTemplateRecord &scheduleTemplate)
{
    return scheduleTemplate.active();
}

QStringList schedulingTemplateRowLines(const ScheduleTemplateRecord &scheduleTemplate)
{
    const QList<Json> &rows = scheduleTemplate.rows();
    const bool daily = scheduleTemplate.daily();
    QStringList lines;
    for (int at = 0; at < rows.size() && at < 3; ++at)
        lines << templateRowLabel(rows.at(at), daily);
    if (rows.size() > 3)
        lines << u"+ %1 more coverage shifts"_s.arg(rows.size() - 3);
    return lines;
}

QString schedulingTimeOffTitle(const TimeOffRequest &request)
{
    return request.staffName() + u" · "_s + schedulingFirst(request.reason(), request.type());
}

QString schedulingTimeOffStatus(const TimeOffRequest &request)
{
    return request.status().value_or(u"pending"_s);
}

QString schedulingTimeOffLine(const TimeOffRequest &request)
{
    return request.startDate() + u" → "_s + request.endDate() + u" · "_s +
           schedulingTimeOffStatus(request);
}

QString schedulingViolationTitle(const LaborViolation &violation)
{
    const QString title = schedulingFirst(violation.type(), violation.rule());
    return title.isEmpty() ? u"—"_s : title;
}

QString schedulingViolationLine(const LaborViolation &violation)
{
    QStringList parts;
    for (const QString &part : {violation.staffName(), violation.severity(),
                                schedulingViolationResolved(violation) ? u"RESOLVED"_s : QString()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(u" · "_s);
}

bool schedulingViolationSerious(const LaborViolation &violation)
{
    return violation.isSerious();
}

bool schedulingViolationResolved(const LaborViolation &violation)
{
    return violation.resolved();
}

bool schedulingViolationAcknowledged(const LaborViolation &violation)
{
    return violation.acknowledged();
}

} // namespace kelvra
