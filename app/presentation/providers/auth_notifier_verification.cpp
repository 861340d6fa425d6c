// Verification of the account's e-mail address and phone number, the e-mail change, the
// profile-completion and verification dismissals, and password recovery. Success changes only
// the flags the router reads; the status stays.

#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"
#include "data/repositories/platform_repository.h"

#include <stdexcept>

namespace kelvra {

QCoro::Task<bool> AuthNotifier::requestEmailVerification()
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_return co_await platform->requestKelvraAuthEmailVerification();
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::confirmEmailVerification(QString code)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await platform->confirmKelvraAuthEmailVerification(code.trimmed());
        if (!alive)
            co_return true;
        update([](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.emailVerified = true});
            f.emailVerificationDismissed = true;
        });
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::requestPhoneVerification()
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await platform->requestKelvraAuthPhoneVerification();
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::confirmPhoneVerification(QString code)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await platform->confirmKelvraAuthPhoneVerification(code.trimmed());
        if (!alive)
            co_return true;
        update([](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.phoneVerified = true});
            f.phoneVerificationDismissed = true;
        });
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::updateKelvraAuthEmail(QString newEmail)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        // Sent as typed: the service decides what an address is.
        co_await platform->requestKelvraAuthEmailChange(std::move(newEmail));
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AuthNotifier::confirmEmailChange(QString code, QString newEmail)
{
    requireCollaborators();
    const LifeToken alive = lifeToken();
    const auto platform = m_platformRepository;
    update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        co_await platform->confirmKelvraAuthEmailChange(code.trimmed(), newEmail);
        co_await platform->clearProfileIncomplete();
        if (!alive)
            co_return true;
        update([&](AuthState::Fields &f) {
            if (f.platformUser)
                f.platformUser = f.platformUser->copyWith({.email = newEmail});
            if (f.user)
                f.user = f.user->copyWith({.email = newEmail});
            f.profileIncomplete.reset();
            f.profileCompletionDismissed = false;
        });
        co_return true;
    } catch (...) {
        if (alive) {
            const QString text = getErrorMessage(std::current_exception());
            update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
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
