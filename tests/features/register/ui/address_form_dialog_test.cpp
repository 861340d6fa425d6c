// The address dialog: prefill, the checks made on confirm, the country list without calling
// codes, and the result turned into an address.

#include "features/register/ui/address_form_dialog.h"
#include "ui_common/phone/country_chooser_sheet.h"

#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

CustomerAddress addressFormSample(Json extra = Json::object())
{
    Json address{{"id", "addr-9"},         {"first_name", "Aisha"},
                 {"last_name", "Rasheed"}, {"address1", "Majeedhee Magu 12"},
                 {"city", "Male"},         {"province", "Kaafu"},
                 {"province_code", "K"},   {"country", "Maldives"},
                 {"country_code", "MV"},   {"is_default", false}};
    address.update(extra);
    return CustomerAddress::fromJson(address);
}

class AddressFormDialogTest : public ThemedWidgetTest {
protected:
    void SetUp() override
    {
        ThemedWidgetTest::SetUp();
        useTheme(AppTheme::light());
        window.setGeometry(100, 100, 900, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        drainEvents();
        ThemedWidgetTest::TearDown();
    }

    std::unique_ptr<AddressFormDialog> open(AddressFormOptions options)
    {
        auto dialog = std::make_unique<AddressFormDialog>(&window, std::move(options));
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    QWidget window;
};

} // namespace

TEST_F(AddressFormDialogTest, NewAddressPrefillsNameAndPhoneOnly)
{
    AddressFormOptions options;
    options.defaultFirstName = QStringLiteral("Hassan");
    options.defaultLastName = QStringLiteral("Ali");
    options.defaultPhone = QStringLiteral("+9607771234");
    auto dialog = open(options);
    EXPECT_EQ(dialog->windowTitle(), "Add address");
    EXPECT_EQ(dialog->confirmButton()->text(), "Add");
    EXPECT_EQ(dialog->firstNameField()->text(), "Hassan");
    EXPECT_EQ(dialog->lastNameField()->text(), "Ali");
    EXPECT_EQ(dialog->phoneField()->text(), "+9607771234");
    for (QLineEdit *field :
         {dialog->companyField(), dialog->address1Field(), dialog->address2Field(),
          dialog->cityField(), dialog->provinceField(), dialog->countryField(), dialog->zipField()})
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
    EXPECT_EQ(dialog->defaultToggle(), nullptr);
    EXPECT_TRUE(dialog->countryField()->isReadOnly());

    // Nothing is checked while typing, only on confirm.
    dialog->address1Field()->setText(QStringLiteral("   "));
    EXPECT_TRUE(dialog->address1Error()->isHidden());
    dialog->confirmButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->address1Error()->text(), "Required");
    EXPECT_EQ(dialog->cityError()->text(), "Required");
    EXPECT_EQ(dialog->countryError()->text(), "Select a country");
    EXPECT_FALSE(dialog->result());
}

TEST_F(AddressFormDialogTest, ACountryNameWithoutCodeMustBePickedFromTheList)
{
    AddressFormOptions options;
    options.address = addressFormSample({{"country_code", nullptr}});
    options.confirmLabel = QStringLiteral("Use this address");
    auto dialog = open(options);
    EXPECT_EQ(dialog->windowTitle(), "Edit address");
    EXPECT_EQ(dialog->confirmButton()->text(), "Use this address");
    EXPECT_EQ(dialog->countryField()->text(), "Maldives");

    dialog->confirmButton()->click();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->countryError()->isVisible());
    EXPECT_EQ(dialog->countryError()->text(), "Select a country");
    EXPECT_TRUE(dialog->address1Error()->isHidden());
    EXPECT_FALSE(saveSnapshot(dialog.get(), QStringLiteral("address_form_dialog")).isEmpty());

    // The list shows names only; dismissing it changes nothing.
    QTest::mouseClick(dialog->countryField(), Qt::LeftButton);
    CountryChooserSheet *chooser = dialog->countryChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->mode(), CountryChooserSheet::Mode::namesOnly);
    EXPECT_FALSE(chooser->list()->item(0)->text().contains(u'+'));
    chooser->reject();
    drainEvents();
    EXPECT_FALSE(dialog->countryCode());

    dialog->pickCountry();
    ASSERT_NE(dialog->countryChooser(), nullptr);
    dialog->countryChooser()->searchField()->setText(QStringLiteral("sri"));
    ASSERT_TRUE(dialog->countryChooser()->choose(QStringLiteral("LK")));
    EXPECT_EQ(dialog->countryField()->text(), "Sri Lanka");
    dialog->confirmButton()->click();
    ASSERT_TRUE(dialog->result());
    EXPECT_EQ(dialog->result()->country, "Sri Lanka");
    EXPECT_EQ(dialog->result()->countryCode, "LK");
}

TEST_F(AddressFormDialogTest, ResultIsTrimmedAndBlanksAreAbsent)
{
    AddressFormOptions options;
    options.address = addressFormSample({{"is_default", true}});
    options.showDefaultToggle = false;
    auto dialog = open(options);
    dialog->companyField()->setText(QStringLiteral("   "));
    dialog->address1Field()->setText(QStringLiteral("  Orchid Magu 4 "));
    dialog->zipField()->setText(QStringLiteral(" 20026 "));
    dialog->lastNameField()->clear();
    dialog->confirmButton()->click();
    ASSERT_TRUE(dialog->result());
    const AddressFormResult &result = *dialog->result();
    EXPECT_EQ(result.address1, "Orchid Magu 4");
    EXPECT_EQ(result.zip, QStringLiteral("20026"));
    EXPECT_FALSE(result.company);
    EXPECT_FALSE(result.lastName);
    EXPECT_FALSE(result.address2);
    // The toggle was not offered: the default stays what it was.
    EXPECT_TRUE(result.isDefault);

    const CustomerAddress address = result.toCustomerAddress();
    EXPECT_FALSE(address.id());
    EXPECT_FALSE(address.provinceCode());
    EXPECT_EQ(address.countryCode(), QStringLiteral("MV"));
    EXPECT_EQ(address.province(), QStringLiteral("Kaafu"));
    EXPECT_EQ(address.firstName(), QStringLiteral("Aisha"));
    EXPECT_TRUE(address.isDefault());
}

TEST_F(AddressFormDialogTest, TheDefaultChoiceIsOfferedWhenAsked)
{
    AddressFormOptions options;
    options.showDefaultToggle = true;
    auto dialog = open(options);
    ASSERT_NE(dialog->defaultToggle(), nullptr);
    EXPECT_FALSE(dialog->defaultToggle()->isChecked());
    EXPECT_EQ(dialog->defaultToggle()->text(), "Set as default address");
    dialog->defaultToggle()->setChecked(true);
    dialog->address1Field()->setText(QStringLiteral("Orchid Magu 4"));
    dialog->cityField()->setText(QStringLiteral("Male"));
    dialog->pickCountry();
    ASSERT_TRUE(dialog->countryChooser()->choose(QStringLiteral("MV")));
    dialog->confirmButton()->click();
    ASSERT_TRUE(dialog->result());
    EXPECT_TRUE(dialog->result()->isDefault);
    EXPECT_FALSE(dialog->result()->phone);
}

TEST_F(AddressFormDialogTest, CancelGivesNoResult)
{
    const CustomerAddress given = addressFormSample();
    AddressFormOptions options;
    options.address = given;
    auto asking = AddressFormDialog::ask(&window, options);
    AddressFormDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = window.findChild<AddressFormDialog *>();
        return dialog && dialog->isVisible();
    }));
    dialog->address1Field()->setText(QStringLiteral("Changed"));
    dialog->cancelButton()->click();
    EXPECT_FALSE(await(std::move(asking)));
    EXPECT_EQ(given.address1(), QStringLiteral("Majeedhee Magu 12"));
}
