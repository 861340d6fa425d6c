#include "ui_common/customers/customer_dialogs_opener.h"

#include "foundation/state/ref.h"

namespace kelvra {
namespace {

struct RegisteredCustomerDialogs {
    CustomerSearchRegistered search;
    AddressDialogShow address;
};

RegisteredCustomerDialogs &registeredCustomerDialogs()
{
    static RegisteredCustomerDialogs dialogs;
    return dialogs;
}

} // namespace

CustomerDialogsRegistration::CustomerDialogsRegistration(CustomerSearchRegistered search,
                                                         AddressDialogShow address)
{
    registeredCustomerDialogs() = {std::move(search), std::move(address)};
}

const Provider<CustomerDialogsOpener> customerDialogsOpenerProvider(
    [](Ref &ref) {
        const RegisteredCustomerDialogs dialogs = registeredCustomerDialogs();
        CustomerDialogsOpener opener;
        if (dialogs.search) {
            ProviderContainer *container = &ref.container();
            opener.searchCustomer = [container, search = dialogs.search](QWidget *parent) {
                return search(*container, parent);
            };
        }
        opener.editAddress = dialogs.address;
        return opener;
    },
    ProviderOptions{QStringLiteral("customerDialogsOpenerProvider")});

} // namespace kelvra
