#pragma once
// Receipts hold Money; the tests' tables keep the reals they were written in. The real of
// whole cents is the nearest double to the two-decimal text, so 4.23 compares equal.

#include "data/models/money.h"

#include <optional>

namespace kelvra::test {

inline double realOf(const Money &amount)
{
    return amount.toReal();
}

inline std::optional<double> realOf(const std::optional<Money> &amount)
{
    return amount ? std::optional<double>(amount->toReal()) : std::nullopt;
}

} // namespace kelvra::test
