#pragma once
// The one editor of a customer insurance policy, opened by the checkout and by the customer
// screens: payer, member reference, subscriber, relationship, the two cover dates and (when
// editing) the active switch. It answers the policy map to save, or nothing when cancelled;
// it sends nothing itself. Other areas open it through showCustomerInsurancePolicyDialog
// (ui_common/customers/customer_insurance_policy_opener.h), which this file fills.

#include "features/customers/state/customer_insurance_policy_form.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/customers/customer_insurance_policy_opener.h"

#include <QtCore/QDate>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

// One cover date: its label, the date or "No date limit", a clear button while a date is set
// and a choose button that opens the date picker (1 January 2000 to 1 January 2100) on the date,
// else on `today`.
class CoverageDateTile : public QWidget {
    Q_OBJECT
public:
    CoverageDateTile(QString label, std::optional<QDate> date, QDate today,
                     std::function<void(QDate)> onPicked, std::function<void()> onCleared,
                     QWidget *parent = nullptr);

    void setDate(std::optional<QDate> date);
    const std::optional<QDate> &date() const { return m_date; }
    // Opens the picker and hands a picked date to the pick action; a cancel changes nothing.
    QCoro::Task<> choose();

    static QDate firstPickableDate() { return QDate(2000, 1, 1); }
    static QDate lastPickableDate() { return QDate(2100, 1, 1); }

    QLabel *titleLabel() const { return m_title; }
    QLabel *dateLabel() const { return m_dateText; }
    QToolButton *clearButton() const { return m_clear; }
    QToolButton *chooseButton() const { return m_choose; }

private:
    QString m_label;
    std::optional<QDate> m_date;
    QDate m_today;
    std::function<void(QDate)> m_onPicked;
    std::function<void()> m_onCleared;
    QLabel *m_title = nullptr;
    QLabel *m_dateText = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_choose = nullptr;
    TaskScope m_tasks;
};

class CustomerInsurancePolicyDialog : public QDialog {
    Q_OBJECT
public:
    // `initialPayerId` is preselected when the policy names no offered payer; `existing` is
    // the policy being edited, none when adding; the date pickers open on `today` when a date
    // is unset.
    CustomerInsurancePolicyDialog(QList<InsurancePayerRecord> payers,
                                  std::optional<QString> initialPayerId,
                                  std::optional<CustomerInsurancePolicyRecord> existing,
                                  QDate today, QWidget *parent = nullptr);

    const std::optional<Json> &result() const { return m_result; }
    bool isEditing() const { return m_form.isEditing(); }
    QComboBox *payerField() const { return m_payer; }
    QLabel *payerErrorLabel() const { return m_payerError; }
    QLineEdit *memberReferenceField() const { return m_member; }
    QLabel *memberReferenceErrorLabel() const { return m_memberError; }
    QLineEdit *subscriberField() const { return m_subscriber; }
    QComboBox *relationshipField() const { return m_relationship; }
    CoverageDateTile *startsTile() const { return m_starts; }
    CoverageDateTile *endsTile() const { return m_ends; }
    // Editing only; null when adding.
    QCheckBox *activeField() const { return m_active; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Checks the entries; closes with the map when they pass.
    void save();

private:
    void setError(std::optional<QString> text);

    CustomerInsurancePolicyForm m_form;
    std::optional<Json> m_result;
    QComboBox *m_payer = nullptr;
    QLabel *m_payerError = nullptr;
    QLineEdit *m_member = nullptr;
    QLabel *m_memberError = nullptr;
    QLineEdit *m_subscriber = nullptr;
    QComboBox *m_relationship = nullptr;
    CoverageDateTile *m_starts = nullptr;
    CoverageDateTile *m_ends = nullptr;
    QCheckBox *m_active = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace kelvra
