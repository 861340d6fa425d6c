#pragma once
// The byte paths to a receipt printer below its holder: the kept-open TCP connection of a
// network printer and the raw job of a USB one (a spooler queue or a raw port). Every wait is
// bounded on the clock and none blocks the event loop. The waits are tasks of their own that
// never touch the object that started them, so their owner may go while they run.

#include "foundation/platform/raw_print_spooler.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QTcpSocket;

namespace kelvra {

class Clock;

class ThermalPrinterSocket {
public:
    explicit ThermalPrinterSocket(Clock &clock);
    ~ThermalPrinterSocket();
    ThermalPrinterSocket(const ThermalPrinterSocket &) = delete;
    ThermalPrinterSocket &operator=(const ThermalPrinterSocket &) = delete;

    bool isOpen() const { return m_socket != nullptr; }
    // Drops the connection there is and starts one to host:port; answers its number.
    // `peerClosed` runs when the peer closes it while it is still the current one.
    std::uint64_t open(const QString &host, quint16 port, std::function<void()> peerClosed);
    bool isCurrent(std::uint64_t connection) const;
    // An empty text once the current connection is made, else why not ("Connection timed
    // out" after `limit`).
    QCoro::Task<QString> connected(std::chrono::milliseconds limit) const;
    // Hands `bytes` to the current connection, which must be open; an empty text once the OS
    // has taken every byte, else why not ("write timed out" after `limit`).
    QCoro::Task<QString> write(const QByteArray &bytes, std::chrono::milliseconds limit);
    // Closes the current connection at once.
    void drop();

private:
    Clock &m_clock;
    QTcpSocket *m_socket = nullptr;
    std::uint64_t m_connection = 0;
};

// Sends `bytes` as one raw job: to the spooler queue called `target`, else to the raw port of
// that name. Runs on the pool, as a spooler may block for as long as it likes; none when
// `limit` passes first (the job itself runs on to its end). False when neither the spooler
// nor a port knows the name; throws the raw port's write error. `origin` names the job in the
// log.
QCoro::Task<std::optional<bool>> sendRawPrinterJob(Clock &clock, spooler::Spooler &spooler,
                                                   QString target, QByteArray bytes,
                                                   std::chrono::milliseconds limit, QString origin);

} // namespace kelvra
