#pragma once
// The retail backend's listing exports: a list's filters sent to its listing path with a file
// format, the file coming back as bytes with the name the backend gives it.

#include "data/models/reports/report_export.h"
#include "foundation/state/provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

// The order list's filters as the export sends them; unset or empty ones are left out.
struct OrderExportQuery {
    // Not an aggregate: built as a temporary inside co_await (GCC 12).
    OrderExportQuery() {}

    QString format; // "csv" or "pdf"
    std::optional<QString> financialStatus;
    std::optional<QString> fulfillmentStatus;
    std::optional<QString> fulfillmentLocationId;
    bool excludePos = false;
    std::optional<QString> sourceName;
    std::optional<QString> search;
    std::optional<QString> gateway;
    // Sent as local ISO 8601 with the zone offset, exactly as given.
    std::optional<QDateTime> createdAtMin;
    std::optional<QDateTime> createdAtMax;
};

class ListingExportApi {
public:
    explicit ListingExportApi(std::shared_ptr<ApiClient> client);

    // GET /api/v1/orders with the export parameters. The name is the Content-Disposition's,
    // else "orders.<format>", unchanged: callers clean it. A JSON answer is refused with the
    // server's message.
    QCoro::Task<ReportExportBytes> exportOrders(OrderExportQuery query);
    // GET /api/v1/customers with the format, and "accepts_marketing" only when given. The name
    // is the Content-Disposition's, else "customers.<format>".
    QCoro::Task<ReportExportBytes> exportCustomers(std::optional<bool> acceptsMarketing,
                                                   QString format);
    // GET /api/v1/products with the format, "status" and "search" each only when not empty. The
    // name is the Content-Disposition's, else "products.<format>".
    QCoro::Task<ReportExportBytes> exportProducts(QString status, std::optional<QString> search,
                                                  QString format);

    // GET /api/v1/inventory: "location_id" when given, "search" when not empty, "by_location"
    // 1, one "columns[]" per key in order, "low_stock" and "out_of_stock" when given.
    QCoro::Task<ReportExportBytes> exportInventory(QString format, QStringList columns,
                                                   std::optional<QString> locationId,
                                                   std::optional<QString> search,
                                                   std::optional<bool> lowStock,
                                                   std::optional<bool> outOfStock);
    // GET /api/v1/inventory/counts with "location_id" when given.
    QCoro::Task<ReportExportBytes> exportStockCounts(QString format,
                                                     std::optional<QString> locationId);
    // One count's lines, always as CSV; named "stock_count_" and the id's first 8 characters
    // when the answer names no file.
    QCoro::Task<ReportExportBytes> exportStockCountDetail(QString countId);

private:
    // The common part of every listing export: the format (with A4 and automatic orientation
    // for a PDF), the Accept header, and the answer read as the reports read theirs (a body
    // of another kind than the format is no file).
    QCoro::Task<ReportExportBytes> exportListing(QString path, QString format,
                                                 QList<QPair<QString, QString>> parameters,
                                                 QString defaultStem);

    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<ListingExportApi>> listingExportApiProvider;

} // namespace kelvra
