#include "data/local/tables/order_items_table.h"

namespace kelvra {

const TableInfo &orderItemsTable()
{
    static const TableInfo table(QStringLiteral("order_items"),
                                 KELVRA_COLUMN_LIST(KELVRA_ORDER_ITEMS_COLUMNS),
                                 {QStringLiteral("id")}, {}, 1);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(OrderItem, KELVRA_ORDER_ITEMS_COLUMNS, orderItemsTable)

KELVRA_DEFINE_CHANGE_SET(OrderItemsCompanion, KELVRA_ORDER_ITEMS_COLUMNS, NoRowid, orderItemsTable)

OrderItemsCompanion OrderItemsCompanion::insert(QString orderLocalId, std::int64_t productId,
                                                QString productName, QString productSku,
                                                std::int64_t unitPriceInCents,
                                                std::int64_t subtotalInCents,
                                                std::int64_t totalInCents)
{
    OrderItemsCompanion changes;
    changes.orderLocalId = std::move(orderLocalId);
    changes.productId = productId;
    changes.productName = std::move(productName);
    changes.productSku = std::move(productSku);
    changes.unitPriceInCents = unitPriceInCents;
    changes.subtotalInCents = subtotalInCents;
    changes.totalInCents = totalInCents;
    return changes;
}

} // namespace kelvra
