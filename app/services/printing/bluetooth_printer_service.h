#pragma once
// The Bluetooth transport of receipt and kitchen printers. This platform has no Bluetooth
// stack behind it, so every radio call fails with one sentence; what stays real is the order:
// all Bluetooth operations of the program run one at a time, in start order, and a print fails
// before its write has started.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <stdexcept>

namespace kelvra {

// what() is the text callers embed: "Unsupported operation: " and the reason.
class BluetoothUnsupportedError : public std::runtime_error {
public:
    explicit BluetoothUnsupportedError(const QString &reason);
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

struct PairedBluetoothPrinter {
    QString name;
    QString address;
};

class BluetoothPrinterService {
public:
    static const QString kUnsupportedReason;

    QCoro::Task<> connect(QString address);
    QCoro::Task<> write(QByteArray bytes);
    QCoro::Task<> disconnect();
    // connect, onWriteStarted, write, then disconnect (also after a failed write or callback).
    QCoro::Task<> printBytes(QString address, QByteArray bytes,
                             std::function<void()> onWriteStarted = {});
    QCoro::Task<> testConnection(QString address);
    QCoro::Task<QList<PairedBluetoothPrinter>> pairedPrinters();

private:
    static void checkPlatform();
    static QCoro::Task<> connectNow(QString address);
    static QCoro::Task<> writeNow(QByteArray bytes);
    static QCoro::Task<> disconnectNow();
};

} // namespace kelvra
