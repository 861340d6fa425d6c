#pragma once
// The stock reports as the Inventory and Reconciliation tabs show them, read once and
// leniently: the valuation with its warnings, expiring batches, low, out-of-stock and dead
// stock, stock by collection and by tag, one variant's ledger, and the reconciliation of each
// stock source with the movements behind it. Text cells are kept as shown; amounts as cells so
// the store's code is applied when shown.

#include "features/reports/state/profit_report_rows.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

struct InventoryValuationLocation {
    QString location;
    std::int64_t units = 0;
    ReportMoneyCell cost;
    ReportMoneyCell retail;
};

struct InventoryValuationReport {
    std::int64_t unitsOnHand = 0;
    ReportMoneyCell costValue;
    ReportMoneyCell retailValue;
    ReportMoneyCell potentialMargin;
    double unitsAvailable = 0;
    double unitsCommitted = 0;
    double unitsIncoming = 0;
    // The alerts, in order, each only when its counter is above 0.
    QStringList alerts;
    // Under the retail valuation alert only: up to ten "Title · Variant: error" lines.
    QStringList retailErrorDetails;
    QList<InventoryValuationLocation> byLocation;
    QStringList notices;

    static InventoryValuationReport fromAnswer(const Json &answer);
};

struct InventoryExpiryReport {
    // The server's buckets in its order: key and count.
    QList<QPair<QString, std::int64_t>> buckets;
    // Product, batch, location, quantity, expires.
    QList<QStringList> batches;
    QStringList notices;

    static InventoryExpiryReport fromAnswer(const Json &answer);
};

// Low stock: product, variant, SKU, location, on hand, threshold.
struct InventoryLowStockReport {
    QList<QStringList> rows;
    QStringList notices;

    static InventoryLowStockReport fromAnswer(const Json &answer);
};

struct InventoryOutOfStockRow {
    QString product;
    QString variant;
    QString sku;
    QString units;
    ReportMoneyCell cost;
    ReportMoneyCell retail;
};

struct InventoryOutOfStockReport {
    QString variantsOut;
    ReportMoneyCell costValue;
    ReportMoneyCell retailValue;
    QList<InventoryOutOfStockRow> rows;
    QStringList notices;

    static InventoryOutOfStockReport fromAnswer(const Json &answer);
};

struct InventoryGroupRow {
    QString name;
    QString units;
    ReportMoneyCell cost;
    ReportMoneyCell retail;
    ReportMoneyCell margin;
};

// By collection or by tag: the server's totals and one row per group.
struct InventoryGroupedReport {
    std::int64_t totalUnits = 0;
    ReportMoneyCell costValue;
    ReportMoneyCell retailValue;
    ReportMoneyCell potentialMargin;
    QList<InventoryGroupRow> rows;
    QStringList notices;

    static InventoryGroupedReport fromAnswer(const Json &answer);
};

struct InventoryDeadStockRow {
    // Product, variant, SKU, location, on hand, last sold, days idle.
    QStringList cells;
    ReportMoneyCell value;
};

struct InventoryDeadStockReport {
    QList<InventoryDeadStockRow> rows;
    QStringList notices;

    static InventoryDeadStockReport fromAnswer(const Json &answer);
};

struct StockMovementsReport {
    QString openingBalance;
    QString closingBalance;
    // Date, type, reason, quantity, balance, reference.
    QList<QStringList> movements;
    QStringList notices;

    static StockMovementsReport fromAnswer(const Json &answer);
};

// "0.1235": at most four decimals, trailing zeros dropped, no grouping; "Unknown / incomplete"
// for none.
QString reconciliationQuantity(const Json &value);

struct ReconciliationItem {
    QString productTitle;
    QString variantTitle;
    QString sku;
    // The sent values of the source's keys, as JSON text, to find its movements.
    QString variantKey;
    QString locationKey;
    QString locationName;
    QString stockUnit;
    QString opening;
    ReportAccountingAmount openingCost;
    QString receipts;
    QString issues;
    QString returns;
    QString transfers;
    QString adjustments;
    ReportAccountingAmount movementCost;
    ReportAccountingAmount revaluationCost;
    QString trackedClosing;
    ReportAccountingAmount closingCost;
    QString observedClosing;
    ReportAccountingAmount observedClosingCost;
    std::optional<QString> observedAt;
    QString quantityDifference;
    ReportAccountingAmount costDifference;
    QString exceptionText;
    QStringList warnings;
};

struct InventoryReconciliationReport {
    std::optional<QString> trackingStartedAt;
    bool periodIncomplete = false;
    QStringList warnings;
    // Opening, movement, revaluation, closing, recognized COGS, physical issue, physical
    // return, recognition / physical difference.
    QList<ReportAccountingAmount> totals;
    std::optional<QString> exceptionRows;
    QList<ReconciliationItem> items;
    // One line per movement: "name: value" joined by " · ".
    QStringList movementLines;
    // The movements of each source, by its variant and location keys, in the report's order.
    QHash<QPair<QString, QString>, QList<qsizetype>> movementsBySource;
    QStringList notices;

    static InventoryReconciliationReport fromAnswer(const Json &answer);
    // The evidence lines of one item, found through the index.
    QStringList movementsOf(const ReconciliationItem &item) const;
};

// The fifteen cells of a source's row.
QStringList reconciliationRow(const ReconciliationItem &item, const ReportMoneyFormat &money);
// The evidence dialog: its title and its text's lines.
QString reconciliationDetailsTitle(const ReconciliationItem &item);
QStringList reconciliationDetails(const InventoryReconciliationReport &report,
                                  const ReconciliationItem &item, const ReportMoneyFormat &money);

} // namespace kelvra
