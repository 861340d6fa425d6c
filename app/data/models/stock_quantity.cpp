#include "data/models/stock_quantity.h"

#include <QtCore/QHashFunctions>

#include <algorithm>

namespace kelvra {

StockQuantity StockQuantity::lessSold(std::int64_t sold) const
{
    if (const auto *whole = std::get_if<std::int64_t>(&m_value))
        return StockQuantity(std::max<std::int64_t>(0, *whole - sold));
    return StockQuantity(std::max(0.0, std::get<double>(m_value) - static_cast<double>(sold)));
}

QString StockQuantity::toString() const
{
    return json::textOf(toJson());
}

std::size_t StockQuantity::hash() const
{
    if (const auto *whole = std::get_if<std::int64_t>(&m_value))
        return qHashMulti(0, *whole);
    return qHashMulti(1, std::get<double>(m_value));
}

} // namespace kelvra
