#pragma once
// The staff editor's and PIN dialog's state without widgets: start values, the role choices,
// the checks, and the request a save sends. PINs live only in these fields and in the one
// request that carries them.

#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct StaffEditorErrors {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> hourlyRate;
    std::optional<QString> pin;
    std::optional<QString> pinConfirmation;

    bool any() const
    {
        return firstName || lastName || email || hourlyRate || pin || pinConfirmation;
    }
    bool operator==(const StaffEditorErrors &) const = default;
};

class StaffEditorForm {
public:
    // Adding when `member` is none.
    StaffEditorForm(std::optional<RestaurantStaffModel> member, bool signedInAsOwner);

    bool adding() const { return !m_member; }
    const std::optional<RestaurantStaffModel> &member() const { return m_member; }
    const QList<RestaurantStaffRole> &roleChoices() const { return m_roles; }
    // The editor's role; it may be one the picker does not offer (an edited chef).
    RestaurantStaffRole role() const { return m_role; }
    void setRole(RestaurantStaffRole role) { m_role = role; }
    bool roleOffered() const { return m_roles.contains(m_role); }

    // A linked account keeps the address it was verified with.
    bool emailReadOnly() const;
    QString emailLabel() const;
    QString accountAccessLine() const;

    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString hourlyRate;
    QString pin;
    QString pinConfirmation;
    bool isActive = true;
    bool accountAccess = false;

    StaffEditorErrors validate() const;
    // The body to send; none while a check fails.
    std::optional<CreateStaffRequest> request() const;

    // The leading part of `text` made of digits, at most one point and two digits after it.
    static QString filteredRate(const QString &text);
    static bool validEmail(const QString &text);

    static QString requiredMessage() { return QStringLiteral("Required"); }
    static QString emailRequiredMessage()
    {
        return QStringLiteral("Email is required for account access");
    }
    static QString invalidEmailMessage() { return QStringLiteral("Invalid email"); }
    static QString invalidRateMessage() { return QStringLiteral("Enter a valid hourly rate"); }

private:
    StaffStatus status() const;

    std::optional<RestaurantStaffModel> m_member;
    QList<RestaurantStaffRole> m_roles;
    RestaurantStaffRole m_role = RestaurantStaffRole::server;
    bool m_startActive = true;
};

// "PIN must be 4 digits" unless `pin` is four characters (or, with `optional`, empty);
// "PINs do not match" when the confirmation differs.
struct StaffPinErrors {
    std::optional<QString> pin;
    std::optional<QString> confirmation;

    bool any() const { return pin || confirmation; }
};
StaffPinErrors checkStaffPin(const QString &pin, const QString &confirmation, bool optional);
inline QString staffPinLengthMessage()
{
    return QStringLiteral("PIN must be 4 digits");
}
inline QString staffPinMismatchMessage()
{
    return QStringLiteral("PINs do not match");
}

} // namespace kelvra
