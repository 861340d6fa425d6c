#pragma once
// The customers table holds no rows any operation reads; its one operation empties it when the
// local data of a session is cleared.

#include <qcoro/qcorotask.h>

namespace kelvra {

class AppDatabase;
class SqliteConnection;

class CustomersDao {
public:
    explicit CustomersDao(AppDatabase &database);

    // Deletes every row of `customers`; fails with the database's error.
    QCoro::Task<> clearAll();
    // The same on the worker, for use inside a transaction.
    static void clearAll(SqliteConnection &connection);

private:
    AppDatabase &m_database;
};

} // namespace kelvra
