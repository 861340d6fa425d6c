#pragma once
// The profit margin, batch profitability and sale profitability answers as their tabs show
// them, read once and leniently. The accounting figures keep "none" apart from 0: a missing COGS
// is unknown, never free. A line's COGS, profit and unit costs keep six decimals, held as whole
// millionths.

#include "features/reports/state/sales_report_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// An amount the accounting reports show: none when the server sent none.
using ReportAccountingAmount = std::optional<ReportMoneyCell>;
ReportAccountingAmount readAccountingAmount(const Json &value);
// "Unknown / incomplete" for none, else the two-decimal money.
QString accountingMoney(const ReportMoneyFormat &format, const ReportAccountingAmount &amount);

// An amount to six decimals in whole millionths; none when the server sent none. A value that
// is no number reads 0, beyond the shop's money range too.
using ReportPreciseAmount = std::optional<std::int64_t>;
ReportPreciseAmount readPreciseAmount(const Json &value);
// "12.500000", "-3.250000": six decimals, no grouping, no code; "Unknown" for none.
QString reportUnitCost(const ReportPreciseAmount &amount);
// The code, its blank and the six decimals: "USD 12.500000"; "Unknown / incomplete" for none.
QString reportPreciseMoney(const ReportMoneyFormat &format, const ReportPreciseAmount &amount);

struct ProfitMarginProductRow {
    QString title;
    ReportMoneyCell revenue;
    ReportMoneyCell cogs;
    ReportMoneyCell profit;
    double marginPercent = 0;
    std::int64_t unitsFromBatches = 0;
    // The text of "variant_id"; none when the row has none.
    std::optional<QString> variantId;
};

struct ProfitMarginReport {
    ReportMoneyCell revenue;
    ReportMoneyCell cogs;
    ReportMoneyCell grossProfit;
    double marginPercent = 0;
    double unitsUnknownCost = 0;
    std::int64_t unitsFromBatches = 0;
    QList<ProfitMarginProductRow> products;
    QStringList notices;

    static ProfitMarginReport fromAnswer(const Json &answer);
};

struct BatchProfitabilityRow {
    QString batchNumber;
    QString productTitle;
    double unitsSold = 0;
    ReportMoneyCell revenue;
    ReportMoneyCell cogs;
    ReportMoneyCell profit;
};

struct BatchProfitabilityReport {
    QList<BatchProfitabilityRow> batches;
    QStringList notices;

    static BatchProfitabilityReport fromAnswer(const Json &answer);
};

// "1,234.5": thousands grouped, at most three decimals, no trailing zeros.
QString reportDecimal(double value);
// "3": rounded half away from zero, no grouping.
QString reportWholeNumber(double value);

// The cells of a profit margin product row and of a batch row.
QStringList profitMarginRow(const ProfitMarginProductRow &row, const ReportMoneyFormat &money);
QStringList batchProfitabilityRow(const BatchProfitabilityRow &row, const ReportMoneyFormat &money);

// "WAC sale snapshot", ..., "Unknown source".
QString costSourceLabel(const std::optional<QString> &source);

struct SaleProfitabilityLine {
    QString eventType;
    QString eventId;
    QString eventAt;
    QString saleAt;
    QString orderNumber;
    QString orderId;
    QString lineItemId;
    QString title;
    // Empty when none.
    QString sku;
    // As the server sent it.
    QString quantity;
    std::optional<QString> locationId;
    ReportAccountingAmount saleUnitPrice;
    ReportPreciseAmount saleUnitCost;
    std::optional<QString> stockUnit;
    ReportPreciseAmount stockUnitCost;
    ReportAccountingAmount grossRevenue;
    ReportAccountingAmount lineDiscounts;
    ReportAccountingAmount orderDiscountAllocated;
    ReportAccountingAmount refunds;
    ReportAccountingAmount revenue;
    ReportPreciseAmount cogs;
    ReportPreciseAmount profit;
    std::optional<QString> costSource;
    QString costBasis;
    QString costQuantityBasis;
    bool restocked = false;
    bool dispositionUnknown = false;

    static SaleProfitabilityLine fromJson(const Json &line);
};

struct SaleProfitabilityReport {
    ReportAccountingAmount revenue;
    ReportAccountingAmount cogs;
    ReportAccountingAmount grossProfit;
    std::int64_t events = 0;
    std::int64_t unknownCostRows = 0;
    std::int64_t estimatedCostRows = 0;
    std::int64_t refundComponentEstimateRows = 0;
    std::int64_t unknownRefundDispositionRows = 0;
    std::int64_t currentPage = 0;
    std::int64_t lastPage = 0;
    // As the server sent it.
    QString total;
    QList<SaleProfitabilityLine> lines;
    QStringList notices;

    static SaleProfitabilityReport fromAnswer(const Json &answer);
    // The tab's notices for the flagged rows, in order, each only when its count is above 0.
    QStringList flaggedRowNotices() const;
    // "Page 1 of 3 · 120 matching events".
    QString pagingText() const;
    bool hasPrevious() const { return currentPage > 1; }
    bool hasNext() const { return currentPage < lastPage; }
};

// The eleven cells of a line's table row, "Details" left empty.
QStringList saleProfitabilityRow(const SaleProfitabilityLine &line, const ReportMoneyFormat &money);
// The details dialog: its title and its lines (18 for a sale, 19 for a refund).
QString saleProfitabilityDetailsTitle(const SaleProfitabilityLine &line);
QStringList saleProfitabilityDetails(const SaleProfitabilityLine &line,
                                     const ReportMoneyFormat &money);

} // namespace kelvra
