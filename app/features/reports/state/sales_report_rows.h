#pragma once
// The sales tab's period reports as the tab shows them, read once from their answers: lists
// that are missing or no array read empty, a row's odd member reads "-" or 0 as the report
// readers do.

#include "features/reports/state/report_format.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

// An amount cell: whole cents when the value is a number or numeric text; otherwise the text
// shown as it came ("-" for null).
struct ReportMoneyCell {
    std::optional<std::int64_t> cents;
    QString text;

    static ReportMoneyCell read(const Json &value);
    // The bar's height: the cents as a real, 0 for a cell that is no amount.
    double chartValue() const;
    bool operator==(const ReportMoneyCell &) const = default;
};

QString formatMoney(const ReportMoneyFormat &format, const ReportMoneyCell &cell);

struct SalesByDayRow {
    QString date;
    std::int64_t orders = 0;
    ReportMoneyCell sales;
    ReportMoneyCell tax;
};

struct SalesByHourBucket {
    QString label;
    ReportMoneyCell sales;
};

struct SalesByPaymentRow {
    QString gateway;
    std::int64_t orders = 0;
    std::int64_t legs = 0;
    ReportMoneyCell gross;
    ReportMoneyCell refunded;
    ReportMoneyCell total;
};

struct SalesByStaffRow {
    QString name;
    std::int64_t orders = 0;
    ReportMoneyCell sales;
    ReportMoneyCell avgBasket;
};

struct TopProductRow {
    QString title;
    QString sku;
    double quantity = 0;
    ReportMoneyCell revenue;
};

struct SalesByDayPaymentDay {
    QString date;
    // One per gateway, in the gateways' order.
    QList<ReportMoneyCell> byGateway;
    ReportMoneyCell total;
};

struct SalesByDayPaymentReport {
    // The gateways' keys that have a text, in the answer's order.
    QStringList gateways;
    QList<SalesByDayPaymentDay> days;
    QList<ReportMoneyCell> grandByGateway;
    ReportMoneyCell grandTotal;

    static SalesByDayPaymentReport fromAnswer(const Json &answer);
};

struct SalesByDayReport {
    QList<SalesByDayRow> days;
    static SalesByDayReport fromAnswer(const Json &answer);
};
struct SalesByHourReport {
    QList<SalesByHourBucket> buckets;
    static SalesByHourReport fromAnswer(const Json &answer);
};
struct SalesByPaymentReport {
    QList<SalesByPaymentRow> breakdown;
    static SalesByPaymentReport fromAnswer(const Json &answer);
};
struct SalesByStaffReport {
    QList<SalesByStaffRow> staff;
    static SalesByStaffReport fromAnswer(const Json &answer);
};
struct TopProductsReport {
    QList<TopProductRow> products;
    static TopProductsReport fromAnswer(const Json &answer);
};

} // namespace kelvra
