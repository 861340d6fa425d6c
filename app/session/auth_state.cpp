#include "session/auth_state.h"

#include <initializer_list>

namespace kelvra {

namespace record {
// The challenge's own type is not needed to tell whether one is pending.
static QString text(const std::shared_ptr<const KelvraAuthMfaChallenge> &challenge)
{
    return challenge ? QStringLiteral("KelvraAuthMfaChallenge") : QStringLiteral("null");
}
} // namespace record

namespace {

bool isOneOf(const QString &value, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (value == QLatin1String(name))
            return true;
    }
    return false;
}

bool isOneOf(const std::optional<QString> &value, std::initializer_list<const char *> names)
{
    return value && isOneOf(*value, names);
}

std::optional<QString> lowered(const std::optional<QString> &value)
{
    return value ? std::optional(value->toLower()) : std::nullopt;
}

} // namespace

QString authStatusName(AuthStatus status)
{
    switch (status) {
    case AuthStatus::initial:
        return QStringLiteral("initial");
    case AuthStatus::authenticated:
        return QStringLiteral("authenticated");
    case AuthStatus::storeSelected:
        return QStringLiteral("storeSelected");
    case AuthStatus::staffLoggedIn:
        return QStringLiteral("staffLoggedIn");
    case AuthStatus::unauthenticated:
        return QStringLiteral("unauthenticated");
    case AuthStatus::mfaRequired:
        return QStringLiteral("mfaRequired");
    case AuthStatus::loading:
        return QStringLiteral("loading");
    case AuthStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

QString enumText(AuthStatus status)
{
    return QStringLiteral("AuthStatus.") + authStatusName(status);
}

KELVRA_DEFINE_RECORD_COPY(AuthState, KELVRA_AUTH_STATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(AuthState, KELVRA_AUTH_STATE_FIELDS)

bool AuthState::hasPermission(const QString &permission) const
{
    return m_fields.permissions.contains(permission, Qt::CaseSensitive);
}

bool AuthState::canRedeemLoyalty() const
{
    return hasPermission(QStringLiteral("loyalty:redeem")) ||
           hasPermission(QStringLiteral("loyalty:write"));
}

bool AuthState::holdsRole(RoleLevel level) const
{
    const bool owner = level == RoleLevel::owner;
    const std::optional<StaffModel> &staff = m_fields.staff;
    if (staff && m_fields.selectedStoreBackend == StoreBackend::restaurant)
        return owner ? isOneOf(staff->role(), {"owner"})
                     : isOneOf(staff->role(), {"owner", "manager"});

    if (staff) {
        const std::optional<QString> role = lowered(staff->role());
        if (owner ? isOneOf(role, {"owner", "store_owner"})
                  : isOneOf(role, {"owner", "store_owner", "admin"}))
            return true;
        // The store entry describes the account, which may be the owner's: a staff member
        // who signed in by PIN must not inherit it.
        if (m_fields.retailSessionMode != RetailSessionMode::personal)
            return false;
    }

    if (!m_fields.selectedStore || m_fields.unifiedStores.isEmpty())
        return false;
    const QString &storeId = m_fields.selectedStore->id();
    const StoreBackend backend = m_fields.selectedStoreBackend.value_or(StoreBackend::retail);
    for (const UnifiedStore &entry : m_fields.unifiedStores) {
        if (entry.id() != storeId || entry.backend() != backend)
            continue;
        const std::optional<QString> role = lowered(entry.role());
        return owner ? entry.isOwner() || isOneOf(role, {"owner", "store_owner"})
                     : entry.isAdmin() ||
                           isOneOf(role, {"owner", "store_owner", "admin", "general_manager"});
    }
    return false;
}

bool AuthState::isAdmin() const
{
    return holdsRole(RoleLevel::admin);
}

bool AuthState::isOwner() const
{
    return holdsRole(RoleLevel::owner);
}

std::optional<UnifiedStore> AuthState::selectedUnifiedStore() const
{
    if (!m_fields.selectedStore)
        return std::nullopt;
    for (const UnifiedStore &entry : m_fields.unifiedStores) {
        if (entry.id() != m_fields.selectedStore->id())
            continue;
        if (m_fields.selectedStoreBackend && entry.backend() != *m_fields.selectedStoreBackend)
            continue;
        return entry;
    }
    return std::nullopt;
}

bool AuthState::needsProfileCompletion() const
{
    if (m_fields.profileCompletionDismissed || !m_fields.profileIncomplete)
        return false;
    for (const auto &[name, missing] : *m_fields.profileIncomplete) {
        if (missing)
            return true;
    }
    return false;
}

bool AuthState::needsEmail() const
{
    if (!m_fields.selectedStore || m_fields.selectedStoreBackend == StoreBackend::restaurant)
        return false;
    return needsProfileCompletion() &&
           flagOf(*m_fields.profileIncomplete, QStringLiteral("email")) == true;
}

bool AuthState::canViewReport(ReportCategory category) const
{
    return isAdmin() || hasPermission(QStringLiteral("reports:read")) ||
           hasPermission(reportCategoryPermission(category));
}

bool AuthState::canViewAnyReport() const
{
    if (isAdmin() || hasPermission(QStringLiteral("reports:read")))
        return true;
    for (ReportCategory category :
         {ReportCategory::sales, ReportCategory::profit, ReportCategory::tax,
          ReportCategory::inventory, ReportCategory::customers, ReportCategory::expenses,
          ReportCategory::pos}) {
        if (hasPermission(reportCategoryPermission(category)))
            return true;
    }
    return false;
}

bool mayRecordCreditRepayment(const AuthState &auth)
{
    return auth.isAdmin() || auth.hasPermission(QStringLiteral("customers:write"));
}

} // namespace kelvra
