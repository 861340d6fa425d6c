#include "presentation/providers/auth_provider.h"

#include "core/errors/exceptions.h"

// Not built yet: replaced by the real actions.
namespace kelvra {
namespace {
[[noreturn]] void notBuilt() { throw AppException(QStringLiteral("Not available yet.")); }
} // namespace

QCoro::Task<> AuthNotifier::refreshPlatformStores() { notBuilt(); co_return; }
void AuthNotifier::appendRestaurantStore(UnifiedStore) { notBuilt(); }
QCoro::Task<bool> AuthNotifier::selectUnifiedStore(UnifiedStore) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::selectPlatformStore(PlatformStore) { notBuilt(); co_return false; }
QCoro::Task<bool> AuthNotifier::selectStore(StoreModel) { notBuilt(); co_return false; }
QCoro::Task<> AuthNotifier::refreshSelectedRestaurantProfile(Json) { notBuilt(); co_return; }

QCoro::Task<> AuthNotifier::refreshRestaurantLocalization() { co_return; }

} // namespace kelvra
