#pragma once
// The customer screens' controller of a customer's writes. Today it adds a saved address (the
// new order entry saves a typed address to its customer through it). While a write runs its
// state is loading; a failed write leaves its text in the state and is passed to the caller.
// Store-scoped: a store switch forgets what it holds.

#include "data/models/customer_model.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

enum class CustomerCrudStatus { idle, loading, error };

struct CustomerCrudState {
    CustomerCrudStatus status = CustomerCrudStatus::idle;
    // The customer as the last successful write answered it.
    std::optional<CustomerModel> customer;
    std::optional<QString> error;

    bool operator==(const CustomerCrudState &) const = default;
};

class CustomerCrudController final : public Notifier<CustomerCrudState> {
public:
    explicit CustomerCrudController(std::shared_ptr<CustomerRepository> repository);

    // Posts the address to "/api/v1/customers/{id}/addresses", reads the customer again and
    // answers it with the address among its saved ones (its default when added as default).
    // `requestId` is sent as the write's key; a retry of the same save passes the same one.
    QCoro::Task<CustomerModel> addAddress(QString customerId, AddressWrite address,
                                          std::optional<QString> requestId = std::nullopt);

private:
    std::shared_ptr<CustomerRepository> m_repository;
};

extern const NotifierProvider<CustomerCrudController> customerCrudControllerProvider;

} // namespace kelvra
