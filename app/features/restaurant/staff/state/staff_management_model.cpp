#include "features/restaurant/staff/state/staff_management_model.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

QString staffFilterLabel(StaffFilter filter)
{
    switch (filter) {
    case StaffFilter::active:
        return u"Active"_s;
    case StaffFilter::inactive:
        return u"Inactive"_s;
    case StaffFilter::all:
        break;
    }
    return u"All staff"_s;
}

QString staffFilterValue(StaffFilter filter)
{
    switch (filter) {
    case StaffFilter::active:
        return u"active"_s;
    case StaffFilter::inactive:
        return u"inactive"_s;
    case StaffFilter::all:
        break;
    }
    return u"all"_s;
}

const QList<StaffFilter> &allStaffFilters()
{
    static const QList<StaffFilter> filters{StaffFilter::active, StaffFilter::inactive,
                                            StaffFilter::all};
    return filters;
}

QList<RestaurantStaffModel> filteredStaff(const QList<RestaurantStaffModel> &staff,
                                          StaffFilter filter)
{
    QList<RestaurantStaffModel> out;
    for (const RestaurantStaffModel &member : staff) {
        const bool active = member.status() == StaffStatus::active;
        if (filter == StaffFilter::all || (filter == StaffFilter::active) == active)
            out.append(member);
    }
    return out;
}

QString staffInitials(const QString &fullName)
{
    const QString name = fullName.trimmed();
    const QStringList parts = name.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() >= 2)
        return (parts.first().left(1) + parts.last().left(1)).toUpper();
    return name.left(2).toUpper();
}

QString staffAccountLine(const QString &accountStatus)
{
    static const QList<std::pair<QString, QString>> lines{
        {u"linked"_s, u"Active"_s},
        {u"invited"_s, u"Invitation sent"_s},
        {u"expired"_s, u"Invitation expired"_s},
        {u"revoked"_s, u"Invitation revoked"_s},
        {u"delivery_failed"_s, u"Delivery not confirmed"_s},
        {u"sending"_s, u"Sending invitation"_s},
        {u"not_invited"_s, u"Not invited"_s},
        {u"pending"_s, u"Not invited"_s},
    };
    for (const auto &[status, line] : lines)
        if (status == accountStatus)
            return u"Account: "_s + line;
    return u"Account: Not enabled"_s;
}

QString staffPinLine(bool hasPosPin)
{
    return hasPosPin ? u"POS PIN: Set"_s : u"POS PIN: Not set"_s;
}

std::optional<QString> staffRateLine(const RestaurantStaffModel &member,
                                     const std::optional<QString> &currency)
{
    if (!member.hourlyRateCents())
        return std::nullopt;
    const QString code = currency && !currency->isEmpty() ? *currency : u"MVR"_s;
    return code + u' ' + formatAmountCents(*member.hourlyRateCents()) + u"/hr"_s;
}

bool staffInvitable(const RestaurantStaffModel &member)
{
    return member.status() == StaffStatus::active && member.accountAccessEnabled() &&
           member.accountStatus() != u"linked"_s && member.role() != RestaurantStaffRole::owner;
}

QList<StaffMenuEntry> staffMenuEntries(const RestaurantStaffModel &member)
{
    QList<StaffMenuEntry> entries;
    const QString &account = member.accountStatus();
    if (staffInvitable(member)) {
        const bool first = account == u"not_invited"_s || account == u"pending"_s;
        entries.append({StaffMenuAction::sendInvitation,
                        first ? u"Send invitation"_s : u"Resend invitation"_s});
        if (account == u"invited"_s || account == u"sending"_s || account == u"delivery_failed"_s)
            entries.append({StaffMenuAction::revokeInvitation, u"Revoke invitation"_s});
    }
    const bool owner = member.role() == RestaurantStaffRole::owner;
    if (!owner)
        entries.append({StaffMenuAction::edit, u"Edit"_s});
    entries.append({StaffMenuAction::pin, member.hasPosPin() ? u"Change PIN"_s : u"Set PIN"_s});
    if (!owner)
        entries.append({StaffMenuAction::terminate, u"Terminate"_s});
    return entries;
}

QString staffSummaryLine(const QList<RestaurantStaffModel> &staff)
{
    int active = 0;
    for (const RestaurantStaffModel &member : staff)
        if (member.status() == StaffStatus::active)
            ++active;
    return QString::number(staff.size()) + u" staff \u00b7 "_s + QString::number(active) +
           u" active \u00b7 "_s + QString::number(staff.size() - active) + u" inactive"_s;
}

bool staffSummaryAsCards(int width, int height)
{
    return width >= 700 && height >= 500;
}

QList<RestaurantStaffRole> staffRoleChoices(bool signedInAsOwner,
                                            std::optional<RestaurantStaffRole> editedRole)
{
    QList<RestaurantStaffRole> roles;
    for (const RestaurantStaffRole role : allRestaurantStaffRoles()) {
        if (role == RestaurantStaffRole::owner || role == RestaurantStaffRole::chef)
            continue;
        if (role == RestaurantStaffRole::manager && !signedInAsOwner &&
            editedRole != RestaurantStaffRole::manager)
            continue;
        roles.append(role);
    }
    return roles;
}

QString staffTerminateMessage(const RestaurantStaffModel &member)
{
    return u"Terminate "_s + member.fullName() +
           u"? Access will stop; employment and transaction history will be kept."_s;
}

QString staffInvitationText(const RestaurantStaffModel &member, bool revoke)
{
    if (revoke)
        return u"The invitation link for "_s + member.fullName() +
               u" will stop working. Their POS PIN is unchanged."_s;
    const QString email =
        member.email() && !member.email()->isEmpty() ? *member.email() : u"their email"_s;
    return u"Email an invitation to "_s + email + u" to join this restaurant as "_s +
           label(member.role()) +
           u". The employee must sign in or create their own account and accept."_s;
}

} // namespace kelvra
