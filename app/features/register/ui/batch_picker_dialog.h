#pragma once
// The till's batch picker: the sellable batches of a cart line's variant at the selling
// location, and the automatic first-expiry-first choice. It changes nothing itself.

#include "features/inventory/state/inventory_batch_provider.h"
#include "features/register/ui/cart_panel.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QVBoxLayout;
class QListWidget;

namespace kelvra {

class ProviderContainer;

class BatchPickerDialog : public QDialog {
    Q_OBJECT
public:
    BatchPickerDialog(QWidget *parent, ProviderContainer &container,
                      std::optional<QString> currentBatchId, VariantBatchSummaryArgs args);

    // The row picked; none when cancelled.
    const std::optional<BatchPickerResult> &picked() const { return m_picked; }

private:
    void render();

    ProviderContainer &m_container;
    std::optional<QString> m_currentBatchId;
    VariantBatchSummaryArgs m_args;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_content = nullptr;
    std::optional<BatchPickerResult> m_picked;
    Subscription m_summary;
};

// None when cancelled or dismissed.
QCoro::Task<std::optional<BatchPickerResult>>
showBatchPickerDialog(QWidget *parent, ProviderContainer &container,
                      std::optional<QString> currentBatchId, std::optional<QString> locationId,
                      QString variantId);

} // namespace kelvra
