#include "features/inventory/state/inventory_overview_model.h"

#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QSet>

using namespace Qt::StringLiterals;

namespace kelvra {

std::int64_t activeSkuCount(const QList<InventoryLevel> &levels)
{
    QSet<QString> variants;
    variants.reserve(levels.size());
    for (const InventoryLevel &level : levels)
        variants.insert(level.variantId());
    return variants.size();
}

std::int64_t outOfStockLevelCount(const QList<InventoryLevel> &levels)
{
    std::int64_t count = 0;
    for (const InventoryLevel &level : levels) {
        if (isOutOfStock(level))
            ++count;
    }
    return count;
}

QList<InventoryQuickAction> inventoryQuickActions(const InventoryQuickActionRights &rights)
{
    QList<InventoryQuickAction> actions;
    if (rights.canWrite && rights.hasWorkingLocation)
        actions << InventoryQuickAction::receiveStock << InventoryQuickAction::startCount;
    if (rights.canWrite)
        actions << InventoryQuickAction::newTransfer;
    actions << InventoryQuickAction::viewBatches;
    if (rights.canCorrectCosts)
        actions << InventoryQuickAction::costCorrections;
    if (rights.canCreateProducts)
        actions << InventoryQuickAction::newProduct;
    return actions;
}

QString inventoryQuickActionLabel(InventoryQuickAction action)
{
    switch (action) {
    case InventoryQuickAction::receiveStock:
        return u"Receive stock"_s;
    case InventoryQuickAction::startCount:
        return u"Start count"_s;
    case InventoryQuickAction::newTransfer:
        return u"New transfer"_s;
    case InventoryQuickAction::viewBatches:
        return u"View batches"_s;
    case InventoryQuickAction::costCorrections:
        return u"Cost corrections"_s;
    case InventoryQuickAction::newProduct:
        return u"New product"_s;
    }
    return {};
}

QString adjustmentRowTitle(const InventoryAdjustment &adjustment)
{
    const QString product =
        adjustment.productTitle() ? *adjustment.productTitle() : adjustment.variantId();
    return product + u" · "_s + adjustment.reasonLabel();
}

QString adjustmentMovementText(const InventoryAdjustment &adjustment)
{
    const double change = adjustment.quantityAdjusted();
    return inventoryFigureText(adjustment.quantityBefore()) + u" → "_s +
           inventoryFigureText(adjustment.quantityAfter()) + u" ("_s +
           (change >= 0 ? u"+"_s : QString()) + inventoryFigureText(change) + u")"_s;
}

QString adjustmentActivitySubtitle(const InventoryAdjustment &adjustment)
{
    QString text = adjustmentMovementText(adjustment);
    if (adjustment.notes() && !adjustment.notes()->isEmpty())
        text += u" · "_s + *adjustment.notes();
    return text;
}

QString adjustmentActivityDate(const InventoryAdjustment &adjustment)
{
    if (!adjustment.createdAt())
        return {};
    const QString &at = *adjustment.createdAt();
    const qsizetype t = at.indexOf(u'T');
    return t < 0 ? at : at.left(t);
}

QString adjustmentUserName(const InventoryAdjustment &adjustment)
{
    if (!adjustment.user())
        return {};
    const Json &name = json::member(*adjustment.user(), "name");
    return name.is_string() ? json::toQString(name) : QString();
}

QString adjustmentHistorySubtitle(const InventoryAdjustment &adjustment)
{
    const QString location = adjustment.location() && adjustment.location()->name()
                                 ? *adjustment.location()->name()
                                 : QString();
    return location + u" · "_s + adjustmentMovementText(adjustment) + u'\n' +
           adjustmentUserName(adjustment) + u" · "_s + adjustment.notes().value_or(QString());
}

QString adjustmentDetailTitle(const InventoryAdjustment &adjustment)
{
    return adjustment.productTitle() ? *adjustment.productTitle() : u"Inventory adjustment"_s;
}

QStringList adjustmentDetailLines(const InventoryAdjustment &adjustment)
{
    const auto orDash = [](const std::optional<QString> &text) { return text ? *text : u"-"_s; };
    const QString user = adjustmentUserName(adjustment);
    const std::optional<QString> location =
        adjustment.location() ? adjustment.location()->name() : std::nullopt;
    return {
        u"Location: "_s + orDash(location),
        u"SKU: "_s + orDash(adjustment.variantSku()),
        u"Before: "_s + inventoryFigureText(adjustment.quantityBefore()),
        u"After: "_s + inventoryFigureText(adjustment.quantityAfter()),
        u"Reason: "_s +
            (adjustment.reason() ? adjustmentReasonLabel(*adjustment.reason()) : u"-"_s),
        u"Notes: "_s + orDash(adjustment.notes()),
        u"By: "_s + (adjustment.user() && !user.isEmpty() ? user : u"-"_s),
        u"Reference: "_s + orDash(adjustment.referenceType()) + u' ' +
            adjustment.referenceId().value_or(QString()),
        u"Recorded: "_s + orDash(adjustment.createdAt()),
    };
}

} // namespace kelvra
