#pragma once
// The session holder every screen and service watches. Its state is the one AuthState; its
// actions begin, narrow and end the session. Actions never raise unless noted: a failure
// ends in the state (`errorMessage`) and a false result.
//
// The holder keeps the state and hands each action to the part that owns that work, each
// reaching the state through the holder (AuthFlowHost): SessionRestore, AccountSignIn (and
// the second factor), AccountVerification (and recovery), AccountStores (the joined store
// list), StoreSelection, StaffSwitching (PIN sign-in and store switch) and SessionEnd
// (sign-out, lock, expiry); the readable error rule is authErrorMessage.

#include "data/models/restaurant/restaurant_localization.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "session/auth_state.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class AccountSignIn;
class AccountStores;
class AccountVerification;
class AuthRepository;
class PlatformRepository;
class ProviderContainer;
class RestaurantPlatformRepository;
class SessionEnd;
class SessionRestore;
class StaffSwitching;
class StoreSelection;

class AuthNotifier : public Notifier<AuthState> {
public:
    // Status `initial`; starts the restore of the previous run's session without waiting.
    AuthNotifier(std::shared_ptr<AuthRepository> repository,
                 std::shared_ptr<PlatformRepository> platformRepository,
                 std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
                 ProviderContainer &container);
    ~AuthNotifier() override;

    // Account sign-in and second factor.
    QCoro::Task<bool> platformLogin(QString identifier, QString password);
    QCoro::Task<bool> verifyMfaAndLogin(QString code, bool rememberDevice);
    QCoro::Task<bool> requestMfaEmailCode();
    QCoro::Task<bool> requestMfaSmsCode();
    void cancelMfa();
    void clearError();
    void hydrateAfterRegister(PlatformLoginResponse response);

    // Verification, profile completion and e-mail change; the state steers the router.
    QCoro::Task<bool> requestEmailVerification(); // true: the address was already verified
    QCoro::Task<bool> confirmEmailVerification(QString code);
    QCoro::Task<bool> requestPhoneVerification();
    QCoro::Task<bool> confirmPhoneVerification(QString code);
    QCoro::Task<bool> updateKelvraAuthEmail(QString newEmail);
    QCoro::Task<bool> confirmEmailChange(QString code, QString newEmail);
    // A storage failure raises and leaves the state unchanged.
    QCoro::Task<> dismissProfileCompletion();
    void dismissEmailVerification();
    void dismissPhoneVerification();

    // Password recovery works without a session and leaves the state alone. Failures raise
    // an exception whose message is the readable error.
    QCoro::Task<QString> requestPasswordReset(QString identifier);
    QCoro::Task<QString> verifyPasswordResetOtp(QString identifier, QString code);
    QCoro::Task<QString> submitPasswordReset(QString password, QString passwordConfirmation,
                                             QString resetToken);

    // Store selection across both backends. Selecting raises only when secure storage
    // cannot be read by the shared-terminal guard.
    QCoro::Task<> refreshPlatformStores();
    void appendRestaurantStore(UnifiedStore store);
    QCoro::Task<bool> selectUnifiedStore(UnifiedStore store);
    QCoro::Task<bool> selectPlatformStore(PlatformStore store);
    QCoro::Task<bool> selectStore(StoreModel store);
    // Raises "Restaurant currency or timezone is invalid." for an unusable profile.
    QCoro::Task<> refreshSelectedRestaurantProfile(RestaurantLocalization profile);

    // Staff at the till.
    QCoro::Task<bool> pinLogin(QString pin);
    QCoro::Task<bool> continueAsAccountUser();
    QCoro::Task<> switchStore();

    // Ending or narrowing the session. logout raises only a failure of the clear-all; lock
    // raises when a restaurant lock has no selected store or storage fails; expireSession
    // never raises and acts only on a signed-in status.
    QCoro::Task<> logout();
    QCoro::Task<> lock();
    QCoro::Task<> expireSession();

    // The one-line text session screens show for a failure.
    static QString getErrorMessage(std::exception_ptr error);

    // What the holder started without waiting (the restore, notification starts, the saved
    // location, the restaurants after a registration); it ends with the holder.
    const TaskScope &tasks() const { return m_tasks; }

protected:
    // For test doubles that set the session directly: no collaborators, no restore.
    explicit AuthNotifier(AuthState initial);
    // Real collaborators starting from `initial`, without the restore: for tests of one
    // action from a given session.
    AuthNotifier(std::shared_ptr<AuthRepository> repository,
                 std::shared_ptr<PlatformRepository> platformRepository,
                 std::shared_ptr<RestaurantPlatformRepository> restaurantPlatformRepository,
                 ProviderContainer &container, AuthState initial);

    // Actions that need the repositories raise on a test double built without them.
    void requireCollaborators() const;

    // The current state with only the fields `change` sets replaced.
    void update(const std::function<void(AuthState::Fields &)> &change);

private:
    // The parts' way to the state and the collaborators.
    class Host;
    void buildParts();
    QCoro::Task<> clearAll();

    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<PlatformRepository> m_platformRepository;
    std::shared_ptr<RestaurantPlatformRepository> m_restaurantPlatformRepository;
    ProviderContainer *m_container = nullptr;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<AccountStores> m_stores;
    std::unique_ptr<StoreSelection> m_storeSelection;
    std::unique_ptr<AccountSignIn> m_signIn;
    std::unique_ptr<AccountVerification> m_verification;
    std::unique_ptr<StaffSwitching> m_staff;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    std::unique_ptr<SessionRestore> m_restore;
    // Last, so it ends first.
    TaskScope m_tasks;
};

extern const NotifierProvider<AuthNotifier> authProvider;

} // namespace kelvra
