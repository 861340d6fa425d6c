#include "features/restaurant/staff/state/staff_editor_form.h"

#include "features/restaurant/staff/state/staff_management_model.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/json.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> staffTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

StaffEditorForm::StaffEditorForm(std::optional<RestaurantStaffModel> member, bool signedInAsOwner)
    : m_member(std::move(member))
{
    m_roles = staffRoleChoices(signedInAsOwner, m_member ? std::optional(m_member->role())
                                                         : std::optional<RestaurantStaffRole>());
    if (!m_member)
        return;
    const RestaurantStaffModel &m = *m_member;
    firstName = m.firstName().value_or(QString());
    lastName = m.lastName().value_or(QString());
    email = m.email().value_or(QString());
    phone = m.phone().value_or(QString());
    hourlyRate = m.hourlyRateCents() ? formatAmountCents(*m.hourlyRateCents()) : QString();
    m_role = m.role();
    isActive = m.status() == StaffStatus::active;
    m_startActive = isActive;
    accountAccess = m.accountAccessEnabled();
}

bool StaffEditorForm::emailReadOnly() const
{
    return m_member && m_member->accountStatus() == u"linked"_s;
}

QString StaffEditorForm::emailLabel() const
{
    return accountAccess ? u"Email *"_s : u"Email (optional)"_s;
}

QString StaffEditorForm::accountAccessLine() const
{
    if (m_member && m_member->accountStatus() == u"linked"_s)
        return u"Account connected. Access follows the assigned role. Turning this off removes "
               "account sign-in, not POS PIN access."_s;
    return u"Optional. Save this employee, then choose Send invitation from their menu. They must "
           "accept using this verified email. Access follows the assigned role."_s;
}

QString StaffEditorForm::filteredRate(const QString &text)
{
    static const QRegularExpression leading(u"^\\d*(\\.\\d{0,2})?"_s);
    return leading.match(text).captured(0);
}

bool StaffEditorForm::validEmail(const QString &text)
{
    static const QRegularExpression address(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    return address.match(text).hasMatch();
}

StaffEditorErrors StaffEditorForm::validate() const
{
    StaffEditorErrors errors;
    if (firstName.trimmed().isEmpty())
        errors.firstName = requiredMessage();
    if (lastName.trimmed().isEmpty())
        errors.lastName = requiredMessage();
    const QString address = email.trimmed();
    if (accountAccess && address.isEmpty())
        errors.email = emailRequiredMessage();
    else if (!address.isEmpty() && !validEmail(address))
        errors.email = invalidEmailMessage();
    // A lone point is no rate; refused rather than read as none, which would clear a rate.
    if (!hourlyRate.trimmed().isEmpty() && !json::parseRealText(hourlyRate.trimmed()))
        errors.hourlyRate = invalidRateMessage();
    if (adding()) {
        const StaffPinErrors pinErrors = checkStaffPin(pin, pinConfirmation, true);
        errors.pin = pinErrors.pin;
        errors.pinConfirmation = pinErrors.confirmation;
    }
    return errors;
}

StaffStatus StaffEditorForm::status() const
{
    // An untouched switch keeps whatever the member is: on leave stays on leave.
    if (m_member && isActive == m_startActive)
        return m_member->status();
    if (isActive)
        return StaffStatus::active;
    if (m_member && m_member->status() == StaffStatus::terminated)
        return StaffStatus::terminated;
    return StaffStatus::inactive;
}

std::optional<CreateStaffRequest> StaffEditorForm::request() const
{
    if (validate().any())
        return std::nullopt;
    CreateStaffRequest out;
    out.firstName = firstName.trimmed();
    out.lastName = lastName.trimmed();
    out.email = staffTrimmedOrNone(email);
    out.phone = staffTrimmedOrNone(phone);
    out.role = m_role;
    // Kept in whole cents, as every amount is.
    if (!hourlyRate.trimmed().isEmpty())
        if (const std::optional<double> rate = json::parseRealText(hourlyRate.trimmed()))
            out.hourlyRateCents = toCents(*rate);
    if (adding() && !pin.isEmpty())
        out.pinCode = pin;
    out.status = status();
    out.accountAccessEnabled = accountAccess;
    return out;
}

StaffPinErrors checkStaffPin(const QString &pin, const QString &confirmation, bool optional)
{
    StaffPinErrors errors;
    if (!(optional && pin.isEmpty()) && pin.size() != 4)
        errors.pin = staffPinLengthMessage();
    if (confirmation != pin)
        errors.confirmation = staffPinMismatchMessage();
    return errors;
}

} // namespace kelvra
