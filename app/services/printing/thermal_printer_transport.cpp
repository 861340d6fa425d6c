#include "services/printing/thermal_printer_transport.h"

#include "foundation/utils/async/first_within.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <QtNetwork/QTcpSocket>

#include <memory>
#include <stdexcept>
#include <utility>

namespace kelvra {

namespace {

// Waits for the socket to connect, or to hand every buffered byte to the OS; an empty text
// means it did. The limit runs on the clock, so a silent peer cannot hold the caller.
QCoro::Task<QString> awaitThermalSocket(QTcpSocket *socket, Clock &clock,
                                        std::chrono::milliseconds limit, bool writing,
                                        QString timeoutText)
{
    auto result = std::make_shared<SharedResult<QString>>();
    auto context = std::make_unique<QObject>();
    if (writing) {
        QObject::connect(socket, &QTcpSocket::bytesWritten, context.get(), [socket, result] {
            if (socket->bytesToWrite() == 0)
                result->setValue(QString());
        });
    } else {
        QObject::connect(socket, &QTcpSocket::connected, context.get(),
                         [result] { result->setValue(QString()); });
    }
    QObject::connect(socket, &QTcpSocket::errorOccurred, context.get(),
                     [socket, result] { result->setValue(socket->errorString()); });
    QObject::connect(socket, &QObject::destroyed, context.get(),
                     [result] { result->setValue(QStringLiteral("connection closed")); });
    auto timer = clock.createTimer();
    timer->start(limit, false, [result, timeoutText] { result->setValue(timeoutText); });
    if (writing && socket->bytesToWrite() == 0)
        result->setValue(QString());
    QString outcome = co_await result->wait();
    co_return outcome;
}

QCoro::Task<QString> thermalSocketAnswer(QString text)
{
    co_return text;
}

} // namespace

ThermalPrinterSocket::ThermalPrinterSocket(Clock &clock)
    : m_clock(clock)
{}

ThermalPrinterSocket::~ThermalPrinterSocket()
{
    drop();
}

std::uint64_t ThermalPrinterSocket::open(const QString &host, quint16 port,
                                         std::function<void()> peerClosed)
{
    drop();
    auto *socket = new QTcpSocket();
    m_socket = socket;
    QObject::connect(socket, &QTcpSocket::disconnected, socket,
                     [this, socket, peerClosed = std::move(peerClosed)] {
                         if (m_socket == socket)
                             peerClosed();
                     });
    socket->connectToHost(host, port);
    return ++m_connection;
}

bool ThermalPrinterSocket::isCurrent(std::uint64_t connection) const
{
    return m_socket && m_connection == connection;
}

QCoro::Task<QString> ThermalPrinterSocket::connected(std::chrono::milliseconds limit) const
{
    return awaitThermalSocket(m_socket, m_clock, limit, false,
                              QStringLiteral("Connection timed out"));
}

QCoro::Task<QString> ThermalPrinterSocket::write(const QByteArray &bytes,
                                                 std::chrono::milliseconds limit)
{
    QTcpSocket *socket = m_socket;
    if (socket->write(bytes) != bytes.size())
        return thermalSocketAnswer(socket->errorString());
    return awaitThermalSocket(socket, m_clock, limit, true, QStringLiteral("write timed out"));
}

void ThermalPrinterSocket::drop()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

QCoro::Task<std::optional<bool>> sendRawPrinterJob(Clock &clock, spooler::Spooler &spooler,
                                                   QString target, QByteArray bytes,
                                                   std::chrono::milliseconds limit, QString origin)
{
    spooler::Spooler *queues = &spooler;
    auto job =
        runInThreadPool([queues, name = target.toStdString(), raw = bytes.toStdString()]() -> bool {
            if (spooler::sendRawBytesToWindowsPrinter(*queues, name, raw))
                return true;
            const std::optional<std::string> device = spooler::rawDevicePathFor(name);
            if (!device)
                return false;
            std::string error;
            if (!queues->writeExistingDevice(*device, raw, error))
                throw std::runtime_error(error);
            return true;
        });
    std::optional<bool> sent =
        co_await firstWithin(clock, limit, std::move(job), std::move(origin));
    co_return sent;
}

} // namespace kelvra
