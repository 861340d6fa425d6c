#pragma once
// The one dialog in which a postal address is typed: a customer's address book, an order's
// shipping or billing address, or a one-off address at checkout. The country is picked from
// the country list, so a country code is always known.

#include "data/models/customer_model.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class CountryChooserSheet;

// The dialog's answer: trimmed texts, optional ones absent when left blank.
struct AddressFormResult {
    QString address1;
    std::optional<QString> address2;
    QString city;
    std::optional<QString> province;
    QString country;
    QString countryCode;
    std::optional<QString> zip;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> phone;
    std::optional<QString> company;
    bool isDefault = false;

    // Never carries an id or a province code: the result is a typed address, not a stored one.
    CustomerAddress toCustomerAddress() const;

    bool operator==(const AddressFormResult &) const = default;
};

struct AddressFormOptions {
    std::optional<CustomerAddress> address; // none: a new address
    // Used where the address gives none.
    std::optional<QString> defaultFirstName;
    std::optional<QString> defaultLastName;
    std::optional<QString> defaultPhone;
    bool showDefaultToggle = false;
    // Else "Save" when editing and "Add" for a new address.
    std::optional<QString> confirmLabel;
};

class AddressFormDialog : public QDialog {
    Q_OBJECT
public:
    AddressFormDialog(QWidget *parent, AddressFormOptions options);

    // Set once the confirm button passed validation; none after Cancel or dismissal.
    const std::optional<AddressFormResult> &result() const { return m_result; }

    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *companyField() const { return m_company; }
    QLineEdit *address1Field() const { return m_address1; }
    QLineEdit *address2Field() const { return m_address2; }
    QLineEdit *cityField() const { return m_city; }
    QLineEdit *provinceField() const { return m_province; }
    QLineEdit *countryField() const { return m_country; }
    QLineEdit *zipField() const { return m_zip; }
    QLineEdit *phoneField() const { return m_phone; }
    QCheckBox *defaultToggle() const { return m_default; } // null when not offered
    QLabel *address1Error() const { return m_address1Error; }
    QLabel *cityError() const { return m_cityError; }
    QLabel *countryError() const { return m_countryError; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    const std::optional<QString> &countryCode() const { return m_countryCode; }

    // Opens the country list (names only); choosing fills the country and its code,
    // dismissing changes nothing. The open list, for tests; null when none is open.
    void pickCountry();
    CountryChooserSheet *countryChooser() const { return m_chooser; }

    // Validates, then closes with a result or stays open with the errors under the fields.
    void submit();

    // Modal without a nested event loop; the result, or none on Cancel or dismissal.
    static QCoro::Task<std::optional<AddressFormResult>> ask(QWidget *parent,
                                                             AddressFormOptions options);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool validate();

    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_address1 = nullptr;
    QLineEdit *m_address2 = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_province = nullptr;
    QLineEdit *m_country = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_phone = nullptr;
    QCheckBox *m_default = nullptr;
    QLabel *m_address1Error = nullptr;
    QLabel *m_cityError = nullptr;
    QLabel *m_countryError = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<CountryChooserSheet> m_chooser;
    std::optional<QString> m_countryCode;
    bool m_isDefault = false;
    std::optional<AddressFormResult> m_result;
};

} // namespace kelvra
