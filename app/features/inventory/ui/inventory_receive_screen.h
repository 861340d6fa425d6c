#pragma once
// Receiving goods at the working location: a "New receipt" tab with the form that drafts the
// lines and confirms them in one call, and a "History" tab with the received lines. The draft
// lives only in the form, which is made afresh for each working location.

#include "data/api/uncertain_outcome.h"
#include "data/models/inventory_receipt_model.h"
#include "features/inventory/state/receive_stock_form_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class KeyedHost;
class ProviderContainer;
class ReceiptsHistoryList;
class Router;

// Creates one draft line for a picked variant, or edits a drafted one.
class AddLineDialog : public QDialog {
    Q_OBJECT
public:
    AddLineDialog(ProviderContainer &container, std::optional<PickedVariant> picked,
                  std::optional<receive_form::DraftLine> editing, QWidget *parent = nullptr);
    ~AddLineDialog() override;

    // After "Add" or "Save": the line; none when cancelled.
    const std::optional<receive_form::DraftLine> &line() const { return m_line; }

    QLineEdit *quantityField() const { return m_quantity; }
    QLabel *quantityHint() const { return m_quantityHint; }
    QLineEdit *unitCostField() const { return m_unitCost; }
    QLabel *costingLabel() const { return m_costing; }
    QLabel *costingFailureLabel() const { return m_costingFailure; }
    QToolButton *costingRetryButton() const { return m_retry; }
    QLineEdit *batchField() const { return m_batch; }
    QLineEdit *lotField() const { return m_lot; }
    QLineEdit *expirationField() const { return m_expiration; }
    QPushButton *confirmButton() const { return m_confirm; }
    // The cost area's page: 0 loading, 1 failed, 2 the input.
    int costAreaPage() const;

    // "Add" / "Save".
    void confirm();
    QCoro::Task<> pickExpiration();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawSettings();

    ProviderContainer &m_container;
    std::optional<PickedVariant> m_picked;
    std::optional<receive_form::DraftLine> m_editing;
    std::optional<receive_form::DraftLine> m_line;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_quantityHint = nullptr;
    QStackedWidget *m_costArea = nullptr;
    QLineEdit *m_unitCost = nullptr;
    QLabel *m_costing = nullptr;
    QLabel *m_costingFailure = nullptr;
    QToolButton *m_retry = nullptr;
    QLineEdit *m_batch = nullptr;
    QLineEdit *m_lot = nullptr;
    QLineEdit *m_expiration = nullptr;
    QPushButton *m_confirm = nullptr;
    Subscription m_settingsWatch;
    TaskScope m_tasks;
};

class ReceiveStockForm : public QWidget {
    Q_OBJECT
public:
    ReceiveStockForm(ProviderContainer &container, Router *router, QString locationId,
                     QWidget *parent = nullptr);
    ~ReceiveStockForm() override;

    const QString &locationId() const { return m_locationId; }
    const QList<receive_form::DraftLine> &lines() const { return m_lines; }
    // Whether the last confirm's outcome is unknown: the draft is held as sent until it is
    // confirmed again.
    bool awaitsRetry() const { return m_unsettled.has_value(); }

    QLineEdit *supplierField() const { return m_supplier; }
    QLineEdit *purchaseOrderField() const { return m_purchaseOrder; }
    QPushButton *receivedDateButton() const { return m_dateButton; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QLabel *linesHeading() const { return m_heading; }
    QPushButton *addLineButton() const { return m_addLine; }
    const QList<QWidget *> &lineCards() const { return m_cards; }
    QLabel *countLabel() const { return m_count; }
    QLabel *valueLabel() const { return m_value; }
    QPushButton *confirmButton() const { return m_confirm; }

    // "Add line": the variant picker, then the line dialog.
    QCoro::Task<> addLine();
    // The line dialog for a variant already picked.
    QCoro::Task<> addPickedLine(PickedVariant picked);
    QCoro::Task<> editLine(qsizetype index);
    void deleteLine(qsizetype index);
    QCoro::Task<> pickReceivedDate();
    QCoro::Task<> confirmReceipt();

private:
    QCoro::Task<std::optional<receive_form::DraftLine>>
    askLine(std::optional<PickedVariant> picked, std::optional<receive_form::DraftLine> editing);
    void drawLines();
    void drawDate();
    void sync();
    bool isBusy() const;
    QString currency() const;
    void clearDraft();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_locationId;
    QList<receive_form::DraftLine> m_lines;
    std::optional<QDate> m_date;
    RetryKey<ReceiveStockRequest> m_key;
    std::optional<ReceiveStockRequest> m_unsettled;

    QLineEdit *m_supplier = nullptr;
    QLineEdit *m_purchaseOrder = nullptr;
    QPushButton *m_dateButton = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLabel *m_heading = nullptr;
    QPushButton *m_addLine = nullptr;
    QVBoxLayout *m_linesColumn = nullptr;
    QList<QWidget *> m_cards;
    QLabel *m_count = nullptr;
    QLabel *m_value = nullptr;
    QPushButton *m_confirm = nullptr;
    QWidget *m_confirmRing = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

class InventoryReceiveScreen : public QWidget {
    Q_OBJECT
public:
    InventoryReceiveScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
    ~InventoryReceiveScreen() override;

    QTabBar *tabs() const { return m_tabs; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The New receipt tab's message when it shows no form.
    QLabel *messageLabel() const { return m_message; }
    // The form on show, or null.
    ReceiveStockForm *form() const;
    ReceiptsHistoryList *history() const { return m_history; }

private:
    void drawReceiveTab();
    void drawHistory();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QTabBar *m_tabs = nullptr;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_receivePage = nullptr;
    QLabel *m_message = nullptr;
    KeyedHost *m_formHost = nullptr;
    QVBoxLayout *m_historyColumn = nullptr;
    ReceiptsHistoryList *m_history = nullptr;
    std::vector<Subscription> m_watches;
};

} // namespace kelvra
