#pragma once
// One SQLite value as it crosses the C API: NULL, a 64-bit integer, a real, a text or a blob.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace kelvra {

using SqlValue = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;
using SqlArgs = std::vector<SqlValue>;

// SQL column name to value, in column order.
using ColumnMap = std::vector<std::pair<QString, SqlValue>>;

inline bool isNull(const SqlValue &value)
{
    return std::holds_alternative<std::monostate>(value);
}

} // namespace kelvra
