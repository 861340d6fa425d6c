#pragma once
// The reports screen's data access: turns the period's dates into the backend's calendar
// dates, forwards to the reports API and hands the answer back unchanged. The overview asks
// five reports at once and reads them into one record. Files leave here with a clean name
// of their own kind.

#include "data/api/endpoints/reports_api.h"
#include "data/models/reports/reports_overview.h"
#include "foundation/state/provider.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ReportsRepository {
public:
    explicit ReportsRepository(std::shared_ptr<ReportsApi> api);

    QCoro::Task<Json> getSalesByDay(QDate from, QDate to, QString source);
    QCoro::Task<Json> getSalesByHour(QDate from, QDate to, QString source);
    QCoro::Task<Json> getSalesByPayment(QDate from, QDate to, QString source);
    QCoro::Task<Json> getSalesByStaff(QDate from, QDate to, QString source);
    QCoro::Task<Json> getSalesByDayPayment(QDate from, QDate to);
    QCoro::Task<Json> getTaxSummary(QDate from, QDate to);
    QCoro::Task<Json> getRefunds(QDate from, QDate to);
    QCoro::Task<Json> getProfitMargin(QDate from, QDate to);
    QCoro::Task<Json> getCustomerAnalytics(QDate from, QDate to);
    QCoro::Task<Json> getStaffPerformance(QDate from, QDate to);
    QCoro::Task<Json> getPosSummary(QDate from, QDate to);
    QCoro::Task<Json> getTopProducts(QDate from, QDate to, QString sort, int limit);
    QCoro::Task<Json> getBatchProfitability(QDate from, QDate to,
                                            std::optional<QString> variantId = std::nullopt);
    QCoro::Task<Json> getExpenses(QDate from, QDate to, ExpenseReportFilter filter = {});
    QCoro::Task<Json> getOrdersList(QDate from, QDate to, OrdersListFilter filter = {});
    QCoro::Task<Json> getSalesByProduct(QDate from, QDate to, SalesByProductFilter filter = {});
    QCoro::Task<Json> getCashMovements(QDate from, QDate to, int page,
                                       std::optional<QString> sessionId = std::nullopt,
                                       std::optional<QString> type = std::nullopt);
    QCoro::Task<Json> getSaleProfitability(QDate from, QDate to, QString eventType, int page,
                                           std::optional<QString> search, QString source,
                                           std::optional<QString> variantId);
    QCoro::Task<Json> getInventoryReconciliation(QDate from, QDate to,
                                                 std::optional<QString> locationId,
                                                 std::optional<QString> variantId);
    QCoro::Task<Json> getInventoryStockMovements(QDate from, QDate to,
                                                 std::optional<QString> locationId,
                                                 std::optional<QString> variantId);
    QCoro::Task<Json> getInventoryValuation(std::optional<QString> locationId = std::nullopt);
    QCoro::Task<Json> getInventoryExpiry(int horizonDays);
    QCoro::Task<Json> getInventoryLowStock(std::optional<int> threshold = std::nullopt);
    QCoro::Task<Json> getInventoryDeadStock(int days);
    QCoro::Task<Json> getInventoryOutOfStock(bool includeInactive);
    QCoro::Task<Json> getInventoryByCollection(bool includeInactive);
    QCoro::Task<Json> getInventoryByTag(bool includeInactive);
    QCoro::Task<Json> getXReport(std::optional<QString> sessionId = std::nullopt);
    QCoro::Task<Json> getZReport(QString sessionId);

    // The backend's name without any folder part and ending in ".pdf"; "z-report_<id>.pdf"
    // when it names nothing usable. Failures pass through unchanged.
    QCoro::Task<ReportExportBytes> getZReportPdf(QString sessionId,
                                                 QString paper = QStringLiteral("a4"));

    // The report as a "csv" or "pdf" file, named as the backend names it but always with the
    // format's own extension (another one is replaced) and never with a folder part.
    QCoro::Task<ReportExportBytes> exportReport(QString format, ReportQuery params,
                                                std::optional<QString> section, QString report);

    // Five reports started at once; fails with the first failure, no partial overview.
    QCoro::Task<ReportsOverview> getOverview(QDate from, QString source, QDate to);

    // A server-given export name made safe: last path element, the format's extension.
    static QString exportFileName(const QString &suggested, const QString &format,
                                  const QString &report);

private:
    std::shared_ptr<ReportsApi> m_api;
};

extern const Provider<std::shared_ptr<ReportsRepository>> reportsRepositoryProvider;

} // namespace kelvra
