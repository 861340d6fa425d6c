#include "features/inventory/state/inventory_batch_provider.h"

#include "data/api/endpoints/inventory_api_provider.h"
#include "data/models/record_format_exception.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"

#include <QtCore/QStringList>

#include <cmath>

namespace kelvra {

const Family<VariantBatchSummaryArgs, FutureProvider<QList<VariantBatchSummaryRow>>>
    variantBatchSummaryProvider(
        [](Ref &ref,
           const VariantBatchSummaryArgs &args) -> QCoro::Task<QList<VariantBatchSummaryRow>> {
            auto api = ref.watch(inventoryApiProvider);
            const Json answer =
                co_await api->getVariantBatchSummary(args.variantId, args.locationId);
            const Json &batches = json::member(json::member(answer, "data"), "batches");
            QList<VariantBatchSummaryRow> rows;
            if (batches.is_null())
                co_return rows;
            if (!batches.is_array())
                throw RecordFormatException(QStringLiteral("batch summary: expected a list"));
            for (const Json &item : batches) {
                if (!item.is_object())
                    throw RecordFormatException(
                        QStringLiteral("batch summary: expected an object"));
                rows.append(VariantBatchSummaryRow::fromJson(item));
            }
            co_return rows;
        },
        ProviderOptions{QStringLiteral("variantBatchSummaryProvider"), true,
                        QStringList{QString::fromLatin1(kStoreScopedTag)}});

QString batchPickerQuantityText(double quantity)
{
    if (std::trunc(quantity) == quantity && std::fabs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'f', 2);
}

BatchPickerChoices batchPickerChoices(const QList<VariantBatchSummaryRow> &rows,
                                      const std::optional<QString> &currentBatchId,
                                      const QDateTime &now)
{
    BatchPickerChoices choices;
    for (const VariantBatchSummaryRow &row : rows) {
        if (!row.isSellable())
            continue;
        QStringList parts;
        if (row.batchNumber() && row.lotNumber())
            parts << QStringLiteral("Lot ") + *row.lotNumber();
        if (row.expirationDate())
            parts << QStringLiteral("Exp ") + formatBatchDate(*row.expirationDate());
        parts << QStringLiteral("Qty ") + batchPickerQuantityText(row.availableQuantity());
        choices.batches.append(BatchPickerRow{
            row.batchId(), row.label(), parts.join(QStringLiteral("  \u00b7  ")),
            row.expiresSoon(now), currentBatchId && *currentBatchId == row.batchId()});
    }
    choices.offersAuto = !choices.batches.isEmpty() || currentBatchId.has_value();
    choices.autoSelected = !currentBatchId.has_value();
    return choices;
}

} // namespace kelvra
