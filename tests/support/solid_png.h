#pragma once
// Pictures for the backends of tests to serve: a PNG of one colour.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtGui/QColor>
#include <QtGui/QImage>

namespace kelvra::test {

// The bytes of a PNG of `size` filled with `color`.
QByteArray solidPng(QSize size, QColor color, QImage::Format format = QImage::Format_RGB32);

} // namespace kelvra::test
