#pragma once
// What the table QR codes page reads: the restaurant's floor plans straight from the server
// (not the floor's cached copy), the tables of one plan and the code of one table, each made
// anew when the selected store or its backend changes, dropped once the page no longer shows
// it, and store-scoped. Beside them the page's widget-free choices: which plan and table are
// shown, how a table is named, when a code counts as on and whether its link may be opened.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/table_qr.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QUrl;

namespace kelvra {

class ProviderContainer;

extern const FutureProvider<QList<FloorPlanModel>> tableQrFloorPlansProvider;
// Per floor plan id: the plan's tables.
extern const Family<QString, FutureProvider<QList<TableQrTable>>> tableQrTablesProvider;
// Per table id: the table's code.
extern const Family<QString, FutureProvider<TableQrCode>> tableQrDetailProvider;

// The active plans, in the server's order.
QList<FloorPlanModel> tableQrActivePlans(const QList<FloorPlanModel> &plans);
// The chosen plan when it is one of `active`, else the first default one, else the first.
std::optional<FloorPlanModel> tableQrShownPlan(const QList<FloorPlanModel> &active,
                                               const std::optional<QString> &chosenId);
// The chosen table when it is listed, else the first.
std::optional<TableQrTable> tableQrShownTable(const QList<TableQrTable> &tables,
                                              const std::optional<QString> &chosenId);
// "T1 (1)" with a non-empty number, else the name alone.
QString tableQrTableLabel(const TableQrTable &table);
// https always; http only in a development build; nothing else.
bool tableQrMayOpen(const QUrl &url, bool developmentBuild);

// The table's code switched on or off, replaced with `rotate`; once written, the table's code
// is read again. Throws what the call threw.
QCoro::Task<TableQrCode> changeTableQr(ProviderContainer &container, QString tableId, bool enabled,
                                       bool rotate);
// A code that is on but has no link gets one: on again without replacing it. An answer
// without a link fails with "QR URL was not returned after enabling ordering.".
QCoro::Task<> repairTableQr(ProviderContainer &container, QString tableId);
// The table's card of `detail` (its name and link) under the selected store's name ("No Store"
// without one), handed to the system print dialog as "Table_QR_" + the name on A6. False
// when the dialog was cancelled; throws when the card cannot be made or handed over.
QCoro::Task<bool> printTableQrCard(ProviderContainer &container, TableQrCode detail);

} // namespace kelvra
