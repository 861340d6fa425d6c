#include "services/printing/restaurant/table_qr_card.h"

#include "services/printing/pdf_exact_page.h"
#include "services/printing/qr_symbol.h"
#include "services/printing/receipt_fonts.h"

#include <QtCore/QBuffer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextOption>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelvra {
namespace {

constexpr double kTableQrCardPointsPerMm = 72.0 / 25.4;

// One item of the card's column: a text in a face, or the code; `gapAfter` points below it.
struct TableQrCardItem {
    QString text;
    QFont font;
    bool isCode = false;
    double gapAfter = 0;
    double height = 0;
};

double tableQrCardTextHeight(const QString &text, const QFont &font, double width,
                             QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    return metrics
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWrapAnywhere, text)
        .height();
}

} // namespace

ReceiptPageFormat TableQrCard::pageFormat()
{
    return ReceiptPageFormat{kWidthMm * kTableQrCardPointsPerMm,
                             kHeightMm * kTableQrCardPointsPerMm, 0.0};
}

QString TableQrCard::jobName(const QString &tableName)
{
    return QStringLiteral("Table_QR_") + tableName;
}

QByteArray TableQrCard::render(const TableQrCardContent &content)
{
    const std::optional<QrSymbol> symbol = QrSymbol::encode(content.url);
    if (!symbol)
        throw std::invalid_argument("The table's link makes no QR code");

    const QSizeF page(kWidthMm * kTableQrCardPointsPerMm, kHeightMm * kTableQrCardPointsPerMm);
    const double margin = kMarginMm * kTableQrCardPointsPerMm;
    const QRectF area(margin, margin, page.width() - 2 * margin, page.height() - 2 * margin);
    const QString sans = receipt_fonts::familyFor(QStringLiteral("sans"));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit is one point
        writer.setCreator(QStringLiteral("Kelvra POS"));
        writer.setTitle(jobName(content.tableName));
        writer.setPageLayout(
            QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));

        std::vector<TableQrCardItem> items{
            {content.storeName, receipt_fonts::font(sans, 18, true), false, 12},
            {content.tableName, receipt_fonts::font(sans, 16, false), false, 16},
            {QString(), QFont(), true, 16},
            {QStringLiteral("Scan to order"), receipt_fonts::font(sans, 12, false), false, 8},
            {content.url, receipt_fonts::font(sans, 8, false), false, 0},
        };
        double total = 0;
        for (TableQrCardItem &item : items) {
            item.height = item.isCode
                              ? kQrPoints
                              : tableQrCardTextHeight(item.text, item.font, area.width(), &writer);
            total += item.height + item.gapAfter;
        }

        QPainter painter(&writer);
        painter.setClipRect(QRectF(QPointF(0, 0), page));
        painter.setPen(Qt::black);
        double y = area.top() + std::max(0.0, (area.height() - total) / 2);
        for (const TableQrCardItem &item : items) {
            if (item.isCode) {
                const QRectF code(area.center().x() - kQrPoints / 2, y, kQrPoints, kQrPoints);
                symbol->paint(painter, code, Qt::black);
            } else {
                painter.setFont(item.font);
                painter.drawText(QRectF(area.left(), y, area.width(), item.height),
                                 Qt::AlignHCenter | Qt::TextWrapAnywhere, item.text);
            }
            y += item.height + item.gapAfter;
        }
        painter.end();
    }
    return pdfWithExactPageSize(buffer.data(), page);
}

} // namespace kelvra
