#include "support/solid_png.h"

#include <QtCore/QBuffer>

namespace kelvra::test {

QByteArray solidPng(QSize size, QColor color, QImage::Format format)
{
    QImage image(size, format);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace kelvra::test
