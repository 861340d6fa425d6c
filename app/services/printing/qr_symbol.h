#pragma once
// A QR symbol of a text at the lowest error correction level (L), made by libqrencode: the
// module grid without its quiet zone, for painting on screen or on paper.

#include <QtCore/QString>

#include <optional>
#include <vector>

class QColor;
class QPainter;
class QRectF;

namespace kelvra {

class QrSymbol {
public:
    // Absent for an empty text or one too long for any QR version.
    static std::optional<QrSymbol> encode(const QString &text);

    // Modules per side.
    int size() const { return m_size; }
    bool isDark(int x, int y) const { return m_dark[static_cast<size_t>(y) * m_size + x]; }

    // The dark modules in `color` over `target` (a square; the caller keeps the quiet zone
    // and the light ground), one rectangle per run of dark modules in a row.
    void paint(QPainter &painter, const QRectF &target, const QColor &color) const;

private:
    QrSymbol(int size, std::vector<bool> dark)
        : m_size(size)
        , m_dark(std::move(dark))
    {}

    int m_size = 0;
    std::vector<bool> m_dark;
};

} // namespace kelvra
