#pragma once
// A finished PDF read back as a person or a scanner would: its pages, their size, the text on
// a page and the QR code a decoder finds on it.

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace kelvra::test {

int pdfPageCount(const QByteArray &pdf);
// In points; empty when the page does not exist.
QSizeF pdfPageSize(const QByteArray &pdf, int page = 0);
QString pdfPageText(const QByteArray &pdf, int page = 0);
// The text of the QR code the page shows, rendered at 4 dots a point; empty when none reads.
QString pdfPageQrText(const QByteArray &pdf, int page = 0);

} // namespace kelvra::test
