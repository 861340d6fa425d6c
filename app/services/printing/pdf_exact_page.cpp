#include "services/printing/pdf_exact_page.h"

#include <QtCore/QtGlobal>

namespace kelvra {

QByteArray pdfWithExactPageSize(QByteArray pdf, QSizeF size)
{
    const auto number = [](double value) { return QByteArray::number(value, 'f', 6); };
    const QByteArray rounded = "/MediaBox [0 0 " + number(qRound(size.width())) + ' ' +
                               number(qRound(size.height())) + ']';
    const QByteArray exact =
        "/MediaBox [0 0 " + number(size.width()) + ' ' + number(size.height()) + ']';
    if (exact.size() > rounded.size())
        return pdf;
    for (qsizetype at = pdf.indexOf(rounded); at >= 0; at = pdf.indexOf(rounded, at + 1))
        pdf.replace(at, rounded.size(), exact.leftJustified(rounded.size(), ' '));
    return pdf;
}

} // namespace kelvra
