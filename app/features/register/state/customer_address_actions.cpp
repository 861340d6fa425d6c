#include "features/register/state/customer_address_actions.h"

#include "data/repositories/customer_repository.h"
#include "foundation/state/provider_container.h"
#include "session/entries/customer_repository_provider.h"

#include <memory>
#include <utility>

namespace kelvra {

QCoro::Task<CustomerModel> addCustomerAddress(ProviderContainer &container, QString customerId,
                                              AddressWrite address)
{
    const std::shared_ptr<CustomerRepository> repository =
        container.read(customerRepositoryProvider);
    co_return co_await repository->addAddress(std::move(customerId), std::move(address));
}

} // namespace kelvra
