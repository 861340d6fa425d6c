#include "features/inventory/state/inventory_batch_views_model.h"

#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QSet>

#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kBatchViewsDot = u" · "_s;

// A typed stock quantity is kept to the millionth, signed for an adjustment.
constexpr int kTypedStockDecimals = 6;

bool batchViewHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

std::optional<InventoryBatchSelection> batchSelectionOf(const VariantBatchSummaryRow &row)
{
    if (!row.totalAvailableText() || !row.totalCommittedText())
        return std::nullopt;
    const std::optional<double> available = recordStockQuantity(*row.totalAvailableText());
    const std::optional<double> committed = recordStockQuantity(*row.totalCommittedText());
    if (!available || !committed)
        return std::nullopt;
    return InventoryBatchSelection{row.batchId(), row.batchNumber().value_or(QString()), *available,
                                   *committed};
}

QString batchPickerSubtitle(const VariantBatchSummaryRow &row)
{
    return u"Available "_s + row.totalAvailableText().value_or(QString()) + u" · Committed "_s +
           row.totalCommittedText().value_or(QString());
}

std::optional<double> typedStockQuantity(const QString &text)
{
    const std::optional<qint64> scaled =
        readTypedDecimal(text, {.decimals = kTypedStockDecimals, .allowNegative = true}).scaled;
    if (!scaled)
        return std::nullopt;
    return typedDecimalToReal(*scaled, kTypedStockDecimals);
}

std::optional<double> recordStockQuantity(const QString &text)
{
    return parseDecimal(text.trimmed(), ParseOptions{.maxDecimals = -1, .allowNegative = true});
}

QString bumpedStockQuantityText(const QString &text, int step)
{
    return stockQuantityText(typedStockQuantity(text).value_or(0) + step);
}

QString stockQuantityText(double quantity)
{
    if (std::isfinite(quantity) && std::round(quantity) == quantity && std::fabs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'g', 15);
}

double adjustSheetBase(const AdjustSheetInputs &inputs)
{
    return inputs.batch ? inputs.batch->totalAvailable : inputs.levelAvailable;
}

double adjustSheetPreview(const AdjustSheetInputs &inputs)
{
    const double base = adjustSheetBase(inputs);
    const std::optional<double> number = typedStockQuantity(inputs.text);
    if (!number)
        return base;
    return inputs.mode == InventoryMutationMode::set ? *number : base + *number;
}

bool adjustSheetCanSubmit(const AdjustSheetInputs &inputs)
{
    if (inputs.submitting || !inputs.settingsLoaded)
        return false;
    if (inputs.batchTracking && !inputs.batch)
        return false;
    const std::optional<double> number = typedStockQuantity(inputs.text);
    if (!number || !std::isfinite(*number))
        return false;
    if (inputs.mode == InventoryMutationMode::set ? *number < 0 : *number == 0)
        return false;
    if (adjustSheetPreview(inputs) < 0)
        return false;
    return inputs.hasLocation && inputs.canWrite;
}

double adjustSheetExpectedOnHand(const AdjustSheetInputs &inputs)
{
    return inputs.batch ? inputs.batch->onHand() : inputs.levelOnHand;
}

QString adjustSheetDoneText(const QString &productTitle, double oldQuantity, double newQuantity)
{
    return u"Updated "_s + productTitle + u": "_s + stockQuantityText(oldQuantity) + u" → "_s +
           stockQuantityText(newQuantity);
}

QString adjustSheetInfoLine(const InventoryLevel &level)
{
    QStringList parts;
    if (batchViewHasText(level.sku()))
        parts << u"SKU "_s + *level.sku();
    parts << level.variantTitle();
    parts << u"Available "_s + level.available().toString() + u" · On hand "_s +
                 level.onHand().toString();
    parts << level.locationName().value_or(QString());
    return parts.join(kBatchViewsDot);
}

QString openingBatchPromptSentence(const UnbatchedStock &stock)
{
    const double available = stock.available().toDouble();
    const double committed = stock.committed().toDouble();
    if (available < 0) {
        QString text = u"Stock recorded before batch tracking is oversold here: "_s +
                       stockQuantityText(available) + u" available"_s;
        if (committed > 0)
            text += u", "_s + stockQuantityText(committed) + u" reserved"_s;
        return text + u". An opening batch keeps these figures; count it to correct the stock."_s;
    }
    QString text = stockQuantityText(stock.onHand().toDouble()) + u" on hand here"_s;
    if (committed > 0)
        text += u" ("_s + stockQuantityText(committed) + u" reserved)"_s;
    return text + u" isn't in a batch yet because it was recorded before batch tracking."_s;
}

QString unbatchedBannerTitle(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" item"_s : u" items"_s) +
           u" with stock not in any batch"_s;
}

QString openingBatchItemTitle(const UnbatchedStock &stock)
{
    QStringList parts;
    if (stock.productTitle())
        parts << *stock.productTitle();
    if (stock.variantTitle())
        parts << *stock.variantTitle();
    return parts.join(kBatchViewsDot);
}

QString openingBatchItemSubtitle(const UnbatchedStock &stock)
{
    QStringList parts;
    if (stock.sku())
        parts << *stock.sku();
    if (stock.locationName())
        parts << *stock.locationName();
    parts << stockQuantityText(stock.available().toDouble()) + u" available"_s;
    if (stock.committed().toDouble() > 0)
        parts << stockQuantityText(stock.committed().toDouble()) + u" reserved"_s;
    return parts.join(kBatchViewsDot);
}

QString openingBatchesButtonText(qsizetype selected)
{
    return u"Create "_s + QString::number(selected) +
           (selected == 1 ? u" opening batch"_s : u" opening batches"_s);
}

QList<std::pair<QString, QStringList>> openingBatchGroups(const QList<UnbatchedStock> &items)
{
    QList<std::pair<QString, QStringList>> groups;
    for (const UnbatchedStock &item : items) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &entry) {
            return entry.first == item.locationId();
        });
        if (group == groups.end())
            groups.append({item.locationId(), QStringList{item.variantId()}});
        else
            group->second.append(item.variantId());
    }
    return groups;
}

QString openingBatchesDoneText(int opened, const QStringList &skipped)
{
    QString text = QString::number(opened) +
                   (opened == 1 ? u" opening batch"_s : u" opening batches"_s) +
                   u" created. On-hand stock is unchanged."_s;
    if (!skipped.isEmpty())
        text += u" "_s + QString::number(skipped.size()) + u" skipped: "_s + skipped.first();
    return text;
}

QString batchStatusLabel(std::optional<BatchStatus> status)
{
    if (!status)
        return u"—"_s;
    switch (*status) {
    case BatchStatus::active:
        return u"Active"_s;
    case BatchStatus::quarantine:
        return u"Quarantine"_s;
    case BatchStatus::expired:
        return u"Expired"_s;
    case BatchStatus::recalled:
        return u"Recalled"_s;
    case BatchStatus::consumed:
        return u"Consumed"_s;
    }
    return u"—"_s;
}

QString batchRowTitle(const InventoryBatch &batch)
{
    const QString number = batch.batchNumber().value_or(batch.id().left(8));
    QString product = batch.variantId();
    if (batch.productTitle())
        product = *batch.productTitle();
    else if (batch.variantTitle())
        product = *batch.variantTitle();
    return number + kBatchViewsDot + product;
}

QString batchRowSubtitle(const InventoryBatch &batch)
{
    QStringList parts;
    if (batch.expirationDate())
        parts << u"Exp "_s + *batch.expirationDate();
    if (batch.daysUntilExpiration())
        parts << QString::number(*batch.daysUntilExpiration()) + u"d left"_s;
    parts << u"Avail "_s + batch.totalAvailable().toString();
    return parts.join(kBatchViewsDot);
}

QString variantBatchTitle(const VariantBatchSummaryRow &row)
{
    if (row.batchNumber())
        return *row.batchNumber();
    if (row.lotNumber())
        return *row.lotNumber();
    if (!row.batchId().isEmpty())
        return row.batchId();
    return u"—"_s;
}

QString variantBatchSubtitle(const VariantBatchSummaryRow &row)
{
    QStringList parts;
    if (row.expirationDate())
        parts << u"Exp "_s + *row.expirationDate();
    if (row.daysUntilExpiration())
        parts << QString::number(*row.daysUntilExpiration()) + u"d"_s;
    if (row.status())
        parts << *row.status();
    return parts.join(kBatchViewsDot);
}

QString batchUnitCostText(const Money &cost)
{
    QString text = QString::number(centsToDouble(cost.cents()), 'f', 6);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

BatchActionOffers batchActionOffers(const InventoryBatch &batch, bool writable)
{
    const std::optional<BatchStatus> status = batch.status();
    const auto is = [&](BatchStatus wanted) { return status == wanted; };
    BatchActionOffers offers;
    offers.quarantine = writable && is(BatchStatus::active);
    offers.release = writable && is(BatchStatus::quarantine);
    offers.expire = writable && !is(BatchStatus::expired) && !is(BatchStatus::consumed);
    offers.recall = writable && !is(BatchStatus::recalled) && !is(BatchStatus::consumed);
    offers.affectedCustomers = is(BatchStatus::recalled);
    offers.transfer = writable && batch.totalAvailable().toDouble() > 0;
    return offers;
}

double batchAvailableAt(const InventoryBatch &batch, const QString &locationId)
{
    for (const BatchLevel &level : batch.levels()) {
        if (level.locationId() == locationId)
            return level.available().toDouble();
    }
    return 0;
}

QStringList batchSourceLocations(const InventoryBatch &batch, const QStringList &locationIds)
{
    QStringList sources;
    for (const QString &id : locationIds) {
        const bool holds =
            std::any_of(batch.levels().begin(), batch.levels().end(), [&](const BatchLevel &level) {
                return level.locationId() == id && level.available().toDouble() > 0;
            });
        if (holds)
            sources << id;
    }
    return sources;
}

QString batchHistoryTitle(const BatchHistoryEntry &entry)
{
    QString title = entry.adjustmentType().value_or(u"—"_s);
    if (batchViewHasText(entry.reason()))
        title += kBatchViewsDot + *entry.reason();
    return title;
}

QString batchHistorySubtitle(const BatchHistoryEntry &entry)
{
    QStringList parts;
    for (const std::optional<QString> &part :
         {entry.locationName(), entry.userName(), entry.createdAt()}) {
        if (part)
            parts << *part;
    }
    return parts.join(kBatchViewsDot);
}

QString batchHistoryQuantityText(const BatchHistoryEntry &entry)
{
    const QString figure = entry.quantityAdjusted().toString();
    return entry.quantityAdjusted().toDouble() >= 0 ? u"+"_s + figure : figure;
}

QString affectedOrdersEmails(const QList<AffectedOrder> &orders)
{
    QStringList emails;
    QSet<QString> seen;
    for (const AffectedOrder &order : orders) {
        if (!order.customer() || !batchViewHasText(order.customer()->email()))
            continue;
        const QString &email = *order.customer()->email();
        if (seen.contains(email))
            continue;
        seen.insert(email);
        emails << email;
    }
    return emails.join(u", "_s);
}

QString affectedOrdersCountLine(const QList<AffectedOrder> &orders)
{
    const auto contactable = std::count_if(orders.begin(), orders.end(), [](const auto &order) {
        return order.customer() && order.customer()->email().has_value();
    });
    return QString::number(orders.size()) + u" orders · "_s + QString::number(contactable) +
           u" contactable"_s;
}

QString affectedOrderTitle(const AffectedOrder &order)
{
    return order.orderNumber().value_or(order.id());
}

QString affectedOrderSubtitle(const AffectedOrder &order)
{
    QStringList parts;
    if (const auto &customer = order.customer()) {
        if (batchViewHasText(customer->name()))
            parts << *customer->name();
        if (customer->email())
            parts << *customer->email();
        if (customer->phone())
            parts << *customer->phone();
    }
    return parts.join(kBatchViewsDot);
}

QString expiryDateText(const QString &text)
{
    const qsizetype at = text.indexOf(u'T');
    return at > 0 ? text.left(at) : text;
}

ExpiryBadge expiryBadgeOf(const InventoryBatch &batch)
{
    const std::optional<std::int64_t> days = batch.daysUntilExpiration();
    if (batch.isExpired() || (days && *days < 0)) {
        if (!days)
            return {u"Expired"_s, ExpiryBadgeTone::error};
        return {u"Expired "_s + QString::number(*days < 0 ? -*days : *days) + u"d ago"_s,
                ExpiryBadgeTone::error};
    }
    if (!days)
        return {u"—"_s, ExpiryBadgeTone::neutral};
    const QString text = *days == 0 ? u"Today"_s : u"In "_s + QString::number(*days) + u"d"_s;
    if (*days <= 7)
        return {text, ExpiryBadgeTone::error};
    if (*days <= 14)
        return {text, ExpiryBadgeTone::warning};
    return {text, ExpiryBadgeTone::secondary};
}

QString expiringBatchLabel(const InventoryBatch &batch)
{
    return batch.batchNumber().value_or(batch.lotNumber().value_or(batch.id()));
}

QString expiringBatchTitle(const InventoryBatch &batch)
{
    return batch.productTitle().value_or(batch.variantTitle().value_or(expiringBatchLabel(batch)));
}

QString expiringBatchSubtitle(const InventoryBatch &batch)
{
    QStringList parts{u"Batch "_s + expiringBatchLabel(batch)};
    if (batch.expirationDate())
        parts << u"Expires "_s + expiryDateText(*batch.expirationDate());
    parts << u"Available "_s + batch.totalAvailable().toString();
    if (batch.variantSku())
        parts << *batch.variantSku();
    return parts.join(kBatchViewsDot);
}

} // namespace kelvra
