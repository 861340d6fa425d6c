#pragma once
// The session holder every screen and service watches. Its state is the one AuthState; its
// actions begin, narrow and end the session. Actions never raise unless noted: a failure
// ends in the state (`errorMessage`) and a false result.
//
// The actions live in several files by area: restore (auth_notifier_restore.cpp), account
// sign-in and second factor (auth_notifier_sign_in.cpp), verification and recovery
// (auth_notifier_verification.cpp), store selection (auth_notifier_store_selection.cpp),
// staff PIN sign-in and store switch (auth_notifier_staff.cpp), sign-out, lock, expiry and
// the readable error rule (auth_notifier_sign_out.cpp).

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "features/auth/state/auth_state.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class AuthRepository;
class PlatformRepository;
class ProviderContainer;
class RestaurantPlatformRepository;
class RestaurantStaffModel;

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
    QCoro::Task<> refreshSelectedRestaurantProfile(Json profile);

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
    struct RestaurantFanOut {
        QList<UnifiedStore> stores;
        std::optional<FlagMap> profileIncomplete;
    };

    // One account request of the verification screens: the error text is cleared first, a
    // failure becomes the error text, success applies `onSuccess`. Gives the request's answer.
    using AccountRequest = std::function<QCoro::Task<bool>(PlatformRepository &)>;
    using AccountChange = std::function<void(AuthState::Fields &)>;
    QCoro::Task<bool> accountStep(AccountRequest request, AccountChange onSuccess = {});

    QCoro::Task<> checkInitialAuth();
    QCoro::Task<RestaurantFanOut> fanOutRestaurantLoad(QList<PlatformStore> platformStores);
    QCoro::Task<bool> completeAccountSignIn(PlatformLoginResponse response);
    QCoro::Task<bool> selectRestaurantStore(UnifiedStore store);
    QCoro::Task<> refreshRestaurantLocalization();
    static StaffModel restaurantStaffIdentity(const RestaurantStaffModel &staff);
    QCoro::Task<bool> hasRestaurantPosSession();
    QCoro::Task<> stopNotificationsForStoreSwitch();
    QCoro::Task<bool> restaurantPinLogin(QString pin);
    // Runs the clear-all operation (clearAllCachesProvider).
    QCoro::Task<> clearAll();

    std::shared_ptr<AuthRepository> m_repository;
    std::shared_ptr<PlatformRepository> m_platformRepository;
    std::shared_ptr<RestaurantPlatformRepository> m_restaurantPlatformRepository;
    ProviderContainer *m_container = nullptr;
    TaskScope m_tasks;
};

extern const NotifierProvider<AuthNotifier> authProvider;

} // namespace kelvra
