#include "foundation/constants/app_routes.h"

#include "foundation/constants/path_segment.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString AppRoutes::customerDetailsFor(const QString &customerId)
{
    return u"/customers/"_s + pathSegment(customerId, "customerId"_L1);
}

QString AppRoutes::customerEditor(const QString &customerId)
{
    return u"/customers/"_s + pathSegment(customerId, "customerId"_L1) + u"/edit"_s;
}

QString AppRoutes::expenseDetailFor(const QString &expenseId)
{
    return u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1);
}

QString AppRoutes::expenseEditFor(const QString &expenseId)
{
    return u"/expenses/"_s + pathSegment(expenseId, "expenseId"_L1) + u"/edit"_s;
}

QString AppRoutes::inventoryBatchDetail(const QString &batchId)
{
    return u"/inventory/batches/"_s + pathSegment(batchId, "batchId"_L1);
}

QString AppRoutes::inventoryTransferDetail(const QString &transferId)
{
    return u"/inventory/transfers/"_s + pathSegment(transferId, "transferId"_L1);
}

QString AppRoutes::productEditor(const QString &productId)
{
    return u"/products/"_s + pathSegment(productId, "productId"_L1) + u"/edit"_s;
}

QString AppRoutes::productImportDetailFor(const QString &importId)
{
    return u"/products/imports/"_s + pathSegment(importId, "importId"_L1);
}

QString AppRoutes::backofficeCollectionEditor(const QString &collectionId)
{
    return u"/backoffice/products/collections/"_s + pathSegment(collectionId, "collectionId"_L1) +
           u"/edit"_s;
}

} // namespace kelvra
