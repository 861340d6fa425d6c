#include "support/demo_printers.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "support/demo_routes.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra::test {

QList<PreparationPrinterDestination> demoBistroPrinterDestinations(quint16 barPort)
{
    // The Bar prints on paper only; the other stations show their tickets on kitchen displays.
    PreparationPrinterDestination bar;
    bar.stationId = u"ks-3"_s;
    bar.stationName = u"Bar"_s;
    bar.address = u"127.0.0.1"_s;
    bar.port = barPort;
    return {bar};
}

QCoro::Task<bool> assignDemoBistroPrinters(AppDatabase &database, quint16 barPort)
{
    const QString key =
        cache_keys::restaurantPrintProfilePreparation(QString::fromLatin1(demo::kBistroId));
    auto reading = database.cacheDao().get(key);
    const std::optional<QString> kept = co_await std::move(reading);
    if (kept && !preparationDestinationsFromDocument(kept).isEmpty())
        co_return false;
    auto writing = database.cacheDao().set(
        key, preparationDestinationsDocument(demoBistroPrinterDestinations(barPort)));
    co_await std::move(writing);
    co_return true;
}

DemoPrinter::DemoPrinter(QString name, quint16 port, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        throw std::runtime_error((u"the "_s + m_name + u" printer cannot listen on 127.0.0.1:"_s +
                                  QString::number(port) + u": "_s + m_server->errorString())
                                     .toStdString());
    m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &DemoPrinter::accept);
}

DemoPrinter::~DemoPrinter() = default;

void DemoPrinter::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_open.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket] { m_open[socket] += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void DemoPrinter::finish(QTcpSocket *socket)
{
    QByteArray ticket = m_open.take(socket) + socket->readAll();
    socket->deleteLater();
    if (ticket.isEmpty())
        return;
    m_tickets.append(ticket);
    Q_EMIT printed(ticket);
}

QString DemoPrinter::ticketText(const QByteArray &bytes)
{
    // ESC and GS start the commands a ticket uses; each is skipped with its parameters.
    QByteArray text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes.at(i));
        const char command = i + 1 < bytes.size() ? bytes.at(i + 1) : '\0';
        if (byte == 0x1B) {
            i += command == '@' ? 1 : command == 'p' ? 4 : command == 'B' ? 3 : 2;
            continue;
        }
        if (byte == 0x1D) {
            const unsigned char mode =
                i + 2 < bytes.size() ? static_cast<unsigned char>(bytes.at(i + 2)) : 0;
            i += command == 'V' && (mode == 65 || mode == 66) ? 3 : 2;
            continue;
        }
        if (byte == '\n' || byte >= 0x20)
            text += static_cast<char>(byte);
    }
    return QString::fromLatin1(text).trimmed();
}

} // namespace kelvra::test
