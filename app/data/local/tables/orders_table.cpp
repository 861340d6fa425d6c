#include "data/local/tables/orders_table.h"

namespace kelvra {

const TableInfo &ordersTable()
{
    static const TableInfo table(QStringLiteral("orders"),
                                 KELVRA_COLUMN_LIST(KELVRA_ORDERS_COLUMNS),
                                 {QStringLiteral("local_id")}, {}, 1);
    return table;
}

KELVRA_DEFINE_ROW_RECORD(Order, KELVRA_ORDERS_COLUMNS, ordersTable)

KELVRA_DEFINE_CHANGE_SET(OrdersCompanion, KELVRA_ORDERS_COLUMNS, WithRowid, ordersTable)

OrdersCompanion OrdersCompanion::insert(QString localId, QString orderNumber, QString sessionId)
{
    OrdersCompanion changes;
    changes.localId = std::move(localId);
    changes.orderNumber = std::move(orderNumber);
    changes.sessionId = std::move(sessionId);
    return changes;
}

} // namespace kelvra
