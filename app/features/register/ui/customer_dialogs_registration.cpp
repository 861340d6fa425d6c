// Lends the customer search and the address dialog to the screens of other areas (the manual
// order entry, the customer editor's addresses) through the shared opener.

#include "features/register/ui/address_form_dialog.h"
#include "features/register/ui/customer_search_dialog.h"
#include "ui_common/customers/customer_dialogs_opener.h"
#include "ui_common/phone/country_chooser_sheet.h"

namespace kelvra {

namespace {

const CustomerDialogsRegistration kRegisterCustomerDialogsRegistration(
    // Another area's screen gets the pick; the register's sale keeps its own customer.
    [](ProviderContainer &container, QWidget *parent) {
        return showCustomerSearchDialog(parent, container, CustomerPickFor::caller);
    },
    [](QWidget *parent,
       AddressDialogRequest request) -> QCoro::Task<std::optional<CustomerAddress>> {
        AddressFormOptions options;
        options.address = request.address;
        options.defaultFirstName = request.defaultFirstName;
        options.defaultLastName = request.defaultLastName;
        options.defaultPhone = request.defaultPhone;
        options.showDefaultToggle = request.showDefaultToggle;
        if (!request.confirmLabel.isEmpty())
            options.confirmLabel = request.confirmLabel;
        const std::optional<AddressFormResult> result =
            co_await AddressFormDialog::ask(parent, std::move(options));
        if (!result)
            co_return std::nullopt;
        co_return result->toCustomerAddress();
    });

} // namespace

} // namespace kelvra
