#pragma once
// The demo bistro's paper printers. Printer assignments are kept on the device, not by the
// server, so the demo brings both halves: the fake backend program serves each printer as a
// loopback ESC/POS listener, and the demo's device database is given their assignment to the
// bistro's stations before the program starts (scripts/run --demo), so a drink sent from a
// table prints on the Bar printer without anyone assigning it first.

#include "data/models/restaurant/preparation_print_models.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

class QTcpServer;
class QTcpSocket;

namespace kelvra {
class AppDatabase;
} // namespace kelvra

namespace kelvra::test {

// The Bar printer's port beside the fake backend's three services (retail, restaurant, auth).
inline constexpr quint16 kDemoBarPrinterPortOffset = 3;

// The bistro's stations that print on paper, each on its loopback printer: the Bar on
// 127.0.0.1:`barPort`.
QList<PreparationPrinterDestination> demoBistroPrinterDestinations(quint16 barPort);

// Gives the device database the demo bistro's printer assignments, unless it holds some
// already (a newcomer's own choice stays). True when they were written.
QCoro::Task<bool> assignDemoBistroPrinters(AppDatabase &database, quint16 barPort);

// A network ESC/POS printer on 127.0.0.1: it takes what each connection sends and, when the
// sender closes, keeps it as one ticket and says so.
class DemoPrinter : public QObject {
    Q_OBJECT

public:
    // Listens at once; throws std::runtime_error when the port is taken.
    DemoPrinter(QString name, quint16 port, QObject *parent = nullptr);
    ~DemoPrinter() override;

    const QString &name() const { return m_name; }
    quint16 port() const { return m_port; }
    // The tickets printed, in the order they ended.
    const QList<QByteArray> &tickets() const { return m_tickets; }

    // The printable text of a ticket: its lines without the printer's commands.
    static QString ticketText(const QByteArray &bytes);

Q_SIGNALS:
    void printed(const QByteArray &ticket);

private:
    void accept();
    void finish(QTcpSocket *socket);

    QString m_name;
    quint16 m_port = 0;
    QTcpServer *m_server;
    QHash<QTcpSocket *, QByteArray> m_open;
    QList<QByteArray> m_tickets;
};

} // namespace kelvra::test
