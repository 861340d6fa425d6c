#include "features/auth/state/pin_login_actions.h"

#include "foundation/state/ref.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

PinLoginActions::PinLoginActions(std::shared_ptr<AuthRepository> repository)
    : m_repository(std::move(repository))
{}

// Each action holds the repository while it runs, so it completes even if this holder goes.

QCoro::Task<std::optional<RetailSessionMode>> PinLoginActions::sessionMode()
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_return co_await repository->getRetailSessionMode();
}

QCoro::Task<std::optional<CurrentStaffResponse>> PinLoginActions::currentStaff()
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    std::optional<CurrentStaffResponse> staff;
    try {
        staff = co_await repository->getCurrentStaff();
    } catch (...) {
    }
    co_return staff;
}

QCoro::Task<> PinLoginActions::useSharedTerminal()
{
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_await repository->lockRetailAccount();
}

QCoro::Task<> PinLoginActions::setFirstPin(QString pin, std::optional<CurrentStaffResponse> staff)
{
    if (!staff)
        throw std::runtime_error("No staff record to set the PIN for");
    const std::shared_ptr<AuthRepository> repository = m_repository;
    co_await repository->setStaffPin(std::move(pin), staff->id());
}

const Provider<std::shared_ptr<PinLoginActions>> pinLoginActionsProvider(
    [](Ref &ref) { return std::make_shared<PinLoginActions>(ref.watch(authRepositoryProvider)); },
    ProviderOptions{u"pinLoginActionsProvider"_s});

} // namespace kelvra
