// Speed of a sale's receipt on a network printer: the receipt printer holder lays out a 40-line
// receipt, rasterises it and sends it over loopback TCP to a listener standing in for port 9100.

#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/utils/clock.h"

#include <QtCore/QCoreApplication>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace kelvra;

namespace {

ReceiptData printerBenchReceipt()
{
    ReceiptData::Fields fields;
    fields.orderNumber = QStringLiteral("#1042");
    fields.date = QDateTime(QDate(2025, 1, 1), QTime(12, 30));
    fields.storeName = QStringLiteral("Kelvra Corner Shop");
    fields.storeAddress = QStringLiteral("12 Harbour Road, Male");
    fields.storePhone = QStringLiteral("+960 300 1234");
    Money subtotal;
    for (int i = 0; i < 40; ++i) {
        ReceiptItem::Fields item;
        item.title = QStringLiteral("Product number %1").arg(i + 1);
        item.variantTitle = i % 3 == 0 ? QStringLiteral("Large") : QString();
        item.quantity = i % 4 == 0 ? 1.25 : 2;
        item.unitPrice = Money::fromReal(10.5 + i);
        item.lineTotal = Money::fromReal(item.quantity * (10.5 + i));
        item.sku = QStringLiteral("SKU-%1").arg(1000 + i);
        subtotal += item.lineTotal;
        fields.items.append(ReceiptItem(item));
    }
    fields.subtotal = subtotal;
    fields.taxAmount = Money::fromReal(subtotal.toReal() * 0.08);
    fields.total = subtotal + fields.taxAmount;
    fields.paymentMethod = QStringLiteral("cash");
    fields.amountPaid = fields.total;
    fields.currency = QStringLiteral("MVR");
    return ReceiptData(fields);
}

void BM_ReceiptPrintToLoopbackPrinter(benchmark::State &state)
{
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost)) {
        state.SkipWithError("no loopback listener");
        return;
    }
    QTcpSocket *peer = nullptr;
    QObject::connect(&listener, &QTcpServer::newConnection,
                     [&] { peer = listener.nextPendingConnection(); });
    ThermalPrinterNotifier printer(Clock::system());
    ThermalPrinterConfig config;
    config.name = QStringLiteral("Bench");
    config.address = QStringLiteral("127.0.0.1");
    config.port = listener.serverPort();
    printer.configure(config);
    const ReceiptData data = printerBenchReceipt();
    const ReceiptSettingsModel settings =
        ReceiptSettingsModel::fromJson({{"show_logo", false}, {"paper_size", "80mm"}});
    QByteArray received;
    for (auto _ : state) {
        received.clear();
        if (!QCoro::waitFor(printer.printReceipt(data, {}, settings))) {
            state.SkipWithError("printReceipt answered false");
            return;
        }
        // Everything sent has reached the OS; take what the printer side got.
        QCoreApplication::processEvents();
        while (peer && (peer->bytesAvailable() > 0 || peer->waitForReadyRead(50)))
            received += peer->readAll();
    }
    const QByteArray expectedStart("\x1b\x40\x1b\x61\x01\x1d\x76\x30\x00\x48\x00", 11);
    if (!received.startsWith(expectedStart)) {
        state.SkipWithError("the printer did not receive a 576-dot raster job");
        return;
    }
    state.counters["bytes_received"] = static_cast<double>(received.size());
}
BENCHMARK(BM_ReceiptPrintToLoopbackPrinter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
