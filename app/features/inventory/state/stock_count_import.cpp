#include "features/inventory/state/stock_count_import.h"

#include "data/api/endpoints/inventory_api.h"
#include "data/api/endpoints/inventory_api_provider.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/stock_count_fill.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/json.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// Variant and batch; a line without a batch is its own item, apart from any batch id.
QString countImportItemKey(const QString &variantId, const std::optional<QString> &batchId)
{
    return batchId ? variantId + QChar(0x1f) + u'b' + *batchId : variantId + QChar(0x1f);
}

CountLine countLineOfImport(const StockCountImportLine &row)
{
    CountLine line;
    line.variantId = row.variantId();
    line.productTitle = row.title();
    line.variantTitle = row.variantTitle();
    line.sku = row.sku();
    line.counted = row.countedQuantity();
    line.expectedOnHand = row.expectedOnHand();
    line.batchId = row.batchId();
    line.batchNumber = row.batchNumber();
    return line;
}

} // namespace

QStringList countSheetExtensions()
{
    return {u"csv"_s, u"tsv"_s, u"txt"_s, u"xlsx"_s, u"xls"_s, u"ods"_s};
}

QString countSheetBaseName(const QString &name)
{
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return cut < 0 ? name : name.mid(cut + 1);
}

QString countSheetUnreadableText(const QString &name)
{
    return u"Unable to read "_s + name + u'.';
}

QCoro::Task<std::optional<QByteArray>> readCountSheet(QString path, qint64 reportedSize)
{
    if (reportedSize > kCountSheetMaxBytes)
        co_return std::nullopt;
    auto reading = runInThreadPool([path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The file may have grown since it was picked: read one byte past the limit to tell.
        QByteArray bytes = file.read(kCountSheetMaxBytes + 1);
        if (file.error() != QFileDevice::NoError || bytes.isEmpty() ||
            bytes.size() > kCountSheetMaxBytes)
            return std::nullopt;
        return bytes;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<StockCountImportPreview> previewCountSheet(ProviderContainer &container,
                                                       QByteArray bytes, QString fileName,
                                                       QString locationId)
{
    auto api = container.read(inventoryApiProvider);
    auto previewing = api->previewCountImport(std::move(bytes), countSheetBaseName(fileName),
                                              std::move(locationId));
    co_return co_await std::move(previewing);
}

QCoro::Task<> openCountSheetBatches(ProviderContainer &container, QString locationId,
                                    QStringList variantIds)
{
    auto opening = openLegacyStock(container, std::move(locationId), std::move(variantIds),
                                   newIdempotencyKey());
    co_await std::move(opening);
}

QString countSheetFailureMessage(std::exception_ptr failure)
{
    // The same errors-map rule as the sheet's download.
    return failure ? countSheetFailureText(failure) : QString();
}

CountImportSelection selectCountImportLines(const StockCountImportPreview &preview,
                                            bool onlyChanged)
{
    CountImportSelection selection;
    QSet<QString> seen;
    for (const StockCountImportLine &line : preview.lines()) {
        if (onlyChanged && !line.edited())
            continue;
        selection.lines << line;
        if (line.batchStatus() == u"needs_opening_batch"_s && !seen.contains(line.variantId())) {
            seen.insert(line.variantId());
            selection.openingBatchVariantIds << line.variantId();
        }
        if (line.variance() != 0)
            ++selection.withVariance;
        if (line.needsBatchOnSubmit())
            ++selection.needBatchOnSubmit;
    }
    return selection;
}

QString countImportSummaryText(const StockCountImportPreview &preview)
{
    QStringList parts{QString::number(preview.lines().size()) + u" items matched from "_s +
                      QString::number(preview.rowCount()) + u" rows"_s};
    if (preview.blankRows() > 0)
        parts << QString::number(preview.blankRows()) + u" left blank"_s;
    if (preview.otherLocationRows() > 0)
        parts << QString::number(preview.otherLocationRows()) + u" for other locations"_s;
    return parts.join(u" · "_s);
}

QString countImportFooterText(const CountImportSelection &selection)
{
    QString text = QString::number(selection.lines.size()) + u" lines to add · "_s +
                   QString::number(selection.withVariance) + u" with a variance"_s;
    if (selection.needBatchOnSubmit > 0)
        text += u" · "_s + QString::number(selection.needBatchOnSubmit) +
                u" need a batch chosen on submit"_s;
    return text;
}

QString countImportOpeningBatchTitle(int variants)
{
    return QString::number(variants) + (variants == 1 ? u" item"_s : u" items"_s) +
           u" have stock from before batch tracking"_s;
}

QString countImportLineSubtitle(const StockCountImportLine &line)
{
    QStringList parts{u"Row "_s + QString::number(line.row())};
    if (line.sku())
        parts << u"SKU "_s + *line.sku();
    if (line.batchStatus() == u"needs_opening_batch"_s)
        parts << u"Needs opening batch"_s;
    else if (line.batchStatus() == u"required"_s)
        parts << u"Choose batch on submit"_s;
    else if (line.batchNumber())
        parts << u"Batch "_s + *line.batchNumber();
    parts << u"On hand "_s + countFigureText(line.expectedOnHand()) + u" → "_s +
                 countFigureText(line.countedQuantity());
    if (line.stockChanged())
        parts << u"stock moved since file"_s;
    return parts.join(u" · "_s);
}

QString countImportVarianceText(double variance)
{
    return variance > 0 ? u"+"_s + countFigureText(variance) : countFigureText(variance);
}

CountImportMerge mergeImportedCountLines(QList<CountLine> current,
                                         const QList<StockCountImportLine> &chosen)
{
    CountImportMerge merge;
    const qsizetype before = current.size();
    // The first line of each item, as the count's own lookup finds it.
    QHash<QString, qsizetype> rowOf;
    rowOf.reserve(before + chosen.size());
    for (qsizetype at = 0; at < before; ++at) {
        const QString key = countImportItemKey(current[at].variantId, current[at].batchId);
        if (!rowOf.contains(key))
            rowOf.insert(key, at);
    }
    QSet<qsizetype> replaced;
    for (const StockCountImportLine &row : chosen) {
        CountLine line = countLineOfImport(row);
        const QString key = countImportItemKey(line.variantId, line.batchId);
        const auto found = rowOf.constFind(key);
        if (found == rowOf.constEnd()) {
            rowOf.insert(key, current.size());
            current << std::move(line);
            ++merge.added;
            continue;
        }
        // A second row for an item the sheet already brought is no second update.
        if (*found < before && !replaced.contains(*found)) {
            replaced.insert(*found);
            ++merge.updated;
        }
        current[*found] = std::move(line);
    }
    merge.lines = std::move(current);
    return merge;
}

QString countImportMergeText(const CountImportMerge &merge)
{
    QString text = u"Added "_s + QString::number(merge.added) + u" lines"_s;
    if (merge.updated > 0)
        text += u", updated "_s + QString::number(merge.updated) + u" already in the count"_s;
    return text + u". Review, then submit."_s;
}

} // namespace kelvra
