#include "services/printing/qr_symbol.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <qrencode.h>

#include <memory>

namespace kelvra {

std::optional<QrSymbol> QrSymbol::encode(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    // Eight-bit mode carries the UTF-8 bytes as they are; version 0 picks the smallest fit.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()),
                          0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    const int size = code->width;
    std::vector<bool> dark(static_cast<size_t>(size) * size);
    for (size_t i = 0; i < dark.size(); ++i)
        dark[i] = (code->data[i] & 1) != 0;
    return QrSymbol(size, std::move(dark));
}

void QrSymbol::paint(QPainter &painter, const QRectF &target, const QColor &color) const
{
    if (m_size <= 0)
        return;
    const double module = target.width() / m_size;
    for (int y = 0; y < m_size; ++y) {
        int x = 0;
        while (x < m_size) {
            if (!isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_size && isDark(x, y))
                ++x;
            painter.fillRect(QRectF(target.left() + start * module, target.top() + y * module,
                                    (x - start) * module, module),
                             color);
        }
    }
}

} // namespace kelvra
