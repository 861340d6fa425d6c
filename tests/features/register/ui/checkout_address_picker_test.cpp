// The sale's own addresses: which one the section shows and with what badge, what the sheet
// answers, and a typed address that may or may not be found again after saving it.

#include "features/register/ui/checkout_address_picker.h"

#include "data/api/endpoints/customers_api.h"
#include "data/repositories/customer_repository.h"
#include "features/register/ui/address_form_dialog.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "session/entries/customer_repository_provider.h"
#include "support/widget_snapshot.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/snack_bar.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

CustomerAddress checkoutAddress(std::optional<QString> id, const char *street,
                                bool isDefault = false, const char *zip = "20026")
{
    return CustomerAddress({.id = std::move(id),
                            .firstName = "Aisha",
                            .lastName = "Ali",
                            .address1 = street,
                            .city = "Male",
                            .country = "Maldives",
                            .zip = zip,
                            .isDefault = isDefault});
}

CustomerModel checkoutCustomer(QList<CustomerAddress> addresses)
{
    std::optional<CustomerAddress> fallback;
    for (const CustomerAddress &address : addresses)
        if (address.isDefault())
            fallback = address;
    return CustomerModel({.id = "c7",
                          .firstName = "Aisha",
                          .lastName = "Ali",
                          .phone = "+9607771234",
                          .defaultAddress = fallback,
                          .addresses = addresses});
}

// The dialog on top of `parent` once it is shown, else null.
template<typename T> T *topDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class CheckoutAddressTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        auto api = std::make_shared<CustomersApi>(client);
        customers = std::make_shared<CustomerRepository>(
            api, container.read(databaseProvider), [] { return true; }, clock);
        container.overrideProvider(customerRepositoryProvider, [this](Ref &) { return customers; });
    }
    std::shared_ptr<CustomerRepository> customers;
};

} // namespace

TEST_F(CheckoutAddressTest, SameAddressIsByIdElseByStreetCityCountryAndZip)
{
    const struct {
        const char *name;
        CustomerAddress address;
        std::optional<CustomerAddress> current;
        bool same;
    } cases[] = {
        {"no current", checkoutAddress("a1", "1 Road"), std::nullopt, false},
        {"same id, other street", checkoutAddress("a1", "1 Road"), checkoutAddress("a1", "2 Road"),
         true},
        {"other id, same street", checkoutAddress("a1", "1 Road"), checkoutAddress("a2", "1 Road"),
         false},
        {"no ids, names differ", checkoutAddress(std::nullopt, "1 Road"),
         CustomerAddress({.firstName = "Someone",
                          .address1 = "1 Road",
                          .city = "Male",
                          .country = "Maldives",
                          .zip = "20026"}),
         true},
        {"no ids, zip absent on one", checkoutAddress(std::nullopt, "1 Road"),
         CustomerAddress({.address1 = "1 Road", .city = "Male", .country = "Maldives"}), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSameCheckoutAddress(c.address, c.current), c.same) << c.name;
}

TEST_F(CheckoutAddressTest, SectionFollowsCustomerFulfilmentAndTheSaleOverride)
{
    CheckoutAddressSection section(container, &window);
    section.resize(420, 240);
    EXPECT_TRUE(section.isHidden());
    cart()->setCustomer(checkoutCustomer({}));
    EXPECT_TRUE(section.isHidden()) << "no fulfilment, no shipping method";
    cart()->setShippingMethod(SelectedShippingMethod::inStorePickup(QStringLiteral("L1")));
    cart()->setFulfillmentType(QStringLiteral("pickup"));
    ASSERT_NE(section.shipRow(), nullptr);
    EXPECT_EQ(section.shipRow()->subtitle(), "Choose an address…");
    EXPECT_TRUE(section.shipRow()->badge().isEmpty());

    const CustomerAddress home = checkoutAddress("a1", "1 Road", true);
    const CustomerAddress office = checkoutAddress("a2", "9 Quay");
    cart()->setCustomer(checkoutCustomer({office, home}));
    cart()->setShippingMethod(SelectedShippingMethod::inStorePickup(QStringLiteral("L1")));
    EXPECT_EQ(section.shipRow()->subtitle(), home.formattedAddress());

    // Picking the default still makes it the sale's own address.
    section.pickShipping();
    auto *sheet = topDialog<CheckoutAddressSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->addressTiles().size(), 2);
    EXPECT_EQ(sheet->addressTiles()[1]->badge(), "Default");
    EXPECT_EQ(sheet->addressTiles()[1]->title(), "Aisha Ali");
    ASSERT_NE(sheet->clearEntry(), nullptr);
    sheet->addressTiles()[1]->click();
    drainEvents();
    EXPECT_EQ(cartState().shippingAddress(), home);
    EXPECT_EQ(section.shipRow()->badge(), "one-off");
    saveSnapshot(&section, "sale_address_section");

    // Clearing the override falls back to the default, without the badge.
    section.pickShipping();
    sheet = topDialog<CheckoutAddressSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->clearEntry()->click();
    drainEvents();
    EXPECT_FALSE(cartState().shippingAddress().has_value());
    EXPECT_TRUE(section.shipRow()->badge().isEmpty());

    // Billing off, then dismissed: the switch stays on and no billing address is set.
    section.sameAsShipping()->setChecked(false);
    sheet = topDialog<CheckoutAddressSheet>();
    ASSERT_NE(sheet, nullptr);
    QTest::qWait(400); // the slide-in runs on real time
    saveSnapshot(sheet, "sale_address");
    sheet->reject();
    drainEvents();
    EXPECT_TRUE(section.sameAsShipping()->isChecked());
    EXPECT_FALSE(cartState().billingAddress().has_value());
    EXPECT_EQ(section.billRow(), nullptr);

    section.sameAsShipping()->setChecked(false);
    sheet = topDialog<CheckoutAddressSheet>();
    ASSERT_NE(sheet, nullptr);
    sheet->addressTiles()[0]->click();
    drainEvents();
    EXPECT_EQ(cartState().billingAddress(), office);
    ASSERT_NE(section.billRow(), nullptr);
    EXPECT_EQ(section.billRow()->badge(), "one-off");
    section.sameAsShipping()->setChecked(true);
    EXPECT_FALSE(cartState().billingAddress().has_value());
}

TEST_F(CheckoutAddressTest, ATypedAddressIsUsedEvenWhenSavingItFailsOrItComesBackChanged)
{
    const QString addresses = QStringLiteral("/api/v1/customers/c7/addresses");
    struct Case {
        const char *name;
        bool saveFails;
    };
    for (const Case c : {Case{"normalised zip", false}, Case{"save fails", true}}) {
        SCOPED_TRACE(c.name);
        backend.clearRoutes();
        if (c.saveFails) {
            backend.onJson("POST", addresses, Json{{"message", "Nope"}}, 422);
        } else {
            backend.onJson("POST", addresses,
                           Json{{"data",
                                 {{"id", "a9"},
                                  {"address1", "5 Lane"},
                                  {"city", "Male"},
                                  {"country", "Maldives"},
                                  {"zip", "20-026"}}}});
            backend.onJson("GET", QStringLiteral("/api/v1/customers/c7"),
                           Json{{"data", {{"id", "c7"}, {"first_name", "Aisha"}}}});
        }
        CheckoutAddressSheet sheet(&window, container, checkoutCustomer({}), std::nullopt,
                                   QStringLiteral("Shipping address"));
        sheet.setAnimated(false);
        sheet.open();
        EXPECT_NE(sheet.findChild<QLabel *>("checkoutAddressNone"), nullptr);
        EXPECT_EQ(sheet.clearEntry(), nullptr);
        sheet.addCustom();
        auto *form = topDialog<AddressFormDialog>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->firstNameField()->text(), "Aisha");
        EXPECT_EQ(form->confirmButton()->text(), "Use this address");
        form->address1Field()->setText("5 Lane");
        form->cityField()->setText("Male");
        form->pickCountry();
        ASSERT_TRUE(form->countryChooser());
        ASSERT_TRUE(form->countryChooser()->choose(QStringLiteral("MV")));
        drainEvents();
        const QString country = form->countryField()->text();
        form->zipField()->setText("20026");
        form->submit();
        drainEvents();
        // "Save address?" comes next: save to the customer.
        QPushButton *save = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                for (QPushButton *button : widget->findChildren<QPushButton *>())
                    if (button->isVisible() && button->text() == "Save to customer")
                        save = button;
            return save != nullptr;
        }));
        save->click();
        ASSERT_TRUE(waitUntil([&] { return sheet.result().has_value(); }));
        const CheckoutAddressPickResult result = *sheet.result();
        EXPECT_FALSE(result.clearOverride);
        ASSERT_TRUE(result.address.has_value());
        // Not found again (the server changed the zip), or not saved: used as typed.
        EXPECT_EQ(result.address->address1(), "5 Lane");
        EXPECT_EQ(result.address->zip(), "20026");
        EXPECT_EQ(result.address->country(), country);
        EXPECT_FALSE(result.address->id().has_value());
        EXPECT_EQ(backend.count("POST", addresses), 1);
        if (c.saveFails) {
            auto *notice = window.findChild<SnackBar *>();
            bool shown = notice && notice->text().startsWith("Failed to save address: ");
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *bar = widget->findChild<SnackBar *>())
                    shown = shown || bar->text().startsWith("Failed to save address: ");
            EXPECT_TRUE(shown);
        }
        backend.clearRequests();
    }
}
