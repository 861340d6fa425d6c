#include "data/local/daos/customers_dao.h"

#include "data/local/database/app_database.h"

namespace kelvra {

CustomersDao::CustomersDao(AppDatabase &database)
    : m_database(database)
{}

QCoro::Task<> CustomersDao::clearAll()
{
    return m_database.run([](SqliteConnection &connection) { clearAll(connection); });
}

void CustomersDao::clearAll(SqliteConnection &connection)
{
    if (connection.execute(QStringLiteral("DELETE FROM \"customers\"")) > 0)
        connection.markChanged(QStringLiteral("customers"));
}

} // namespace kelvra
