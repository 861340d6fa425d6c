#pragma once
// The editor of one customer insurance policy, for the checkout and the customer screens:
// payer, member reference, subscriber, relationship, cover dates and (when editing) the
// active switch. It answers the policy map to save, or nothing when cancelled; it saves
// nothing itself.
//
//   auto map = co_await showCustomerInsurancePolicyDialog(parent, payers, preferredPayerId,
//                                                         existingPolicyOrNone);

#include "features/customers/state/customer_insurance_policy_form.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class CustomerInsurancePolicyDialog : public QDialog {
    Q_OBJECT
public:
    CustomerInsurancePolicyDialog(QList<Json> payers, std::optional<QString> preferredPayerId,
                                  std::optional<Json> existing, QWidget *parent = nullptr);

    const std::optional<Json> &result() const { return m_result; }
    QComboBox *payerField() const { return m_payer; }
    QLineEdit *memberReferenceField() const { return m_member; }
    QLineEdit *subscriberField() const { return m_subscriber; }
    QComboBox *relationshipField() const { return m_relationship; }
    QCheckBox *startsCheck() const { return m_startsSet; }
    QDateEdit *startsField() const { return m_starts; }
    QCheckBox *endsCheck() const { return m_endsSet; }
    QDateEdit *endsField() const { return m_ends; }
    QCheckBox *activeField() const { return m_active; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();
    void refresh();

    CustomerInsurancePolicyForm m_form;
    std::optional<Json> m_result;
    QComboBox *m_payer = nullptr;
    QLineEdit *m_member = nullptr;
    QLineEdit *m_subscriber = nullptr;
    QComboBox *m_relationship = nullptr;
    QCheckBox *m_startsSet = nullptr;
    QDateEdit *m_starts = nullptr;
    QCheckBox *m_endsSet = nullptr;
    QDateEdit *m_ends = nullptr;
    QCheckBox *m_active = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the dialog window-modal over `parent`; the map, or none when cancelled.
QCoro::Task<std::optional<Json>>
showCustomerInsurancePolicyDialog(QWidget *parent, QList<Json> payers,
                                  std::optional<QString> preferredPayerId,
                                  std::optional<Json> existing);

} // namespace kelvra
