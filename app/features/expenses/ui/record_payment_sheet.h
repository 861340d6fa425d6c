#pragma once
// One payment against an approved or partly paid bill, in a bottom sheet: the amount (the
// balance due to start with), the method, the day paid, a reference and notes. The sheet's
// key is made when it opens and goes with every "Record", so a payment sent again after a
// failure is recorded once; while it sends nothing closes the sheet. Accepted once recorded.

#include "features/expenses/state/expense_workflow.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class ProgressRing;

class RecordPaymentSheet : public BottomSheet {
    Q_OBJECT
public:
    RecordPaymentSheet(ProviderContainer &container, const ExpenseModel &bill,
                       QWidget *parent = nullptr);
    ~RecordPaymentSheet() override;

    const ExpensePaymentForm &form() const { return m_form; }
    bool isSaving() const { return m_saving; }
    QLabel *balanceLabel() const { return m_balance; }
    QLineEdit *amountField() const { return m_amount; }
    QComboBox *methodField() const { return m_method; }
    QPushButton *paidOnField() const { return m_paidOnButton; }
    QLineEdit *referenceField() const { return m_reference; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *recordButton() const { return m_record; }
    QDate paidOn() const { return m_paidOn; }
    void setPaidOn(const QDate &day);

    // Opens the day picker (the field's tap).
    void pickDate();

protected:
    bool mayDismiss() const override { return !m_saving; }

private:
    QCoro::Task<> save();
    void syncSaving();

    ProviderContainer &m_container;
    ExpensePaymentForm m_form;
    QDate m_paidOn;
    bool m_saving = false;
    QLabel *m_balance = nullptr;
    QLineEdit *m_amount = nullptr;
    QComboBox *m_method = nullptr;
    QPushButton *m_paidOnButton = nullptr;
    QLineEdit *m_reference = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_record = nullptr;
    ProgressRing *m_ring = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
