#include "features/customers/state/customer_crud_controller.h"

#include "features/customers/state/customer_repository_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

#include <exception>

namespace kelvra {

CustomerCrudController::CustomerCrudController(std::shared_ptr<CustomerRepository> repository)
    : Notifier<CustomerCrudState>({})
    , m_repository(std::move(repository))
{}

QCoro::Task<CustomerModel> CustomerCrudController::addAddress(QString customerId,
                                                              AddressWrite address,
                                                              std::optional<QString> requestId)
{
    const LifeToken life = lifeToken();
    setState({CustomerCrudStatus::loading, state().customer, std::nullopt});
    auto repository = m_repository;
    try {
        auto adding = repository->addAddress(customerId, std::move(address), requestId);
        CustomerModel updated = co_await std::move(adding);
        if (life)
            setState({CustomerCrudStatus::idle, updated, std::nullopt});
        co_return updated;
    } catch (...) {
        if (life) {
            setState(
                {CustomerCrudStatus::error, state().customer, describe(std::current_exception())});
        }
        throw;
    }
}

const NotifierProvider<CustomerCrudController> customerCrudControllerProvider(
    [](Ref &ref) {
        return std::make_shared<CustomerCrudController>(ref.read(customerRepositoryProvider));
    },
    ProviderOptions{QStringLiteral("customerCrudControllerProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
