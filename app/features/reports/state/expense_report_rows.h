#pragma once
// The expenses report as its tab shows it, read once and leniently: the totals, the daily
// series, the breakdowns by category, vendor, status and payment status, and the period's
// payments by method. Rows keep the server's order.

#include "features/reports/state/sales_report_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>

namespace kelvra {

struct ExpenseBreakdownRow {
    QString label;
    std::int64_t count = 0;
    ReportMoneyCell total;
    ReportMoneyCell paid;
    ReportMoneyCell outstanding;
    double sharePercent = 0;
};

struct ExpenseSeriesPoint {
    // The short label of the point's date.
    QString label;
    ReportMoneyCell total;
};

struct ExpensesReport {
    ReportMoneyCell total;
    ReportMoneyCell paid;
    ReportMoneyCell outstanding;
    ReportMoneyCell average;
    ReportMoneyCell voidedAmount;
    std::int64_t count = 0;
    std::int64_t voidedCount = 0;
    QList<ExpenseSeriesPoint> series;
    QList<ExpenseBreakdownRow> byCategory;
    QList<ExpenseBreakdownRow> byVendor;
    QList<ExpenseBreakdownRow> byStatus;
    QList<ExpenseBreakdownRow> byPaymentStatus;
    std::int64_t paymentsCount = 0;
    QList<ExpenseBreakdownRow> paymentsByMethod;
    QStringList notices;

    static ExpensesReport fromAnswer(const Json &answer);
};

// "12.3%": one decimal.
QString expenseShare(double percent);

} // namespace kelvra
