#pragma once
// Reading back what a data access object wrote, through the engine itself.

#include "data/local/database/app_database.h"
#include "support/async_test.h"

#include <QtCore/QStringList>

namespace kelvra::test {

// The first row of `query` as texts (integers in decimal, reals with one decimal, NULL as
// "<null>"); empty when there is no row.
inline QStringList firstRow(AppDatabase &db, const QString &query)
{
    return await(db.run([query](SqliteConnection &c) {
        QStringList values;
        auto statement = c.prepare(query);
        if (statement.step()) {
            for (int i = 0; i < statement.columnCount(); ++i) {
                const SqlValue v = statement.value(i);
                if (const auto *n = std::get_if<std::int64_t>(&v))
                    values << QString::number(*n);
                else if (const auto *d = std::get_if<double>(&v))
                    values << QString::number(*d, 'f', 1);
                else if (const auto *s = std::get_if<QString>(&v))
                    values << *s;
                else
                    values << QStringLiteral("<null>");
            }
        }
        return values;
    }));
}

inline QString rowCount(AppDatabase &db, const QString &table)
{
    return firstRow(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0);
}

} // namespace kelvra::test
