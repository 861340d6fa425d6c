// Verification of the account's e-mail address and phone number, the e-mail change, the
// profile-completion and verification dismissals, and password recovery. Success changes only
// the flags the router reads; the status stays.

#include "features/auth/state/auth_provider.h"

#include "foundation/errors/exceptions.h"
#include "data/repositories/platform_repository.h"

#include <stdexcept>

namespace kelvra {

QCoro::Task<bool> AuthNotifier::accountStep(AccountRequest request, AccountChange onSuccess)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        const bool answer = co_await request(*platform);
        if (alive && onSuccess)
            update(onSuccess);
        co_return answer;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestEmailVerification()
{
    return accountStep([](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_return co_await platform.requestKelvraAuthEmailVerification();
    });
}

QCoro::Task<bool> AuthNotifier::confirmEmailVerification(QString code)
{
    return accountStep(
        [code = code.trimmed()](PlatformRepository &platform) -> QCoro::Task<bool> {
            co_await platform.confirmKelvraAuthEmailVerification(code);
            co_return true;
        },
        [](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.emailVerified = true});
            f.emailVerificationDismissed = true;
        });
}

QCoro::Task<bool> AuthNotifier::requestPhoneVerification()
{
    return accountStep([](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_await platform.requestKelvraAuthPhoneVerification();
        co_return true;
    });
}

QCoro::Task<bool> AuthNotifier::confirmPhoneVerification(QString code)
{
    return accountStep(
        [code = code.trimmed()](PlatformRepository &platform) -> QCoro::Task<bool> {
            co_await platform.confirmKelvraAuthPhoneVerification(code);
            co_return true;
        },
        [](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.phoneVerified = true});
            f.phoneVerificationDismissed = true;
        });
}

QCoro::Task<bool> AuthNotifier::updateKelvraAuthEmail(QString newEmail)
{
    // Sent as typed: the service decides what an address is.
    return accountStep([newEmail](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_await platform.requestKelvraAuthEmailChange(newEmail);
        co_return true;
    });
}

QCoro::Task<bool> AuthNotifier::confirmEmailChange(QString code, QString newEmail)
{
    return accountStep(
        [code = code.trimmed(), newEmail](PlatformRepository &platform) -> QCoro::Task<bool> {
            co_await platform.confirmKelvraAuthEmailChange(code, newEmail);
            co_await platform.clearProfileIncomplete();
            co_return true;
        },
        [newEmail](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.email = newEmail});
            if (f.user)
                f.user = f.user->copyWith({.email = newEmail});
            f.profileIncomplete.reset();
            f.profileCompletionDismissed = false;
        });
}

QCoro::Task<> AuthNotifier::dismissProfileCompletion()
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    co_await platform->dismissProfileCompletion();
    if (alive)
        update([](AuthState::Fields &f) { f.profileCompletionDismissed = true; });
}

void AuthNotifier::dismissEmailVerification()
{
    update([](AuthState::Fields &f) { f.emailVerificationDismissed = true; });
}

void AuthNotifier::dismissPhoneVerification()
{
    update([](AuthState::Fields &f) { f.phoneVerificationDismissed = true; });
}

namespace {

// Recovery failures reach the screen as a plain failure carrying the readable text.
[[noreturn]] void raiseReadable(std::exception_ptr error)
{
    throw std::runtime_error(AuthNotifier::getErrorMessage(error).toStdString());
}

} // namespace

QCoro::Task<QString> AuthNotifier::requestPasswordReset(QString identifier)
{
    requireCollaborators();
    const auto platform = m_platformRepository;
    try {
        co_return co_await platform->requestPasswordReset(std::move(identifier));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

QCoro::Task<QString> AuthNotifier::verifyPasswordResetOtp(QString identifier, QString code)
{
    requireCollaborators();
    const auto platform = m_platformRepository;
    try {
        co_return co_await platform->verifyPasswordResetOtp(std::move(identifier), std::move(code));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

QCoro::Task<QString> AuthNotifier::submitPasswordReset(QString password,
                                                       QString passwordConfirmation,
                                                       QString resetToken)
{
    requireCollaborators();
    const auto platform = m_platformRepository;
    try {
        co_return co_await platform->resetPassword(
            std::move(password), std::move(passwordConfirmation), std::move(resetToken));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

} // namespace kelvra
