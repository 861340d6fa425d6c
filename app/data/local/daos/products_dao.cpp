#include "data/local/daos/products_dao.h"

#include "data/local/database/app_database.h"

namespace kelvra {

ProductsDao::ProductsDao(AppDatabase &database)
    : m_database(database)
{}

QCoro::Task<> ProductsDao::clearAll()
{
    return m_database.run([](SqliteConnection &connection) { clearAll(connection); });
}

void ProductsDao::clearAll(SqliteConnection &connection)
{
    if (connection.execute(QStringLiteral("DELETE FROM \"products\"")) > 0)
        connection.markChanged(QStringLiteral("products"));
}

} // namespace kelvra
