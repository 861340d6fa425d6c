#include "features/inventory/state/stock_count_history_model.h"

#include "data/api/endpoints/listing_export_api.h"
#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList skuAndBatch(const StockCountDetailLine &line)
{
    QStringList parts;
    if (line.variantSku() && !line.variantSku()->isEmpty())
        parts << *line.variantSku();
    if (line.batchId() && line.batchNumber() && !line.batchNumber()->isEmpty())
        parts << u"Batch "_s + *line.batchNumber();
    return parts;
}

} // namespace

QString countRowTitle(const StockCountSummary &count)
{
    return count.locationName().value_or(QString()) + u" · "_s +
           QString::number(count.lineCount()) + u" lines"_s;
}

QString countRowSubtitle(const StockCountSummary &count)
{
    QString text = u"Net physical variance: "_s + inventoryFigureText(count.netVariance());
    if (count.reversedLines() > 0) {
        text += u" · "_s;
        if (count.reversedLines() < count.lineCount())
            text += QString::number(count.reversedLines()) + u" of "_s +
                    QString::number(count.lineCount()) + u" lines reversed"_s;
        else
            text += u"Reversed"_s;
    }
    return text;
}

QList<StockCountDetailLine> reversibleCountLines(const StockCountDetail &count)
{
    QList<StockCountDetailLine> lines;
    for (const StockCountDetailLine &line : count.items()) {
        if (!line.reversed() && line.adjustmentId() && !line.adjustmentId()->isEmpty())
            lines << line;
    }
    return lines;
}

QString countDetailHeader(const StockCountDetail &count)
{
    return count.locationName().value_or(QString()) + u" · "_s +
           count.userName().value_or(QString()) + u'\n' + count.createdAt().value_or(QString()) +
           u'\n' + count.notes().value_or(QString());
}

QString countLineTitle(const StockCountDetailLine &line)
{
    if (line.productTitle() && !line.productTitle()->isEmpty())
        return *line.productTitle();
    return line.variantId();
}

QString countDetailLineSubtitle(const StockCountDetailLine &line)
{
    QStringList parts = skuAndBatch(line);
    parts << u"Expected "_s + inventoryFigureText(line.expected()) + u" · Counted "_s +
                 inventoryFigureText(line.counted());
    if (line.reversed())
        parts << u"Reversed"_s;
    return parts.join(u" · "_s);
}

QString countReversalLineSubtitle(const StockCountDetailLine &line)
{
    QStringList parts = skuAndBatch(line);
    parts << u"Counted "_s + inventoryFigureText(line.counted()) + u" · undo "_s +
                 countUndoText(line.variance());
    return parts.join(u" · "_s);
}

QString countUndoText(double variance)
{
    // 0 - 0 would read "-0".
    const double undo = variance == 0 ? 0 : -variance;
    return (undo > 0 ? u"+"_s : QString()) + inventoryFigureText(undo);
}

QString countReversalLabel(const StockCountDetail &count)
{
    if (count.locationName() && !count.locationName()->isEmpty())
        return *count.locationName();
    return u"the counted location"_s;
}

QString countReversalConfirmation(const QList<StockCountDetailLine> &lines, const QString &label,
                                  const std::optional<QString> &targetName)
{
    QStringList rows;
    for (const StockCountDetailLine &line : lines) {
        QString name;
        if (line.productTitle() && !line.productTitle()->isEmpty())
            name = *line.productTitle();
        else if (line.variantSku() && !line.variantSku()->isEmpty())
            name = *line.variantSku();
        else
            name = line.variantId();
        if (line.batchId() && line.batchNumber())
            name += u" · "_s + *line.batchNumber();
        rows << name + u": "_s + countUndoText(line.variance());
    }
    QString text = u"Undo the count variance of "_s + QString::number(lines.size()) +
                   u" line(s) at "_s + label +
                   u". Sales and receipts since the count are kept.\n\n"_s + rows.join(u'\n');
    if (targetName)
        text += u"\n\nYour inventory working location then switches to "_s + *targetName +
                u" and a count opens pre-filled with these counted quantities for review. "
                u"Unsaved receiving forms will be cleared."_s;
    return text;
}

QString countReversedText(qsizetype lines, const QString &label)
{
    return u"Reversed "_s + QString::number(lines) + u" count line(s) at "_s + label + u"."_s;
}

QString countReversalFailureText(std::exception_ptr failure)
{
    if (isUncertainOutcome(failure))
        return u"Failed: "_s + failureSentence(failure);
    return u"No count lines were reversed: "_s + failureSentence(failure);
}

void rereadAfterReversalFailure(ProviderContainer &container, const QString &countId,
                                std::exception_ptr failure)
{
    if (!isUncertainOutcome(failure))
        return;
    refreshStock(container);
    container.invalidate(stockCountsProvider);
    container.invalidate(stockCountDetailProvider(countId));
    container.invalidate(adjustmentsProvider);
}

QList<LocationModel> recountLocationChoices(const QList<LocationModel> &locations,
                                            const QString &countLocationId)
{
    QList<LocationModel> choices;
    for (const LocationModel &location : locations) {
        if (location.isActive() && location.id() != countLocationId)
            choices << location;
    }
    return choices;
}

QCoro::Task<ReportExportBytes> exportCountHistory(ProviderContainer &container, QString format,
                                                  std::optional<QString> locationId)
{
    const std::shared_ptr<ListingExportApi> api = container.read(listingExportApiProvider);
    auto exporting = api->exportStockCounts(std::move(format), std::move(locationId));
    co_return co_await std::move(exporting);
}

QCoro::Task<ReportExportBytes> exportCountDetail(ProviderContainer &container, QString countId)
{
    const std::shared_ptr<ListingExportApi> api = container.read(listingExportApiProvider);
    auto exporting = api->exportStockCountDetail(std::move(countId));
    co_return co_await std::move(exporting);
}

} // namespace kelvra
