#include "features/restaurant/staff/state/scheduling_screen_model.h"

#include "features/restaurant/staff/state/schedule_label.h"
#include "features/restaurant/staff/state/schedule_template_form.h"

#include <QtCore/QDate>
#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString schedulingTextOf(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    return value.is_null() ? QString() : json::textOf(value);
}

// The first of `keys` that is present and not null.
QString schedulingFirstText(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return json::textOf(value);
    }
    return QString();
}

} // namespace

QString schedulingIdOf(const Json &object)
{
    return schedulingTextOf(object, "id");
}

QString schedulingShortTime(const QString &clock)
{
    return clock.size() > 5 ? clock.left(5) : clock;
}

QString schedulingPostingTitle(const Json &posting)
{
    const QString role = schedulingFirstText(posting, {"role", "position"});
    return role.isEmpty() ? u"—"_s : scheduleLabel(role);
}

QString schedulingPostingWhen(const Json &posting)
{
    QString day = schedulingFirstText(posting, {"shift_date", "date"});
    day = day.section(u'T', 0, 0);
    const QDate date = QDate::fromString(day, u"yyyy-MM-dd"_s);
    if (date.isValid())
        day = QLocale().toString(date, u"ddd, MMM d, yyyy"_s);
    const QString start = schedulingShortTime(schedulingTextOf(posting, "start_time"));
    const QString end = schedulingShortTime(schedulingTextOf(posting, "end_time"));
    QString when = day + u" | "_s + start + u" - "_s + end;
    // An end that does not sort after the start is the next morning.
    if (!(end > start))
        when += u" (+1 day)"_s;
    return when;
}

QStringList schedulingPostingChips(const Json &posting, bool managed)
{
    const Json &status = json::member(posting, "status");
    QStringList chips{scheduleLabel(status.is_null() ? u"open"_s : json::textOf(status))};
    if (json::member(posting, "is_urgent") == Json(true))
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

bool schedulingHasConflict(const Json &posting)
{
    return json::member(posting, "has_conflict") == Json(true);
}

bool schedulingPostingEditable(const Json &posting)
{
    return json::member(posting, "status") == Json("open");
}

QList<Json> schedulingPendingClaims(const Json &posting)
{
    QList<Json> out;
    const Json &claims = json::member(posting, "claims");
    if (!claims.is_array())
        return out;
    for (const Json &claim : claims)
        if (claim.is_object() && json::member(claim, "status") == Json("pending"))
            out.append(claim);
    return out;
}

QString schedulingClaimText(const Json &claim)
{
    const Json &staff = json::member(claim, "staff");
    return u"Pending claim: "_s + schedulingTextOf(staff, "first_name") + u' ' +
           schedulingTextOf(staff, "last_name");
}

QString schedulingTemplateSubtitle(const Json &scheduleTemplate)
{
    const Json &total = json::member(scheduleTemplate, "total_shifts");
    const Json &count =
        total.is_null() ? json::member(scheduleTemplate, "template_shifts_count") : total;
    const int slots = count.is_number() ? static_cast<int>(count.get<double>()) : 0;
    return templateSlotCountText(slots) + u" | "_s +
           scheduleLabel(schedulingTextOf(scheduleTemplate, "type")) + u" pattern"_s;
}

bool schedulingTemplateActive(const Json &scheduleTemplate)
{
    return json::member(scheduleTemplate, "is_active") != Json(false);
}

QStringList schedulingTemplateRowLines(const Json &scheduleTemplate)
{
    const QList<Json> rows = templateRows(scheduleTemplate);
    const bool daily = scheduleTemplateIsDaily(scheduleTemplate);
    QStringList lines;
    for (int at = 0; at < rows.size() && at < 3; ++at)
        lines << templateRowLabel(rows.at(at), daily);
    if (rows.size() > 3)
        lines << u"+ %1 more coverage shifts"_s.arg(rows.size() - 3);
    return lines;
}

QString schedulingTimeOffTitle(const Json &request)
{
    return schedulingTextOf(request, "staff_name") + u" · "_s +
           schedulingFirstText(request, {"reason", "type"});
}

QString schedulingTimeOffStatus(const Json &request)
{
    const Json &status = json::member(request, "status");
    return status.is_null() ? u"pending"_s : json::textOf(status);
}

QString schedulingTimeOffLine(const Json &request)
{
    return schedulingTextOf(request, "start_date") + u" → "_s +
           schedulingTextOf(request, "end_date") + u" · "_s + schedulingTimeOffStatus(request);
}

QString schedulingViolationTitle(const Json &violation)
{
    const QString title = schedulingFirstText(violation, {"type", "rule"});
    return title.isEmpty() ? u"—"_s : title;
}

QString schedulingViolationLine(const Json &violation)
{
    QStringList parts;
    for (const QString &part :
         {schedulingTextOf(violation, "staff_name"), schedulingTextOf(violation, "severity"),
          schedulingViolationResolved(violation) ? u"RESOLVED"_s : QString()})
        if (!part.isEmpty())
            parts << part;
    return parts.join(u" · "_s);
}

bool schedulingViolationSerious(const Json &violation)
{
    const Json &severity = json::member(violation, "severity");
    return severity == Json("critical") || severity == Json("high");
}

bool schedulingViolationResolved(const Json &violation)
{
    return json::member(violation, "resolved") == Json(true);
}

bool schedulingViolationAcknowledged(const Json &violation)
{
    return json::member(violation, "acknowledged") == Json(true);
}

} // namespace kelvra
