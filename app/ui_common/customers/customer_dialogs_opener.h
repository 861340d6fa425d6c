#pragma once
// Where a screen of another area opens the customer search and the address dialog. The
// register feature puts its dialogs here at start-up; without them the openers are empty and
// callers offer no way to pick a customer or type an address.

#include "data/models/customer_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

// The picked or created customer; none when dismissed.
using CustomerSearchShow =
    std::function<QCoro::Task<std::optional<CustomerModel>>(QWidget *parent)>;

struct AddressDialogRequest {
    std::optional<CustomerAddress> address; // none: a new address
    std::optional<QString> defaultFirstName;
    std::optional<QString> defaultLastName;
    std::optional<QString> defaultPhone;
    QString confirmLabel;
    // Offers "Set as default address"; the answer's isDefault is the box's (else the given
    // address's own flag).
    bool showDefaultToggle = false;
};
// The typed address (no id, no province code; its country code and default flag set); none
// when dismissed.
using AddressDialogShow = std::function<QCoro::Task<std::optional<CustomerAddress>>(
    QWidget *parent, AddressDialogRequest request)>;

struct CustomerDialogsOpener {
    CustomerSearchShow searchCustomer;
    AddressDialogShow editAddress;
    bool isComplete() const { return searchCustomer && editAddress; }
};

extern const Provider<CustomerDialogsOpener> customerDialogsOpenerProvider;

// What the owning feature registers, given the container the caller reads.
using CustomerSearchRegistered = std::function<QCoro::Task<std::optional<CustomerModel>>(
    ProviderContainer &container, QWidget *parent)>;

// Made at static-initialisation time by the file that builds the dialogs.
class CustomerDialogsRegistration {
public:
    CustomerDialogsRegistration(CustomerSearchRegistered search, AddressDialogShow address);
};

} // namespace kelvra
