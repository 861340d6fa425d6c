#pragma once
// A variant's stock batches at a location as the till's batch picker offers them.

#include "data/models/inventory_batch_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct VariantBatchSummaryArgs {
    QString variantId;
    std::optional<QString> locationId;

    bool operator==(const VariantBatchSummaryArgs &) const = default;
};

inline std::size_t qHash(const VariantBatchSummaryArgs &args, std::size_t seed = 0)
{
    return qHashMulti(seed, args.variantId, args.locationId.value_or(QString()),
                      args.locationId.has_value());
}

// "data", then "batches" (missing: empty); every item must be an object. Read afresh by each
// opening unless another screen keeps the same key.
extern const Family<VariantBatchSummaryArgs, FutureProvider<QList<VariantBatchSummaryRow>>>
    variantBatchSummaryProvider;

struct BatchPickerRow {
    QString batchId;
    QString label;
    QString subtitle; // "Lot …  ·  Exp …  ·  Qty …"
    bool expiringSoon = false;
    bool selected = false;

    bool operator==(const BatchPickerRow &) const = default;
};

struct BatchPickerChoices {
    // The automatic row: offered beside sellable batches, and whenever the line names a batch,
    // so the cashier can always go back to it.
    bool offersAuto = false;
    bool autoSelected = false;
    QList<BatchPickerRow> batches; // the sellable ones, in the answer's order

    bool operator==(const BatchPickerChoices &) const = default;
};

BatchPickerChoices batchPickerChoices(const QList<VariantBatchSummaryRow> &rows,
                                      const std::optional<QString> &currentBatchId,
                                      const QDateTime &now);

// No decimals for a whole quantity, two otherwise.
QString batchPickerQuantityText(double quantity);

} // namespace kelvra
