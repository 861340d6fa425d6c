#pragma once
// What the scheduling page writes on its cards, widget-free: a posting's title, its day and
// times, its chips and pending claims; a template's line of slots and its first rows; a
// time-off request's lines; a violation's lines and tone. Server text stays as sent.

#include "data/models/restaurant/scheduling_records.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

// A clock text longer than five characters cut to hours and minutes.
QString schedulingShortTime(const QString &clock);

// `scheduleLabel` of `role`, else of `position`, else "—".
QString schedulingPostingTitle(const OpenShiftPosting &posting);
// "Fri, Mar 7, 2025 | 22:00 - 06:00 (+1 day)": a day that is no date stays as sent.
QString schedulingPostingWhen(const OpenShiftPosting &posting);
// The status label ("Open" when absent), "Urgent coverage", on the managed list the pending
// claims ("1 pending claim", "0 pending claims"), and "Schedule conflict", in that order.
QStringList schedulingPostingChips(const OpenShiftPosting &posting, bool managed);
inline QString schedulingConflictChip()
{
    return QStringLiteral("Schedule conflict");
}
bool schedulingHasConflict(const OpenShiftPosting &posting);
// Only an exact "open" may be edited.
bool schedulingPostingEditable(const OpenShiftPosting &posting);
// The claims whose status is "pending", in order.
QList<ShiftClaim> schedulingPendingClaims(const OpenShiftPosting &posting);
// "Pending claim: " and the claimant's first and last name.
QString schedulingClaimText(const ShiftClaim &claim);

// "2 staff slots | Weekly pattern".
QString schedulingTemplateSubtitle(const ScheduleTemplateRecord &scheduleTemplate);
bool schedulingTemplateActive(const ScheduleTemplateRecord &scheduleTemplate);
// The first three rows' labels, and "+ 2 more coverage shifts" when there are more.
QStringList schedulingTemplateRowLines(const ScheduleTemplateRecord &scheduleTemplate);

// "Aisha · Vacation" and "2025-03-03 → 2025-03-05 · pending".
QString schedulingTimeOffTitle(const TimeOffRequest &request);
QString schedulingTimeOffLine(const TimeOffRequest &request);
// "pending" when absent.
QString schedulingTimeOffStatus(const TimeOffRequest &request);

QString schedulingViolationTitle(const LaborViolation &violation);
// Staff, severity and "RESOLVED" when resolved, the empty ones left out, joined by " · ".
QString schedulingViolationLine(const LaborViolation &violation);
// "critical" and "high".
bool schedulingViolationSerious(const LaborViolation &violation);
bool schedulingViolationResolved(const LaborViolation &violation);
bool schedulingViolationAcknowledged(const LaborViolation &violation);

} // namespace kelvra
