#pragma once
// The staff management page's rules without widgets: the status filter, a card's texts and
// menu entries, the summary, and the role choices of the staff editor.

#include "data/models/restaurant/staff_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class StaffFilter { active, inactive, all };

// "Active", "Inactive", "All staff" with their values "active", "inactive", "all".
QString staffFilterLabel(StaffFilter filter);
QString staffFilterValue(StaffFilter filter);
const QList<StaffFilter> &allStaffFilters();

// The members the filter shows, in the list's order; "inactive" is everyone not active.
QList<RestaurantStaffModel> filteredStaff(const QList<RestaurantStaffModel> &staff,
                                          StaffFilter filter);

// Of the trimmed name split at blanks: the first letters of the first and last parts, else the
// first two characters; upper-cased.
QString staffInitials(const QString &fullName);

// "Account: ..." for the member's account status.
QString staffAccountLine(const QString &accountStatus);
// "POS PIN: Set" or "POS PIN: Not set".
QString staffPinLine(bool hasPosPin);
// "MVR 15.00/hr" with the store's currency ("MVR" when it has none); none without a rate.
std::optional<QString> staffRateLine(const RestaurantStaffModel &member,
                                     const std::optional<QString> &currency);

// Active, account sign-in on, not linked, and not an owner.
bool staffInvitable(const RestaurantStaffModel &member);

enum class StaffMenuAction { sendInvitation, revokeInvitation, edit, pin, terminate };
struct StaffMenuEntry {
    StaffMenuAction action;
    QString label;

    bool operator==(const StaffMenuEntry &) const = default;
};
// The card's menu, in order; an owner's offers only its PIN.
QList<StaffMenuEntry> staffMenuEntries(const RestaurantStaffModel &member);

// "3 staff · 2 active · 1 inactive".
QString staffSummaryLine(const QList<RestaurantStaffModel> &staff);
// At least 700 wide and 500 high shows the three cards.
bool staffSummaryAsCards(int width, int height);

// The editor's roles in role order: never owner or chef; manager only for an owner or when
// the member edited is a manager already.
QList<RestaurantStaffRole> staffRoleChoices(bool signedInAsOwner,
                                            std::optional<RestaurantStaffRole> editedRole);

QString staffTerminateMessage(const RestaurantStaffModel &member);
QString staffInvitationText(const RestaurantStaffModel &member, bool revoke);

} // namespace kelvra
