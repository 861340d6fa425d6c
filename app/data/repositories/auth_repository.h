#pragma once
// The retail side of the sign-in session, kept in secure storage: the bearer token in use,
// the signed-in user, the selected store, the staff member at the till and the till's
// session mode (the account user working as themselves, or a shared terminal where staff
// sign in by PIN). Also the retail backend's sign-in calls, a PIN sign-in that falls back
// to the offline cache while the backend cannot be reached, and sign-out.
//
// Every storage access is awaited before the next, so one operation's writes land in
// order. Operations do not guard against each other; the session holder calls them one
// action at a time.

#include "data/models/auth_models.h"
#include "data/models/retail_session_mode.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class AuthApi;
class Clock;
class KelvraAuthApi;
class SecureStorageService;
class StaffPinCache;

class AuthRepository : public std::enable_shared_from_this<AuthRepository> {
public:
    // Sent with every store token exchange.
    static constexpr auto kDeviceName = "Kelvra POS - Windows";

    AuthRepository(std::shared_ptr<AuthApi> api, std::shared_ptr<KelvraAuthApi> kelvraAuthApi,
                   std::shared_ptr<SecureStorageService> storage,
                   std::shared_ptr<AppDatabase> database, Clock &clock);
    ~AuthRepository();

    QCoro::Task<std::optional<QString>> getToken();
    QCoro::Task<bool> isAuthenticated();
    QCoro::Task<std::optional<QString>> getStoreId();
    QCoro::Task<std::optional<QString>> getStoreSlug();
    QCoro::Task<std::optional<QString>> getStaffId();
    QCoro::Task<bool> isStaffLoggedIn();
    // The texts of the stored list; anything unreadable gives an empty list.
    QCoro::Task<QStringList> getStaffAbilities();
    // "userId", "userName", "userEmail", "storeId", "storeName", "storeCurrency",
    // "storeCurrencySymbol", "storeTimezone", "storeSlug", "storefrontUrl", "storeType",
    // "staffId", "staffName"; absent values as nothing.
    QCoro::Task<QMap<QString, std::optional<QString>>> getStoredUserInfo();

    // Saves the selected store; another store than the stored one also empties the
    // store-scoped cache and the offline PIN cache.
    QCoro::Task<> saveStore(StoreModel store);

    // Exchanges the account's access token for a token scoped to the store. Nothing when no
    // access token is stored. With an expected id, an answer for another store (or slug)
    // fails before anything is stored.
    QCoro::Task<std::optional<LoginDataResponse>>
    exchangeStoreToken(QString storeSlug, std::optional<QString> expectedStoreId = std::nullopt);
    // Puts the account's own retail token (the one the account sign-in stored) in place of
    // the token in use, which may be scoped to another store or belong to a staff member, as
    // right after the sign-in. False when no account token is stored: the token in use is
    // then removed all the same, so it never goes out with another store's id.
    QCoro::Task<bool> useAccountToken();
    // The account user at the till as themselves; refused on a shared terminal.
    QCoro::Task<LoginDataResponse>
    startPersonalSession(QString storeSlug, std::optional<QString> expectedStoreId = std::nullopt);

    // Staff PIN sign-in. While the backend cannot be reached (no answer, or 500-504) a
    // member cached on this terminal may sign in offline; a refusal never consults the
    // cache and drops the members with this PIN. Offline guessing is limited: see
    // StaffPinCache for the wait and lock failures.
    QCoro::Task<PosLoginResponse> posLogin(QString pin);

    QCoro::Task<CurrentUserResponse>
    getCurrentUser(std::optional<QString> storeSlug = std::nullopt);
    // A 401 or 403 also drops the signed-in staff member from the offline cache.
    QCoro::Task<CurrentStaffResponse> getCurrentStaff();
    // Failures of the call raise SetStaffPinException.
    QCoro::Task<CurrentStaffResponse> setStaffPin(QString pin, QString staffId);
    // For callers that learn the server rejected a member's account.
    QCoro::Task<> dropCachedStaff(QString staffId);

    QCoro::Task<> lockRetailAccount();
    QCoro::Task<> clearStaffSession();
    // Ends the till's session mode; a shared staff session leaves the terminal shared.
    QCoro::Task<> resetRetailSessionChoice();
    QCoro::Task<> enablePersonalSessionChoice();
    // Shared whenever the terminal is locked to PIN sign-in.
    QCoro::Task<std::optional<RetailSessionMode>> getRetailSessionMode();

    // Central and retail sign-out, then the local clearing, which runs even when both fail.
    QCoro::Task<> logout();
    // The local clearing alone. Deletes what it can; the first storage failure is raised
    // after the rest was tried.
    QCoro::Task<> clearLocalSession();

private:
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<> writeOrRemove(QString key, std::optional<QString> value);
    QCoro::Task<PosLoginResponse> signInOffline(QString pin, std::exception_ptr onlineFailure);

    std::shared_ptr<AuthApi> m_api;
    std::shared_ptr<KelvraAuthApi> m_kelvraAuthApi;
    std::shared_ptr<SecureStorageService> m_storage;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<StaffPinCache> m_pinCache;
};

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;

} // namespace kelvra
