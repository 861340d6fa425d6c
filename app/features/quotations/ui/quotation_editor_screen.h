#pragma once
// Creates a quotation ("/quotations/new") or edits one ("/quotations/:id/edit"): the customer,
// the dates, the lines (typed, or picked from the catalogue), a discount on the whole
// quotation, a note and terms. "Save draft" stores it; "Save & send" stores it and asks the
// server to send it. The rules, the body and the save are QuotationEditorForm's; the screen
// shows the checks' messages under their fields and, after a save, the closing message and
// the quotation's detail page.

#include "features/quotations/state/quotation_editor_form.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class Router;

// A labelled date that opens the date picker when pressed.
class QuotationDateField : public QWidget {
    Q_OBJECT
public:
    QuotationDateField(const QString &label, QWidget *parent = nullptr);

    void setDate(const std::optional<QDate> &date);
    const std::optional<QDate> &date() const { return m_date; }
    QLabel *labelWidget() const { return m_label; }
    QLineEdit *display() const { return m_display; }

Q_SIGNALS:
    void pickRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QDate> m_date;
    QLabel *m_label = nullptr;
    QLineEdit *m_display = nullptr;
};

// One line's card: item, pick and remove; SKU, Qty, Price, Disc; a line note. Every edit
// goes into the line's draft in the form.
class QuotationLineEditor : public QFrame {
    Q_OBJECT
public:
    QuotationLineEditor(QuotationEditorForm &form, std::uint64_t key, QWidget *parent = nullptr);

    std::uint64_t key() const { return m_key; }
    // The texts again from the draft (after a pick).
    void load();
    void setRemovable(bool removable);
    void showErrors(const QuotationEditorErrors &errors);

    QLineEdit *itemField() const { return m_item; }
    QLabel *itemError() const { return m_itemError; }
    QToolButton *pickButton() const { return m_pick; }
    QToolButton *removeButton() const { return m_remove; }
    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *qtyField() const { return m_qty; }
    QLabel *qtyError() const { return m_qtyError; }
    QLineEdit *priceField() const { return m_price; }
    QLabel *priceError() const { return m_priceError; }
    QLineEdit *discField() const { return m_disc; }
    QLabel *discError() const { return m_discError; }
    QLineEdit *noteField() const { return m_note; }

Q_SIGNALS:
    void pickRequested(std::uint64_t key);
    void removeRequested(std::uint64_t key);

private:
    QuotationLineDraft *draft() const;

    QuotationEditorForm &m_form;
    std::uint64_t m_key;
    QLineEdit *m_item = nullptr;
    QLabel *m_itemError = nullptr;
    QToolButton *m_pick = nullptr;
    QToolButton *m_remove = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_qty = nullptr;
    QLabel *m_qtyError = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_priceError = nullptr;
    QLineEdit *m_disc = nullptr;
    QLabel *m_discError = nullptr;
    QLineEdit *m_note = nullptr;
};

class QuotationEditorScreen : public QWidget {
    Q_OBJECT
public:
    // No id: a new quotation.
    QuotationEditorScreen(ProviderContainer &container, Router &router,
                          std::optional<QString> id = std::nullopt, QWidget *parent = nullptr);
    ~QuotationEditorScreen() override;

    const QuotationEditorForm &form() const { return m_form; }
    // The form is shown (at once for a new quotation, after the load for an edit).
    bool isReady() const { return m_ready; }
    bool isSaving() const { return m_form.isSaving(); }
    const TaskScope &tasks() const { return m_tasks; }

    QLabel *titleLabel() const { return m_title; }
    QPushButton *saveDraftButton() const { return m_saveDraft; }
    QPushButton *saveSendButton() const { return m_saveSend; }
    QLabel *loadErrorLabel() const { return m_loadError; }
    QWidget *loadingView() const { return m_loadingView; }
    QLineEdit *customerNameField() const { return m_name; }
    QLabel *customerNameError() const { return m_nameError; }
    QLineEdit *customerEmailField() const { return m_email; }
    QLineEdit *customerPhoneField() const { return m_phone; }
    QuotationDateField *issueDateField() const { return m_issue; }
    QuotationDateField *validUntilField() const { return m_validUntil; }
    QPushButton *addLineButton() const { return m_addLine; }
    const QList<QuotationLineEditor *> &lineEditors() const { return m_lineEditors; }
    QComboBox *discountTypeBox() const { return m_discountType; }
    QLineEdit *discountValueField() const { return m_discountValue; }
    QLabel *discountValueError() const { return m_discountValueError; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPlainTextEdit *termsField() const { return m_terms; }
    QLabel *hintLabel() const { return m_hint; }
    ProgressRing *savingRing() const { return m_savingRing; }

    // What the two title-bar buttons run.
    QCoro::Task<> save(bool send);
    // What a line's "Pick product" runs.
    QCoro::Task<> pickProduct(std::uint64_t key);
    QCoro::Task<> pickDate(QuotationDateField *field);
    void addBlankLine();

private:
    void watchQuotation();
    void showLoadState();
    void buildForm();
    void addLineEditor(std::uint64_t key);
    void removeLine(std::uint64_t key);
    void syncRemovable();
    void syncSaving();
    bool showErrors();

    ProviderContainer &m_container;
    Router &m_router;
    QuotationEditorForm m_form;
    bool m_ready = false;
    bool m_hydrateScheduled = false;

    QVBoxLayout *m_root = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_saveDraft = nullptr;
    QPushButton *m_saveSend = nullptr;
    QLabel *m_loadError = nullptr;
    QWidget *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_name = nullptr;
    QLabel *m_nameError = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_phone = nullptr;
    QuotationDateField *m_issue = nullptr;
    QuotationDateField *m_validUntil = nullptr;
    QPushButton *m_addLine = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QList<QuotationLineEditor *> m_lineEditors;
    QComboBox *m_discountType = nullptr;
    QLineEdit *m_discountValue = nullptr;
    QLabel *m_discountValueError = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPlainTextEdit *m_terms = nullptr;
    QLabel *m_hint = nullptr;
    ProgressRing *m_savingRing = nullptr;

    Subscription m_detail;
    TaskScope m_tasks;
};

} // namespace kelvra
