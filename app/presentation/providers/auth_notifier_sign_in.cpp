#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<bool> AuthNotifier::platformLogin(QString, QString) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::verifyMfaAndLogin(QString, bool) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::requestMfaEmailCode() { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::requestMfaSmsCode() { notBuilt(); co_return false; }
void AuthNotifier::cancelMfa() { notBuilt(); }
void AuthNotifier::clearError() { notBuilt(); }
void AuthNotifier::hydrateAfterRegister(PlatformLoginResponse) { notBuilt(); }

} // namespace kelvra
