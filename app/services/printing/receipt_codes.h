#pragma once
// The module patterns of the receipt's machine-readable codes, drawn by the receipt layout as
// vector rectangles so they stay sharp at any printer resolution.

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace kelvra::receipt_codes {

// Dark (true) and light modules of a Code 128 symbol, left to right, without quiet zones.
// Absent when the text is empty or holds characters Code 128 cannot carry.
std::optional<std::vector<bool>> code128Modules(const QString &text);

// A square QR symbol, row by row, without quiet zone; absent when the text does not fit.
struct QrModules {
    int size = 0;
    std::vector<bool> dark; // size * size, row-major
    bool at(int x, int y) const { return dark[static_cast<size_t>(y) * size + x]; }
};
std::optional<QrModules> qrModules(const QString &text);

} // namespace kelvra::receipt_codes
