#pragma once
// The session as every screen and state holder sees it: how far sign-in has come, who is
// signed in, which store is selected, and the permission and role questions asked of it.
// One immutable value; every session action replaces it with a modified copy.

#include "data/models/platform_models.h"
#include "data/models/record_fields.h"
#include "data/models/report_category.h"
#include "data/models/retail_session_mode.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "data/models/unified_store.h"
#include "data/models/user_model.h"
#include "foundation/constants/store_backend.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace kelvra {

struct KelvraAuthMfaChallenge;

// The order is relied upon: the sign-in redirects branch on it.
enum class AuthStatus {
    initial,
    authenticated,
    storeSelected,
    staffLoggedIn,
    unauthenticated,
    mfaRequired,
    loading,
    error,
};

// "staffLoggedIn"
QString authStatusName(AuthStatus status);
// "AuthStatus.staffLoggedIn"
QString enumText(AuthStatus status);

// `retailSessionMode` is the till's mode at the time the staff member signed in: shared for a
// PIN sign-in, personal when the account user works as themselves.
#define KELVRA_AUTH_STATE_FIELDS(X)                                                                \
    X(status, "", field::Plain<AuthStatus>)                                                        \
    X(user, "", field::Plain<std::optional<UserModel>>)                                            \
    X(platformUser, "", field::Plain<std::optional<PlatformUser>>)                                 \
    X(selectedStore, "", field::Plain<std::optional<StoreModel>>)                                  \
    X(staff, "", field::Plain<std::optional<StaffModel>>)                                          \
    X(platformStores, "", field::Plain<QList<PlatformStore>>)                                      \
    X(restaurantStores, "", field::Plain<QList<UnifiedStore>>)                                     \
    X(unifiedStores, "", field::Plain<QList<UnifiedStore>>)                                        \
    X(selectedStoreBackend, "", field::Plain<std::optional<StoreBackend>>)                         \
    X(permissions, "", field::Plain<QStringList>)                                                  \
    X(mfaChallenge, "", field::Plain<std::shared_ptr<const KelvraAuthMfaChallenge>>)               \
    X(errorMessage, "", field::Plain<std::optional<QString>>)                                      \
    X(profileIncomplete, "", field::Plain<std::optional<FlagMap>>)                                 \
    X(profileCompletionDismissed, "", field::Plain<bool>)                                          \
    X(emailVerificationDismissed, "", field::Plain<bool>)                                          \
    X(phoneVerificationDismissed, "", field::Plain<bool>)                                          \
    X(retailSessionMode, "", field::Plain<std::optional<RetailSessionMode>>)

class AuthState {
public:
    KELVRA_RECORD_MEMBERS(AuthState, KELVRA_AUTH_STATE_FIELDS)
    KELVRA_RECORD_VALUE(AuthState)

    // Exact, whole-text match on the staff member's own permission strings: no wildcard, no
    // prefix, and administrators are not let through (callers that admit them ask isAdmin).
    bool hasPermission(const QString &permission) const;
    bool canRedeemLoyalty() const;

    // Restaurant staff: their own role ("owner"/"manager", exact case). Retail staff: their
    // own role in lower case. The account's role in the selected store's entry counts only
    // without a staff member or in a personal session, never for a PIN sign-in on a shared
    // terminal. The entry must match the selected store on identifier and backend.
    bool isAdmin() const;
    bool isOwner() const;

    // The selected store's entry: same identifier and, when the backend is known, same backend.
    std::optional<UnifiedStore> selectedUnifiedStore() const;
    bool hasPlatformStores() const { return !m_fields.platformStores.isEmpty(); }

    bool needsProfileCompletion() const;
    bool needsEmail() const;

    bool canViewReport(ReportCategory category) const;
    bool canViewAnyReport() const;

private:
    enum class RoleLevel { admin, owner };
    bool holdsRole(RoleLevel level) const;

    Fields m_fields;
};
KELVRA_RECORD_QHASH(AuthState)

// Recording a repayment on a customer's credit account is a write of money: administrators
// and staff holding "customers:write" (the server checks the same right).
bool mayRecordCreditRepayment(const AuthState &auth);

} // namespace kelvra
