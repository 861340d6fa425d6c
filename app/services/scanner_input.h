#pragma once
// The two rules every scan path shares: cleaning what a keyboard-wedge scanner typed, and
// telling scanner-speed typing from a person's.

#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace kelvra {

namespace ScannerInput {

// Trimmed; the prefix removed once from the start and the suffix once from the end (an
// empty one removes nothing); trimmed again. Nothing when fewer than `minimumLength`
// characters remain.
std::optional<QString> normalize(const QString &raw, int minimumLength, const QString &prefix,
                                 const QString &suffix);

// True when there are at least two stamps and every gap between neighbours is between 0 and
// `maximumGap`, both included. Stamps are in microseconds (key-event times, a clock reading).
bool isRapidSequence(const QList<qint64> &stampsMicroseconds, std::chrono::microseconds maximumGap);

} // namespace ScannerInput

} // namespace kelvra
