#pragma once
// The card that stands on a restaurant table: one A6 portrait page (105 x 148 mm, 10 mm
// margins) with the store's name, the table's name, the QR code of the table's guest ordering
// link, "Scan to order" and the link itself, one centred column in the middle of the page.

#include "services/printing/receipt_pdf_generator.h"

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtCore/QString>

namespace kelvra {

struct TableQrCardContent {
    QString storeName;
    QString tableName;
    QString url;
};

class TableQrCard {
public:
    static constexpr double kWidthMm = 105.0;
    static constexpr double kHeightMm = 148.0;
    static constexpr double kMarginMm = 10.0;
    static constexpr double kQrPoints = 170.0;

    // The page in points; its margins are in the document, so the printer adds none.
    static ReceiptPageFormat pageFormat();
    // "Table_QR_" + the table's name.
    static QString jobName(const QString &tableName);

    // The PDF's bytes. Throws std::invalid_argument when the link makes no QR code (empty, or
    // too long for one).
    static QByteArray render(const TableQrCardContent &content);
};

} // namespace kelvra
