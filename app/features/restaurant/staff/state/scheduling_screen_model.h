#pragma once
// What the scheduling page writes on its cards, widget-free: a posting's title, its day and
// times, its chips and pending claims; a template's line of slots and its first rows; a
// time-off request's lines; a violation's lines and tone. Server text stays as sent.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kelvra {

// An id as text (numbers in their digits); empty when absent.
QString schedulingIdOf(const Json &object);
// A clock text longer than five characters cut to hours and minutes.
QString schedulingShortTime(const QString &clock);

// `scheduleLabel` of `role`, else of `position`, else "—".
QString schedulingPostingTitle(const Json &posting);
// "Fri, Mar 7, 2025 | 22:00 - 06:00 (+1 day)": a day that is no date stays as sent.
QString schedulingPostingWhen(const Json &posting);
// The status label ("Open" when absent), "Urgent coverage", on the managed list the pending
// claims ("1 pending claim", "0 pending claims"), and "Schedule conflict", in that order.
QStringList schedulingPostingChips(const Json &posting, bool managed);
inline QString schedulingConflictChip()
{
    return QStringLiteral("Schedule conflict");
}
bool schedulingHasConflict(const Json &posting);
// Only an exact "open" may be edited.
bool schedulingPostingEditable(const Json &posting);
// The claims whose status is "pending", in order.
QList<Json> schedulingPendingClaims(const Json &posting);
// "Pending claim: " and the claimant's first and last name.
QString schedulingClaimText(const Json &claim);

// "2 staff slots | Weekly pattern".
QString schedulingTemplateSubtitle(const Json &scheduleTemplate);
bool schedulingTemplateActive(const Json &scheduleTemplate);
// The first three rows' labels, and "+ 2 more coverage shifts" when there are more.
QStringList schedulingTemplateRowLines(const Json &scheduleTemplate);

// "Aisha · Vacation" and "2025-03-03 → 2025-03-05 · pending".
QString schedulingTimeOffTitle(const Json &request);
QString schedulingTimeOffLine(const Json &request);
// "pending" when absent.
QString schedulingTimeOffStatus(const Json &request);

QString schedulingViolationTitle(const Json &violation);
// Staff, severity and "RESOLVED" when resolved, the empty ones left out, joined by " · ".
QString schedulingViolationLine(const Json &violation);
// "critical" and "high".
bool schedulingViolationSerious(const Json &violation);
bool schedulingViolationResolved(const Json &violation);
bool schedulingViolationAcknowledged(const Json &violation);

} // namespace kelvra
