#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<> AuthNotifier::logout() { notBuilt(); co_return; }
QCoro::Task<> AuthNotifier::lock() { notBuilt(); co_return; }
QCoro::Task<> AuthNotifier::expireSession() { notBuilt(); co_return; }

QString AuthNotifier::getErrorMessage(std::exception_ptr error)
{
    return userMessage(error);
}

} // namespace kelvra
