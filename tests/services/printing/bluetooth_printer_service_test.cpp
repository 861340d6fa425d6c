#include "services/printing/bluetooth_printer_service.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

QString bluetoothFailureOf(QCoro::Task<> task)
{
    try {
        test::await(std::move(task));
    } catch (const BluetoothUnsupportedError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

TEST(BluetoothPrinterServiceTest, EveryRadioCallFailsWithTheUnsupportedSentence)
{
    BluetoothPrinterService service;
    const QString expected = QStringLiteral(
        "Unsupported operation: Bluetooth thermal printing is supported on Android only.");
    EXPECT_EQ(bluetoothFailureOf(service.connect(QStringLiteral("00:11:22:33:44:55"))), expected);
    EXPECT_EQ(bluetoothFailureOf(service.write("abc")), expected);
    EXPECT_EQ(bluetoothFailureOf(service.testConnection(QStringLiteral("00:11:22:33:44:55"))),
              expected);
    EXPECT_THROW(test::await(service.pairedPrinters()), BluetoothUnsupportedError);
    EXPECT_NO_THROW(test::await(service.disconnect()));
}

TEST(BluetoothPrinterServiceTest, PrintBytesFailsBeforeTheWriteStarts)
{
    BluetoothPrinterService service;
    bool writeStarted = false;
    EXPECT_FALSE(
        bluetoothFailureOf(service.printBytes(QStringLiteral("00:11:22:33:44:55"), "abc", [&] {
            writeStarted = true;
        })).isEmpty());
    EXPECT_FALSE(writeStarted);
}

TEST(BluetoothPrinterServiceTest, OperationsOfAllInstancesRunInStartOrderPastFailures)
{
    QStringList finished;
    auto track = [&finished](QCoro::Task<> task, QString name) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (...) {
        }
        finished << name;
    };
    BluetoothPrinterService first;
    BluetoothPrinterService second;
    auto a = track(first.connect(QStringLiteral("00:11:22:33:44:55")), QStringLiteral("connect"));
    auto b = track(second.disconnect(), QStringLiteral("disconnect"));
    auto c = track(BluetoothPrinterService().write("x"), QStringLiteral("write"));
    test::await(std::move(c));
    test::await(std::move(b));
    test::await(std::move(a));
    EXPECT_EQ(finished, (QStringList{"connect", "disconnect", "write"}));
}

} // namespace
} // namespace kelvra
