#include "features/customers/state/customer_changes_provider.h"

#include "features/customers/state/customer_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

namespace kelvra {

void CustomerChangesNotifier::written(const CustomerModel &customer, bool creditMoved)
{
    setState(CustomerChange{state().serial + 1, customer.id(), customer, creditMoved});
}

void CustomerChangesNotifier::creditMoved(const QString &customerId)
{
    setState(CustomerChange{state().serial + 1, customerId, std::nullopt, true});
}

void CustomerChangesNotifier::forget()
{
    setState(CustomerChange{state().serial + 1, QString(), std::nullopt, false});
}

const NotifierProvider<CustomerChangesNotifier>
    customerChangesProvider([](Ref &) { return std::make_shared<CustomerChangesNotifier>(); },
                            ProviderOptions{QStringLiteral("customerChangesProvider"), false,
                                            QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<> forgetCustomerChanges(ProviderContainer *container)
{
    if (container->exists(customerChangesProvider))
        container->notifier(customerChangesProvider)->forget();
    co_return;
}

const StoreScopedForget kCustomerChangesForget(ForgetStage::holders, 50,
                                               [](ProviderContainer *container, LifeToken) {
                                                   return forgetCustomerChanges(container);
                                               });

} // namespace

void takeWrittenCustomer(ProviderContainer &container, const CustomerModel &customer,
                         bool creditMoved)
{
    // Only a list that exists takes the customer: one made later loads the server's.
    if (container.exists(customerListProvider))
        container.notifier(customerListProvider)->upsert(customer);
    container.notifier(customerChangesProvider)->written(customer, creditMoved);
}

} // namespace kelvra
