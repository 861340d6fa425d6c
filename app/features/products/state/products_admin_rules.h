#pragma once
// The rules of the back office's product list apart from its widgets: the status chips, the
// count badge, what a row shows (price range, subtitle, status), which actions its menu offers,
// when a scheduled publication is really a publication now, and the export's filters.

#include "data/models/product_model.h"
#include "data/models/reports/report_export.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProviderContainer;

enum class ProductStatusFilter { all, active, draft, archived };

// "All", "Active", "Draft", "Archived".
QString productStatusFilterLabel(ProductStatusFilter filter);
// The label in lower case: the status it matches and the one the export sends.
QString productStatusFilterStatus(ProductStatusFilter filter);

// The chip of the product's status (compared in lower case); "All" for any other status.
ProductStatusFilter productStatusChip(const ProductModel &product);
// Whether the chip lets the product through.
bool productStatusFilterKeeps(ProductStatusFilter filter, const ProductModel &product);
// The loaded products the chip lets through; "All" shares the list given.
PagedRows<ProductModel> productsShown(const PagedRows<ProductModel> &products,
                                      ProductStatusFilter filter);
// The number shown, "+" after it while more pages may come and no search or collection is
// applied; empty when none is shown.
QString productsCountBadge(qsizetype shown, bool hasMore, bool filtered);

// "MVR 10.00–10.01", or one price when the two are within a cent; none without prices.
std::optional<QString> productPriceLabel(const ProductModel &product, const QString &currency);
// Vendor · "N variant(s)" · "SKU …" of the first variant.
QString productSubtitle(const ProductModel &product);
// The status with its first letter in upper case, "—" when empty.
QString productStatusPillText(const QString &status);
// Active with a publication time not after now.
bool productPublishedNow(const ProductModel &product, const QDateTime &now);
// The first image's address, else the default variant's.
std::optional<QString> productPictureUrl(const ProductModel &product);

struct ProductMenuEntries {
    bool edit = false;
    bool duplicate = false;
    bool createOrder = false;
    bool publishNow = false;
    bool schedulePublish = false;
    bool unpublish = false;
    bool remove = false;
};
ProductMenuEntries productMenuEntries(const ProductModel &product, bool canManage, bool canDelete,
                                      bool canCreateOrders, const QDateTime &now);

// A chosen publication time that is not after now publishes at once.
struct ProductSchedule {
    std::optional<QDateTime> publishedAt;
    // "Product published", or "Publish scheduled for " and the time (local,
    // "yyyy-MM-dd HH:mm:ss.zzz").
    QString message;
};
ProductSchedule productSchedule(const QDateTime &chosen, const QDateTime &now);

// The list's export: the chip's status ("all" for All) and the trimmed search, when any.
QCoro::Task<ReportExportBytes> exportProductList(ProviderContainer &container,
                                                 ProductStatusFilter filter, QString search,
                                                 QString format);

} // namespace kelvra
