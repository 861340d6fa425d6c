#pragma once
// Handing a generated document (statement, invoice, quotation, image) to the user. On the
// desktop the bytes are saved to the Downloads folder under a clean, unused name and opened
// with the system's viewer.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

class DocumentShare {
public:
    virtual ~DocumentShare() = default;
    // Completes once the file has been offered; failures reach the caller.
    virtual QCoro::Task<> share(QByteArray bytes, QString fileName) = 0;

    static DocumentShare &platform();
};

QCoro::Task<> shareOrDownloadBytes(QByteArray bytes, QString fileName);

} // namespace kelvra
