#pragma once
// A stock figure as the server sent it: an integer stays an integer and a real stays real,
// so weighed goods keep their fraction and a cached copy writes back what was read.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <cstddef>
#include <cstdint>

namespace kelvra {

class StockQuantity {
public:
    StockQuantity() = default;
    StockQuantity(std::int64_t value)
        : m_value(value)
    {}
    StockQuantity(int value)
        : m_value(std::int64_t{value})
    {}
    StockQuantity(double value)
        : m_value(value)
    {}

    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_value); }
    double toDouble() const { return numberToDouble(m_value); }
    const Number &number() const { return m_value; }

    // This less `sold`, never below zero; an integer stays an integer.
    StockQuantity lessSold(std::int64_t sold) const;

    Json toJson() const { return NumConverter::toJson(m_value); }
    QString toString() const;
    std::size_t hash() const;
    bool operator==(const StockQuantity &other) const { return m_value == other.m_value; }

private:
    Number m_value = std::int64_t{0};
};

} // namespace kelvra
