#pragma once

// The cash drawer benchmarks' common ground: a busy day's drawer session as the server sends it.

#include <QtCore/QByteArray>

namespace kelvra::bench {

inline constexpr int kCashDrawerBenchMovements = 5000;

// The session answer of a busy day: 5,000 cash sales and refunds among paid outs, drops, tip
// outs and no-sales, as the bytes the server sends.
QByteArray cashDrawerBenchAnswer();

} // namespace kelvra::bench
