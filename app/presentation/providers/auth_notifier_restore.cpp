#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<> AuthNotifier::checkInitialAuth()
{
    update([](AuthState::Fields &f) { f.status = AuthStatus::unauthenticated; });
    co_return;
}

} // namespace kelvra
