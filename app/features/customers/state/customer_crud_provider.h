#pragma once
// Every write of a retail customer the customer screens make: create, update, and the four
// address changes. The request bodies, the offline road and the errors are the customer
// repository's; here each write makes the state busy, hands the customer it answers on (into
// the back office's customer list when that list exists, and to the pages showing that
// customer), and passes a failure to its caller unchanged, keeping its text in the state.
// Store-scoped: a store switch forgets what it holds.

#include "data/api/endpoints/customers_api.h"
#include "data/models/customer_model.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

enum class CustomerCrudStatus { idle, loading, error };

struct CustomerCrudState {
    CustomerCrudStatus status = CustomerCrudStatus::idle;
    // The customer as the last successful write answered it.
    std::optional<CustomerModel> customer;
    std::optional<QString> error;

    bool isBusy() const { return status == CustomerCrudStatus::loading; }
    bool operator==(const CustomerCrudState &) const = default;
};

class CustomerCrudController final : public Notifier<CustomerCrudState> {
public:
    // Takes each written customer in.
    using Upsert = std::function<void(const CustomerModel &)>;

    explicit CustomerCrudController(std::shared_ptr<CustomerRepository> repository,
                                    Upsert upsert = {});

    // `customer.requestId`: made once per editor and passed on every try, so a creation whose
    // answer was lost is not made twice.
    QCoro::Task<CustomerModel> createCustomer(NewCustomer customer);
    QCoro::Task<CustomerModel> updateCustomer(QString customerId, CustomerWrite customer);
    // Posts the address to "/api/v1/customers/{id}/addresses", reads the customer again and
    // answers it with the address among its saved ones (its default when added as default).
    // `requestId` is sent as the write's key; a retry of the same save passes the same one.
    QCoro::Task<CustomerModel> addAddress(QString customerId, AddressWrite address,
                                          std::optional<QString> requestId = std::nullopt);
    // An update sends no country code.
    QCoro::Task<CustomerModel> updateAddress(QString customerId, QString addressId,
                                             AddressWrite address);
    QCoro::Task<CustomerModel> setDefaultAddress(QString customerId, QString addressId);
    QCoro::Task<CustomerModel> deleteAddress(QString customerId, QString addressId);

private:
    QCoro::Task<CustomerModel> run(QCoro::Task<CustomerModel> write);

    std::shared_ptr<CustomerRepository> m_repository;
    Upsert m_upsert;
};

// The screens watch it for busy; the new order entry and checkout read it for one call.
extern const NotifierProvider<CustomerCrudController> customerCrudControllerProvider;

} // namespace kelvra
