#pragma once
// Counting from a filled sheet: the picked file read whole off the GUI thread (a file too
// large is refused before it is read), the server's preview of it, the rows the review
// selects, and the merge of the chosen rows into the count. The client neither writes nor
// parses sheet columns: the bytes go up unchanged and the server reads them.

#include "data/models/stock_count_import_model.h"
#include "features/inventory/state/stock_count_session_model.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

// The extensions the file picker offers for a count sheet.
QStringList countSheetExtensions();

// A sheet larger than this is refused unread: a whole store's stock is far below it, and
// reading more would hold the upload's bytes in memory for nothing.
inline constexpr qint64 kCountSheetMaxBytes = 50LL * 1024 * 1024;

// The name the file part carries: its last path segment only, whichever separator the
// platform's picker used ("C:\\Stock\\counts.xlsx" gives "counts.xlsx").
QString countSheetBaseName(const QString &name);

// "Unable to read " the name and ".".
QString countSheetUnreadableText(const QString &name);

// The picked file's bytes, read whole on the thread pool; none when the file is larger than
// kCountSheetMaxBytes (by its reported size before reading, or by what it turns out to hold),
// empty, or cannot be read.
QCoro::Task<std::optional<QByteArray>> readCountSheet(QString path, qint64 reportedSize);

// The server's preview of the sheet for the location; books nothing.
QCoro::Task<StockCountImportPreview> previewCountSheet(ProviderContainer &container,
                                                       QByteArray bytes, QString fileName,
                                                       QString locationId);

// Moves the variants' stock at the location from before batch tracking into opening batches,
// one request id per call (a second call finds nothing left to move).
QCoro::Task<> openCountSheetBatches(ProviderContainer &container, QString locationId,
                                    QStringList variantIds);

// The words after "Import failed: " (and "Download failed: "): for a refused request whose
// answer has a "message", the first field's first message of its "errors" when there is one,
// else that message; for another request failure its own message, else its text form; for
// anything else its text form.
QString countSheetFailureMessage(std::exception_ptr failure);

// What the review shows of a preview under the "Only rows I changed" flag.
struct CountImportSelection {
    QList<StockCountImportLine> lines;  // in preview order
    QStringList openingBatchVariantIds; // distinct, first seen first
    int withVariance = 0;
    int needBatchOnSubmit = 0;
};
CountImportSelection selectCountImportLines(const StockCountImportPreview &preview,
                                            bool onlyChanged);

// "12 items matched from 15 rows · 2 left blank · 1 for other locations".
QString countImportSummaryText(const StockCountImportPreview &preview);
// "3 lines to add · 2 with a variance", then " · 1 need a batch chosen on submit" when any.
QString countImportFooterText(const CountImportSelection &selection);
// "1 item have stock from before batch tracking", "2 items have ...".
QString countImportOpeningBatchTitle(int variants);
// "Row 4 · SKU A-1 · Batch B7 · On hand 3 → 5 · stock moved since file".
QString countImportLineSubtitle(const StockCountImportLine &line);
// "+" only above 0: "+2", "0", "-1".
QString countImportVarianceText(double variance);

// The count after the chosen rows joined it. A row for an item already in the count takes
// that line's place (its count and expected on hand); a later row for the same item wins
// over an earlier one; the others are appended in order.
struct CountImportMerge {
    QList<CountLine> lines;
    int added = 0;   // new lines
    int updated = 0; // lines that were in the count before the import
};
CountImportMerge mergeImportedCountLines(QList<CountLine> current,
                                         const QList<StockCountImportLine> &chosen);
// "Added 2 lines, updated 1 already in the count. Review, then submit."
QString countImportMergeText(const CountImportMerge &merge);

} // namespace kelvra
