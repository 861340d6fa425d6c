#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<bool> AuthNotifier::pinLogin(QString) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::continueAsAccountUser() { notBuilt(); co_return false; }
QCoro::Task<> AuthNotifier::switchStore() { notBuilt(); co_return; }

} // namespace kelvra
