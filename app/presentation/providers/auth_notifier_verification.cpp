#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<bool> AuthNotifier::requestEmailVerification() { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::confirmEmailVerification(QString) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::requestPhoneVerification() { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::confirmPhoneVerification(QString) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::updateKelvraAuthEmail(QString) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::confirmEmailChange(QString, QString) { notBuilt(); co_return false; }
QCoro::Task<> AuthNotifier::dismissProfileCompletion() { notBuilt(); co_return; }
void AuthNotifier::dismissEmailVerification() { notBuilt(); }
void AuthNotifier::dismissPhoneVerification() { notBuilt(); }
QCoro::Task<QString> AuthNotifier::requestPasswordReset(QString) { notBuilt(); co_return {}; }
QCoro::Task<QString> AuthNotifier::verifyPasswordResetOtp(QString, QString) { notBuilt(); co_return {}; }
QCoro::Task<QString> AuthNotifier::submitPasswordReset(QString, QString, QString) { notBuilt(); co_return {}; }

} // namespace kelvra
