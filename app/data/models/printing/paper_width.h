#pragma once
// The two thermal rolls. Receipts use the width in millimetres; text tickets wrap to the
// characters per line. A plain value, so stored printer records can hold it.

#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class PaperWidth { mm58, mm80 };

constexpr int paperWidthMillimetres(PaperWidth width)
{
    return width == PaperWidth::mm58 ? 58 : 80;
}

constexpr int paperWidthCharsPerLine(PaperWidth width)
{
    return width == PaperWidth::mm58 ? 32 : 48;
}

// Persisted by value name: "mm58", "mm80".
QString paperWidthName(PaperWidth width);
std::optional<PaperWidth> paperWidthFromName(const QString &name);

} // namespace kelvra
