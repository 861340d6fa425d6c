#pragma once
// The retail backend's read-only reports under "/api/v1/reports/": each asks for one report
// with its period (dates already "yyyy-MM-dd") and filters and gives the decoded answer back
// untouched; the exports and the till session's Z-report come back as files.

#include "data/api/report_query.h"
#include "data/models/reports/report_export.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class ApiClient;
struct HttpResponse;

// A report the backend does not serve yet (an older retail backend answered 404).
class UnsupportedReportException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OrdersListFilter {
    std::optional<QString> customerId;
    QString direction = QStringLiteral("desc");
    std::optional<QString> financialStatus;
    std::optional<QString> fulfillmentStatus;
    std::optional<QString> gateway;
    QString groupBy = QStringLiteral("none");
    int page = 1;
    int perPage = 50;
    std::optional<QString> search;
    QString sort = QStringLiteral("created_at");
    QString source = QStringLiteral("all");
    std::optional<QString> staffId;
};

struct SalesByProductFilter {
    QString direction = QStringLiteral("desc");
    QString groupBy = QStringLiteral("product");
    bool includeZero = false;
    int page = 1;
    int perPage = 50;
    std::optional<QString> productStatus;
    std::optional<QString> productType;
    std::optional<QString> search;
    QString sort = QStringLiteral("revenue");
    std::optional<QString> tag;
    std::optional<QString> vendor;
};

struct ExpenseReportFilter {
    std::optional<QString> vendorId;
    std::optional<QString> categoryId;
    std::optional<QString> locationId;
    std::optional<QString> status;
    std::optional<QString> paymentStatus;
};

class ReportsApi {
public:
    explicit ReportsApi(std::shared_ptr<ApiClient> client);

    QCoro::Task<Json> getSalesSummary(QString from, QString to, QString source);
    QCoro::Task<Json> getSalesByPayment(QString from, QString to, QString source);
    QCoro::Task<Json> getSalesByStaff(QString from, QString to, QString source);
    QCoro::Task<Json> getSalesByDay(QString from, QString to, QString source);
    QCoro::Task<Json> getSalesByHour(QString from, QString to, QString source);
    QCoro::Task<Json> getSalesByDayPayment(QString from, QString to);
    QCoro::Task<Json> getTopProducts(QString from, QString to,
                                     std::optional<QString> sort = std::nullopt,
                                     std::optional<int> limit = std::nullopt);
    QCoro::Task<Json> getRefunds(QString from, QString to);
    QCoro::Task<Json> getTaxSummary(QString from, QString to);
    QCoro::Task<Json> getProfitMargin(QString from, QString to);
    QCoro::Task<Json> getCustomerAnalytics(QString from, QString to);
    QCoro::Task<Json> getStaffPerformance(QString from, QString to);
    QCoro::Task<Json> getPosSummary(QString from, QString to);
    QCoro::Task<Json> getBatchProfitability(QString from, QString to,
                                            std::optional<QString> variantId);
    QCoro::Task<Json> getExpenses(QString from, QString to, ExpenseReportFilter filter);
    QCoro::Task<Json> getOrdersList(QString from, QString to, OrdersListFilter filter);
    QCoro::Task<Json> getSalesByProduct(QString from, QString to, SalesByProductFilter filter);
    QCoro::Task<Json> getCashMovements(QString from, QString to, int page,
                                       std::optional<QString> sessionId,
                                       std::optional<QString> type);
    QCoro::Task<Json> getInventoryValuation(std::optional<QString> locationId);
    QCoro::Task<Json> getInventoryExpiry(int horizonDays);
    QCoro::Task<Json> getInventoryLowStock(std::optional<int> threshold);
    QCoro::Task<Json> getInventoryDeadStock(int days);
    QCoro::Task<Json> getInventoryOutOfStock(bool includeInactive);
    QCoro::Task<Json> getInventoryByCollection(bool includeInactive);
    QCoro::Task<Json> getInventoryByTag(bool includeInactive);
    QCoro::Task<Json> getInventoryStockMovements(QString from, QString to,
                                                 std::optional<QString> locationId,
                                                 std::optional<QString> variantId);
    // The accounting reports: the whole answer, checked for `data`, its list and `totals`.
    QCoro::Task<Json> getInventoryReconciliation(QString from, QString to,
                                                 std::optional<QString> locationId,
                                                 std::optional<QString> variantId);
    QCoro::Task<Json> getSaleProfitability(QString from, QString to, QString source,
                                           std::optional<QString> search,
                                           std::optional<QString> variantId, QString eventType,
                                           int page);
    QCoro::Task<Json> getXReport(std::optional<QString> sessionId);
    QCoro::Task<Json> getZReport(QString sessionId);

    // GET the session's Z-report with "paper" ("a4" or "receipt"), as bytes. The name is the
    // Content-Disposition's, else "z-report_<id>.pdf", unchanged: callers clean it.
    QCoro::Task<ReportExportBytes> getZReportPdf(QString sessionId, QString paper);

    // The report `report` (its path below "/api/v1/reports/") as a "csv" or "pdf" file. The
    // name is the Content-Disposition's, else the report's with "_" for "/"; callers clean it.
    QCoro::Task<ReportExportBytes> exportReport(QString report, QString format, ReportQuery params,
                                                std::optional<QString> section = std::nullopt);

    // "/api/v1/reports/" and the report's own path, each segment percent-encoded.
    static QString reportPath(const QString &report);

    // The filename (or filename*) parameter of a Content-Disposition value, trimmed and
    // percent-decoded; none when it names no file.
    static std::optional<QString> fileNameFromDisposition(const QByteArray &header);
    // The body of a JSON refusal as text: UTF-8 (Latin-1 when it is not), its "message" when
    // it has one, cut to 400 characters and "…"; none for an empty body.
    static std::optional<QString> jsonErrorText(const QByteArray &body);

    // The file an export answered with, `format` ("csv" or "pdf") being the kind asked for;
    // the name is the Content-Disposition's, else `fallback`. Every export reads its answer
    // here. A body of another kind is no file, so nothing is saved under the asked name: a
    // ReportExportException with the server's "message" when it sent one, else "The server
    // sent no PDF file." (a JSON body is never shown).
    static ReportExportBytes exportedFile(const HttpResponse &response, const QString &format,
                                          const QString &fallback);

private:
    QCoro::Task<Json> getJson(QString path, ReportQuery query);
    QCoro::Task<Json> getAccountingReport(QString report, ReportQuery query, QString listMember);
    QCoro::Task<ReportExportBytes> download(QString path, ReportQuery query, QString format,
                                            QString fallback, std::optional<QByteArray> accept);

    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ReportsApi>> reportsApiProvider;

} // namespace kelvra
