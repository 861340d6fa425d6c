#pragma once
// The tax, refunds, customers and staff reports as their tabs show them, read once from their
// answers' "data": a list that is missing or no array reads empty, an odd member reads "-" or
// 0, a rate or hours that are no number read 0. Rows keep the server's order.

#include "features/reports/state/sales_report_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>

namespace kelvra {

class AuthState;

// The finance tabs' money: the selected store's code as it is, "MVR" only when no store is
// selected or its code is absent (an empty code leaves the blank alone: " 12.00").
ReportMoneyFormat financeReportMoney(const AuthState &auth);

// "7.50": two decimals of a rate or of hours.
QString reportTwoDecimals(double value);

struct TaxRateRow {
    double rate = 0;
    ReportMoneyCell taxable;
    ReportMoneyCell tax;
};

struct TaxCountryRow {
    QString country;
    ReportMoneyCell taxable;
    ReportMoneyCell tax;
};

struct TaxSummaryReport {
    ReportMoneyCell tax;
    ReportMoneyCell taxable;
    ReportMoneyCell exempt;
    QList<TaxRateRow> byRate;
    QList<TaxCountryRow> byCountry;

    static TaxSummaryReport fromAnswer(const Json &answer);
};

// A reason, status or refund method with its count and amount.
struct RefundGroupRow {
    QString label;
    std::int64_t count = 0;
    ReportMoneyCell total;
};

struct RefundsReport {
    std::int64_t returns = 0;
    ReportMoneyCell amountRefunded;
    ReportMoneyCell avgRefund;
    QList<RefundGroupRow> byReason;
    QList<RefundGroupRow> byStatus;
    QList<RefundGroupRow> byRefundMethod;

    static RefundsReport fromAnswer(const Json &answer);
};

struct TopCustomerRow {
    QString name;
    QString segment;
    std::int64_t orders = 0;
    ReportMoneyCell totalSpent;
    // As the server sent it.
    QString lastOrderAt;
};

struct CustomerAnalyticsReport {
    std::int64_t customers = 0;
    std::int64_t newCustomers = 0;
    std::int64_t returningCustomers = 0;
    ReportMoneyCell avgLtv;
    QList<TopCustomerRow> topCustomers;

    static CustomerAnalyticsReport fromAnswer(const Json &answer);
};

struct StaffPerformanceRow {
    QString name;
    std::int64_t orders = 0;
    std::int64_t items = 0;
    ReportMoneyCell sales;
    double hoursWorked = 0;
    ReportMoneyCell salesPerHour;
};

struct StaffPerformanceReport {
    QList<StaffPerformanceRow> staff;

    static StaffPerformanceReport fromAnswer(const Json &answer);
};

} // namespace kelvra
