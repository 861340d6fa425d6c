#pragma once
// The orders list and sales by product answers as their tabs show them, read once: a row's
// shared cells as shown, its counts, and its amounts as cells (whole cents, else the text as it
// came), with where the answer says its page stands. The money format is applied when shown,
// so a new store currency needs no new request.

#include "features/reports/state/report_format.h"
#include "features/reports/state/sales_report_rows.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// Where a paged answer stands, as far as it says: its page, last page and row count, and the
// rows it carries.
struct ReportPageFacts {
    std::optional<std::int64_t> current;
    std::optional<std::int64_t> last;
    std::optional<std::int64_t> total;
    std::int64_t rowCount = 0;

    static ReportPageFacts read(const Json &pagination, const Json &rows);
    bool operator==(const ReportPageFacts &) const = default;
};
ReportPaging reportPaging(const ReportPageFacts &facts, std::int64_t askedPage,
                          const QString &rowsWord);

// An order of the orders list, or one of its lines.
struct ReportOrdersListRow {
    // The eight cells an order and a line share, as shown.
    QStringList head;
    // An order's.
    std::int64_t items = 0;
    std::int64_t units = 0;
    // A line's.
    QString title;
    QString variantTitle;
    QString sku;
    std::int64_t quantity = 0;
    // An order's subtotal, discounts, tax, shipping, tip and total; a line's unit price,
    // discount, subtotal, tax and total.
    QList<ReportMoneyCell> amounts;

    static ReportOrdersListRow orderFromJson(const Json &row);
    static ReportOrdersListRow lineFromJson(const Json &row);
    bool operator==(const ReportOrdersListRow &) const = default;
};

struct ReportOrdersListAnswer {
    std::int64_t orders = 0;
    std::int64_t lines = 0;
    std::int64_t units = 0;
    // Subtotal, discounts, tax, shipping, tip, total.
    QList<ReportMoneyCell> totals;
    QList<ReportOrdersListRow> orderRows;
    QList<ReportOrdersListRow> lineRows;
    ReportPageFacts orderPages;
    ReportPageFacts linePages;

    static ReportOrdersListAnswer fromAnswer(const Json &answer);
    bool operator==(const ReportOrdersListAnswer &) const = default;
};

// The cells of an orders list row: 16 of an order, 17 of an order line.
QStringList reportOrderRow(const ReportOrdersListRow &row, const ReportMoneyFormat &format);
QStringList reportLineRow(const ReportOrdersListRow &row, const ReportMoneyFormat &format);
ReportOrdersListView reportOrdersListView(const ReportOrdersListAnswer &answer, bool byLine,
                                          const ReportMoneyFormat &format);

struct ReportProductRow {
    // "title", else "product_title".
    QString title;
    QString variantTitle;
    QString sku;
    std::int64_t orders = 0;
    std::int64_t units = 0;
    // Gross revenue, line discounts, net revenue, COGS, gross profit.
    QList<ReportMoneyCell> amounts;
    double marginPercent = 0;
    ReportMoneyCell averagePrice;

    static ReportProductRow fromJson(const Json &row);
    bool operator==(const ReportProductRow &) const = default;
};

struct ReportSalesByProductAnswer {
    std::int64_t units = 0;
    std::int64_t orders = 0;
    // Gross revenue, line discounts, net revenue, COGS, gross profit.
    QList<ReportMoneyCell> totals;
    double marginPercent = 0;
    // "rows" when it is a list, else "products".
    QList<ReportProductRow> rows;
    // "data.pagination", else the top-level "meta".
    ReportPageFacts pages;

    static ReportSalesByProductAnswer fromAnswer(const Json &answer);
    bool operator==(const ReportSalesByProductAnswer &) const = default;
};

// "12.50%".
QString reportPercent(double value);
// The cells of a sales by product row: 11 by product, 12 by variant.
QStringList reportProductRow(const ReportProductRow &row, const ReportMoneyFormat &format,
                             bool byVariant);

} // namespace kelvra
