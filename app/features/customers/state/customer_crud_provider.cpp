#include "features/customers/state/customer_crud_provider.h"

#include "features/customers/state/customer_changes_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/customer_repository_provider.h"

#include <exception>

namespace kelvra {

CustomerCrudController::CustomerCrudController(std::shared_ptr<CustomerRepository> repository,
                                               Upsert upsert)
    : Notifier<CustomerCrudState>({})
    , m_repository(std::move(repository))
    , m_upsert(std::move(upsert))
{}

QCoro::Task<CustomerModel> CustomerCrudController::run(QCoro::Task<CustomerModel> write)
{
    const LifeToken life = lifeToken();
    setState({CustomerCrudStatus::loading, state().customer, std::nullopt});
    // Kept for the write's length: the controller may go while it runs.
    const Upsert upsert = m_upsert;
    try {
        CustomerModel written = co_await std::move(write);
        if (upsert)
            upsert(written);
        if (life)
            setState({CustomerCrudStatus::idle, written, std::nullopt});
        co_return written;
    } catch (...) {
        if (life) {
            setState(
                {CustomerCrudStatus::error, state().customer, describe(std::current_exception())});
        }
        throw;
    }
}

QCoro::Task<CustomerModel> CustomerCrudController::createCustomer(NewCustomer customer)
{
    auto repository = m_repository;
    auto running = run(repository->createCustomer(std::move(customer)));
    co_return co_await std::move(running);
}

QCoro::Task<CustomerModel> CustomerCrudController::updateCustomer(QString customerId,
                                                                  CustomerWrite customer)
{
    auto repository = m_repository;
    auto running = run(repository->updateCustomer(std::move(customerId), std::move(customer)));
    co_return co_await std::move(running);
}

QCoro::Task<CustomerModel> CustomerCrudController::addAddress(QString customerId,
                                                              AddressWrite address,
                                                              std::optional<QString> requestId)
{
    auto repository = m_repository;
    auto running =
        run(repository->addAddress(std::move(customerId), std::move(address), requestId));
    co_return co_await std::move(running);
}

QCoro::Task<CustomerModel>
CustomerCrudController::updateAddress(QString customerId, QString addressId, AddressWrite address)
{
    auto repository = m_repository;
    auto running = run(
        repository->updateAddress(std::move(customerId), std::move(addressId), std::move(address)));
    co_return co_await std::move(running);
}

QCoro::Task<CustomerModel> CustomerCrudController::setDefaultAddress(QString customerId,
                                                                     QString addressId)
{
    auto repository = m_repository;
    auto running = run(repository->setDefaultAddress(std::move(customerId), std::move(addressId)));
    co_return co_await std::move(running);
}

QCoro::Task<CustomerModel> CustomerCrudController::deleteAddress(QString customerId,
                                                                 QString addressId)
{
    auto repository = m_repository;
    auto running = run(repository->deleteAddress(std::move(customerId), std::move(addressId)));
    co_return co_await std::move(running);
}

const NotifierProvider<CustomerCrudController> customerCrudControllerProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        // Every save may move the credit account (a new limit): the pages read it again.
        auto upsert = [container](const CustomerModel &customer) {
            takeWrittenCustomer(*container, customer, true);
        };
        return std::make_shared<CustomerCrudController>(ref.read(customerRepositoryProvider),
                                                        std::move(upsert));
    },
    ProviderOptions{QStringLiteral("customerCrudControllerProvider"), false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
