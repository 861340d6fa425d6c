#pragma once
// The texts and choices of the count history, one count's details and its reversal, made from
// the count records so the screens only lay them out; and the two exports the history offers.

#include "data/models/location_model.h"
#include "data/models/reports/report_export.h"
#include "data/models/stock_count_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

class ProviderContainer;

// "Main floor · 10 lines".
QString countRowTitle(const StockCountSummary &count);
// "Net physical variance: 3", then " · 3 of 10 lines reversed" or " · Reversed".
QString countRowSubtitle(const StockCountSummary &count);

// The lines not yet reversed that made a stock adjustment, in the count's order.
QList<StockCountDetailLine> reversibleCountLines(const StockCountDetail &count);

// The three header lines of a count: place and counting user, time, notes.
QString countDetailHeader(const StockCountDetail &count);
// The product title, else the variant id.
QString countLineTitle(const StockCountDetailLine &line);
// SKU, batch, expected and counted, and "Reversed", joined by " · ".
QString countDetailLineSubtitle(const StockCountDetailLine &line);
// SKU, batch and "Counted 6 · undo +4".
QString countReversalLineSubtitle(const StockCountDetailLine &line);
// What undoing a variance does to stock: -4 is "+4", 3 is "-3", 0 is "0".
QString countUndoText(double variance);

// The count's location name, else "the counted location".
QString countReversalLabel(const StockCountDetail &count);
// The confirmation of a reversal of `lines`; with a target, the sentence about switching there.
QString countReversalConfirmation(const QList<StockCountDetailLine> &lines, const QString &label,
                                  const std::optional<QString> &targetName);
// "Reversed 2 count line(s) at Main floor."
QString countReversedText(qsizetype lines, const QString &label);
// A refused reversal changed nothing; one whose outcome is unknown may have happened.
QString countReversalFailureText(std::exception_ptr failure);
// After a reversal whose outcome is unknown the history, the count and stock are read again,
// so what the server did shows.
void rereadAfterReversalFailure(ProviderContainer &container, const QString &countId,
                                std::exception_ptr failure);

// The active locations a reversed count may be recounted at, never its own.
QList<LocationModel> recountLocationChoices(const QList<LocationModel> &locations,
                                            const QString &countLocationId);

// The history of one location (none: every location) as "csv" or "pdf".
QCoro::Task<ReportExportBytes> exportCountHistory(ProviderContainer &container, QString format,
                                                  std::optional<QString> locationId);
// One count's lines as CSV.
QCoro::Task<ReportExportBytes> exportCountDetail(ProviderContainer &container, QString countId);

} // namespace kelvra
