#pragma once
// The gift card and store credit dialogs that payment opens: each finds what is available,
// proposes an amount, checks the one settled on and answers applied (with the record),
// removed or cancelled. Neither changes the cart nor charges anything.

#include "features/register/state/gift_card_entry_controller.h"

#include <QtGui/QValidator>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvra {

class ProviderContainer;

// The balance box, amount field, help line and the two quick amounts both dialogs show.
struct TenderAmountWidgets {
    QWidget *section = nullptr;
    QLabel *balance = nullptr;
    QLineEdit *amount = nullptr;
    QLabel *helper = nullptr;
    QPushButton *fullAmount = nullptr;
    QPushButton *orderTotal = nullptr;
};

// Replaces the text by its upper-case form and keeps the cursor where it was.
class UpperCaseTextFormatter : public QValidator {
    Q_OBJECT
public:
    explicit UpperCaseTextFormatter(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
};

// The gift card code field's two filters in their order: letters, digits and the hyphen
// only, then upper case.
class GiftCardCodeFilter : public QValidator {
    Q_OBJECT
public:
    explicit GiftCardCodeFilter(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    UpperCaseTextFormatter *m_upperCase = nullptr;
};

// The amount fields: the leading match of ^\d*\.?\d{0,2}.
class TenderAmountFilter : public QValidator {
    Q_OBJECT
public:
    explicit TenderAmountFilter(QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
};

class GiftCardDialog : public QDialog {
    Q_OBJECT
public:
    GiftCardDialog(std::shared_ptr<GiftCardRepository> repository, QString currency,
                   std::optional<AppliedGiftCard> applied, double amountToCover,
                   QWidget *parent = nullptr);
    ~GiftCardDialog() override;

    GiftCardEntryController &controller() { return *m_controller; }
    QLineEdit *codeField() const { return m_code; }
    QLineEdit *amountField() const { return m_amount.amount; }
    QPushButton *validateButton() const { return m_validate; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *changeCodeButton() const { return m_changeCode; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    std::unique_ptr<GiftCardEntryController> m_controller;
    QLineEdit *m_code = nullptr;
    QToolButton *m_changeCode = nullptr;
    QPushButton *m_validate = nullptr;
    TenderAmountWidgets m_amount;
    QWidget *m_errorBox = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

class StoreCreditDialog : public QDialog {
    Q_OBJECT
public:
    StoreCreditDialog(std::shared_ptr<StoreCreditRepository> repository, QString currency,
                      CustomerModel customer, std::optional<AppliedStoreCredit> applied,
                      double amountToCover, QWidget *parent = nullptr);
    ~StoreCreditDialog() override;

    StoreCreditEntryController &controller() { return *m_controller; }
    QLineEdit *amountField() const { return m_amount.amount; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *cancelButton() const { return m_cancel; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    std::unique_ptr<StoreCreditEntryController> m_controller;
    bool m_lookupStarted = false;
    QWidget *m_loading = nullptr;
    TenderAmountWidgets m_amount;
    QWidget *m_emptyState = nullptr;
    QLabel *m_emptyMessage = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

// Answers applied with the card, removed ("Remove", only offered with an applied card) or
// cancelled ("Cancel", Escape, a tap outside).
QCoro::Task<GiftCardDialogResult> showGiftCardDialog(QWidget *parent, ProviderContainer &container,
                                                     QString currency,
                                                     std::optional<AppliedGiftCard> applied,
                                                     double amountToCover);

QCoro::Task<StoreCreditDialogResult>
showStoreCreditDialog(QWidget *parent, ProviderContainer &container, QString currency,
                      CustomerModel customer, std::optional<AppliedStoreCredit> applied,
                      double amountToCover);

} // namespace kelvra
