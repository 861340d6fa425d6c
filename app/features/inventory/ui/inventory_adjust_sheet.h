#pragma once
// The stock adjustment sheet of a level of the working location: adjust by a signed amount or
// set the quantity, with a reason and a batch (required when the store tracks batches), and
// the on hand the user saw. One write at a time; a failure keeps every input, and sending the
// same change again goes under the same request id.

#include "data/api/uncertain_outcome.h"
#include "data/models/inventory_level_model.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class InventoryAdjustSheet : public BottomSheet {
    Q_OBJECT
public:
    InventoryAdjustSheet(ProviderContainer &container, InventoryLevel level,
                         QWidget *parent = nullptr);

    QPushButton *settingsRetryButton() const { return m_settingsRetry; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *infoLabel() const { return m_info; }
    QPushButton *batchButton() const { return m_batchButton; }
    QPushButton *adjustSegment() const { return m_adjustMode; }
    QPushButton *setSegment() const { return m_setMode; }
    QPushButton *minusButton() const { return m_minus; }
    QPushButton *plusButton() const { return m_plus; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLabel *quantityLabel() const { return m_quantityLabel; }
    QComboBox *reasonField() const { return m_reason; }
    QLabel *previewLabel() const { return m_preview; }
    QPushButton *submitButton() const { return m_submit; }
    bool isSubmitting() const { return m_submitting; }
    const std::optional<InventoryBatchSelection> &chosenBatch() const { return m_batch; }
    InventoryMutationMode mode() const { return m_mode; }

    void setMode(InventoryMutationMode mode);
    void setBatch(InventoryBatchSelection batch);
    void bump(int step);
    void submit();
    void chooseBatch();

private:
    AdjustSheetInputs inputs() const;
    void redraw();
    QCoro::Task<> runSubmit();
    QCoro::Task<> runChooseBatch();

    ProviderContainer &m_container;
    InventoryLevel m_level;
    InventoryMutationMode m_mode = InventoryMutationMode::adjust;
    std::optional<InventoryBatchSelection> m_batch;
    bool m_submitting = false;
    RetryKey<std::pair<InventoryMutationMode, InventoryQuantityChange>> m_retryKey;

    QPushButton *m_settingsRetry = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_info = nullptr;
    QPushButton *m_batchButton = nullptr;
    QPushButton *m_adjustMode = nullptr;
    QPushButton *m_setMode = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_quantityLabel = nullptr;
    QComboBox *m_reason = nullptr;
    QLabel *m_base = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_submit = nullptr;
    Subscription m_settingsWatch;
    Subscription m_locationWatch;
    Subscription m_rightsWatch;
    Subscription m_controllerWatch;
    TaskScope m_tasks;
};

// Opens the sheet for `level` over `context`'s window; it deletes itself once closed.
InventoryAdjustSheet *showAdjustSheet(QWidget *context, ProviderContainer &container,
                                      const InventoryLevel &level);

} // namespace kelvra
