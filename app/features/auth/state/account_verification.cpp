#include "features/auth/state/account_verification.h"

#include "features/auth/state/auth_error_message.h"
#include "features/auth/state/auth_flow_host.h"

#include "data/repositories/platform_repository.h"
#include "foundation/errors/exceptions.h"

#include <stdexcept>

namespace kelvra {

AccountVerification::AccountVerification(AuthFlowHost &host)
    : m_host(host)
{}

QCoro::Task<bool> AccountVerification::accountStep(AccountRequest request, AccountChange onSuccess)
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    const auto platform = m_host.platformRepository();
    m_host.update([](AuthState::Fields &f) { f.errorMessage.reset(); });
    try {
        const bool answer = co_await request(*platform);
        if (alive && onSuccess)
            m_host.update(onSuccess);
        co_return answer;
    } catch (...) {
        if (alive) {
            const QString text = authErrorMessage(std::current_exception());
            m_host.update([&](AuthState::Fields &f) { f.errorMessage = text; });
        }
    }
    co_return false;
}

QCoro::Task<bool> AccountVerification::requestEmailVerification()
{
    return accountStep([](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_return co_await platform.requestKelvraAuthEmailVerification();
    });
}

QCoro::Task<bool> AccountVerification::confirmEmailVerification(QString code)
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

QCoro::Task<bool> AccountVerification::requestPhoneVerification()
{
    return accountStep([](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_await platform.requestKelvraAuthPhoneVerification();
        co_return true;
    });
}

QCoro::Task<bool> AccountVerification::confirmPhoneVerification(QString code)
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

QCoro::Task<bool> AccountVerification::updateKelvraAuthEmail(QString newEmail)
{
    // Sent as typed: the service decides what an address is.
    return accountStep([newEmail](PlatformRepository &platform) -> QCoro::Task<bool> {
        co_await platform.requestKelvraAuthEmailChange(newEmail);
        co_return true;
    });
}

QCoro::Task<bool> AccountVerification::confirmEmailChange(QString code, QString newEmail)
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

QCoro::Task<> AccountVerification::dismissProfileCompletion()
{
    m_host.requireCollaborators();
    const LifeToken alive = m_host.lifeToken();
    const auto platform = m_host.platformRepository();
    co_await platform->dismissProfileCompletion();
    if (alive)
        m_host.update([](AuthState::Fields &f) { f.profileCompletionDismissed = true; });
}

void AccountVerification::dismissEmailVerification()
{
    m_host.update([](AuthState::Fields &f) { f.emailVerificationDismissed = true; });
}

void AccountVerification::dismissPhoneVerification()
{
    m_host.update([](AuthState::Fields &f) { f.phoneVerificationDismissed = true; });
}

namespace {

// Recovery failures reach the screen as a plain failure carrying the readable text.
[[noreturn]] void raiseReadable(std::exception_ptr error)
{
    throw std::runtime_error(authErrorMessage(error).toStdString());
}

} // namespace

QCoro::Task<QString> AccountVerification::requestPasswordReset(QString identifier)
{
    m_host.requireCollaborators();
    const auto platform = m_host.platformRepository();
    try {
        co_return co_await platform->requestPasswordReset(std::move(identifier));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

QCoro::Task<QString> AccountVerification::verifyPasswordResetOtp(QString identifier, QString code)
{
    m_host.requireCollaborators();
    const auto platform = m_host.platformRepository();
    try {
        co_return co_await platform->verifyPasswordResetOtp(std::move(identifier), std::move(code));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

QCoro::Task<QString> AccountVerification::submitPasswordReset(QString password,
                                                              QString passwordConfirmation,
                                                              QString resetToken)
{
    m_host.requireCollaborators();
    const auto platform = m_host.platformRepository();
    try {
        co_return co_await platform->resetPassword(
            std::move(password), std::move(passwordConfirmation), std::move(resetToken));
    } catch (...) {
        raiseReadable(std::current_exception());
    }
}

} // namespace kelvra
