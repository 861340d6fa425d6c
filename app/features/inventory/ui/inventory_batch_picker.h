#pragma once
// The one dialog through which a stock movement names its batch: the variant's active batches
// at a location, and over them a prompt that moves stock recorded before batch tracking into
// an opening batch, which can then be picked at once. Every opening reads both lists afresh.

#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

// Shown only while the variant has stock in no batch there, or a message to show.
class OpeningBatchPrompt : public QFrame {
    Q_OBJECT
public:
    OpeningBatchPrompt(ProviderContainer &container, UnbatchedStockArgs key,
                       QWidget *parent = nullptr);

    QLabel *sentenceLabel() const { return m_sentence; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *openButton() const { return m_open; }
    bool isBusy() const { return m_busy; }
    // Opens the batch; a second press while one runs does nothing.
    void open();

private:
    void draw();
    QCoro::Task<> runOpen();

    ProviderContainer &m_container;
    UnbatchedStockArgs m_key;
    bool m_busy = false;
    QString m_shownMessage;
    // Sent again after an uncertain outcome; a definite answer ends it.
    QString m_requestId;
    QList<UnbatchedStock> m_lastList;
    QLabel *m_sentence = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_open = nullptr;
    Subscription m_watch;
    TaskScope m_tasks;
};

class InventoryBatchPickerDialog : public QDialog {
    Q_OBJECT
public:
    InventoryBatchPickerDialog(ProviderContainer &container, QString variantId, QString locationId,
                               QWidget *parent = nullptr);

    OpeningBatchPrompt *prompt() const { return m_prompt; }
    const QList<QWidget *> &rows() const { return m_rows; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isLoadingShown() const;
    // The picked batch once a row was tapped.
    const std::optional<InventoryBatchSelection> &selection() const { return m_selection; }
    // As a tap on the row at `index`.
    void pick(int index);

private:
    void draw();

    ProviderContainer &m_container;
    VariantBatchSummaryArgs m_key;
    QList<VariantBatchSummaryRow> m_shownRows;
    std::optional<InventoryBatchSelection> m_selection;
    OpeningBatchPrompt *m_prompt = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QWidget *> m_rows;
    Subscription m_watch;
};

// The batch of `variantId` at `locationId` the user picks; none when the dialog is cancelled or
// dismissed. Both lists are read afresh through `container`.
QCoro::Task<std::optional<InventoryBatchSelection>> pickInventoryBatch(QWidget *context,
                                                                       ProviderContainer &container,
                                                                       QString variantId,
                                                                       QString locationId);

} // namespace kelvra
