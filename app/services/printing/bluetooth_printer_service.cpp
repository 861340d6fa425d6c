#include "services/printing/bluetooth_printer_service.h"

#include "foundation/utils/async/fifo_serializer.h"

#include <exception>

namespace kelvra {

namespace {

// One chain for every instance: instances are cheap, the radio is not.
FifoSerializer &bluetoothPrinterChain()
{
    static FifoSerializer chain;
    return chain;
}

} // namespace

const QString BluetoothPrinterService::kUnsupportedReason =
    QStringLiteral("Bluetooth thermal printing is supported on Android only.");

BluetoothUnsupportedError::BluetoothUnsupportedError(const QString &reason)
    : std::runtime_error(("Unsupported operation: " + reason).toStdString())
    , m_reason(reason)
{}

void BluetoothPrinterService::checkPlatform()
{
    throw BluetoothUnsupportedError(kUnsupportedReason);
}

QCoro::Task<> BluetoothPrinterService::connectNow(QString)
{
    checkPlatform();
    co_return;
}

QCoro::Task<> BluetoothPrinterService::writeNow(QByteArray)
{
    checkPlatform();
    co_return;
}

QCoro::Task<> BluetoothPrinterService::disconnectNow()
{
    co_return;
}

QCoro::Task<> BluetoothPrinterService::connect(QString address)
{
    auto step = [address]() -> QCoro::Task<> { co_await connectNow(address); };
    auto running = bluetoothPrinterChain().run(std::move(step));
    co_await std::move(running);
}

QCoro::Task<> BluetoothPrinterService::write(QByteArray bytes)
{
    auto step = [bytes]() -> QCoro::Task<> { co_await writeNow(bytes); };
    auto running = bluetoothPrinterChain().run(std::move(step));
    co_await std::move(running);
}

QCoro::Task<> BluetoothPrinterService::disconnect()
{
    auto step = []() -> QCoro::Task<> { co_await disconnectNow(); };
    auto running = bluetoothPrinterChain().run(std::move(step));
    co_await std::move(running);
}

QCoro::Task<> BluetoothPrinterService::printBytes(QString address, QByteArray bytes,
                                                  std::function<void()> onWriteStarted)
{
    // The steps run inside one turn of the chain, so nothing interleaves with them.
    auto steps = [address, bytes, onWriteStarted]() -> QCoro::Task<> {
        co_await connectNow(address);
        std::exception_ptr failure;
        try {
            if (onWriteStarted)
                onWriteStarted();
            co_await writeNow(bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        co_await disconnectNow();
        if (failure)
            std::rethrow_exception(failure);
    };
    auto running = bluetoothPrinterChain().run(std::move(steps));
    co_await std::move(running);
}

QCoro::Task<> BluetoothPrinterService::testConnection(QString address)
{
    auto steps = [address]() -> QCoro::Task<> {
        co_await connectNow(address);
        co_await disconnectNow();
    };
    auto running = bluetoothPrinterChain().run(std::move(steps));
    co_await std::move(running);
}

QCoro::Task<QList<PairedBluetoothPrinter>> BluetoothPrinterService::pairedPrinters()
{
    checkPlatform();
    co_return QList<PairedBluetoothPrinter>{};
}

} // namespace kelvra
