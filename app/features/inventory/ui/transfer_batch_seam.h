#pragma once
// Where a transfer line of a batch-tracked store gets its batch. The new-transfer screen calls
// the picker it was given for the picked variant at the origin; the workspace hands it
// pickTransferLineBatch, the inventory batch picker (tests hand their own).

#include "features/inventory/state/variant_picker_controller.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

// The batch chosen for a line; no id when the line takes no batch.
struct TransferBatchChoice {
    std::optional<QString> batchId;
};

// None: the user dismissed the picker, and no line is added.
using TransferBatchPicker = std::function<QCoro::Task<std::optional<TransferBatchChoice>>(
    QWidget *parent, ProviderContainer &container, const PickedVariant &variant,
    const QString &locationId)>;

// The batch picker over the variant's batches at the origin.
QCoro::Task<std::optional<TransferBatchChoice>> pickTransferLineBatch(QWidget *parent,
                                                                      ProviderContainer &container,
                                                                      const PickedVariant &variant,
                                                                      const QString &locationId);

} // namespace kelvra
