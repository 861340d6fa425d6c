#pragma once
// What the customer writes changed, for the pages that show a customer while it is written
// elsewhere (the detail page under the editor or the credit screen). Every successful save or
// address change tells the record the server answered, and every recorded repayment tells that
// the credit account moved, so an open page shows the server's record and reads the credit
// account again instead of the values it loaded before. The state is the last change only:
// listeners hear each one as it happens. Store-scoped: the clear-all discards it.

#include "data/models/customer_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct CustomerChange {
    // Moves with every change; 0 before the first.
    std::uint64_t serial = 0;
    QString customerId;
    // The customer as the server answered the write; none when only the credit moved.
    std::optional<CustomerModel> customer;
    // The credit account may read differently now (a repayment, a new limit).
    bool creditMoved = false;

    bool operator==(const CustomerChange &) const = default;
};

class CustomerChangesNotifier final : public Notifier<CustomerChange> {
public:
    CustomerChangesNotifier()
        : Notifier<CustomerChange>({})
    {}

    // A save or an address change answered with `customer`; a save may have moved the limit.
    void written(const CustomerModel &customer, bool creditMoved);
    // A repayment was recorded for the customer.
    void creditMoved(const QString &customerId);
    // Drops the record it holds (the clear-all): a change that names no customer.
    void forget();
};

extern const NotifierProvider<CustomerChangesNotifier> customerChangesProvider;

// The customer a write answered: put into the back office's list (when it exists) and told to
// the pages that show it.
void takeWrittenCustomer(ProviderContainer &container, const CustomerModel &customer,
                         bool creditMoved);

} // namespace kelvra
