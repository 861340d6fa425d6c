#pragma once
// The kitchen display's calls to the restaurant backend: its stations, its tickets (all or one
// station's), the all-day counts and the five ticket actions, each answer read through the
// kitchen records. The backend wraps every payload under "data"; this class unwraps it. No
// retry and no cache of answers; kept beyond the client are the key of an action whose
// outcome is still open and the last tickets read, so a poll reads only what changed.

#include "data/models/restaurant/kitchen_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <mutex>
#include <optional>

namespace kelvra {

class ApiClient;

// Reads ticket lists poll after poll: a ticket whose JSON equals the one read last time under
// the same id keeps its record (sharing its data), so an unchanged board costs a comparison,
// not a read. Only the ids of the latest list are remembered. Reads run on the work pool, one
// at a time.
class KitchenTicketReader {
public:
    // As KitchenApi::_parseTickets, reusing the records of unchanged tickets.
    QList<KitchenTicketModel> read(const Json &body);
    // Tickets read anew (not reused) by the last read.
    int lastReadCount() const;

private:
    struct Kept {
        Json raw;
        KitchenTicketModel ticket;
    };
    mutable std::mutex m_mutex;
    QHash<QString, Kept> m_kept;
    int m_lastRead = 0;
};

class KitchenApi {
public:
    explicit KitchenApi(std::shared_ptr<ApiClient> client);

    // GET the tickets of every station, in the server's order.
    QCoro::Task<QList<KitchenTicketModel>> getTickets();
    // GET one station's tickets; the id is one encoded path segment, and an empty (or "." or
    // "..") id throws InvalidPathArgument before anything is sent.
    QCoro::Task<QList<KitchenTicketModel>> getTicketsByStation(QString stationId);
    // GET the stations; one station that does not read fails the whole list.
    QCoro::Task<QList<KitchenStationModel>> getStations();
    // GET the all-day counts, of one station when given ("station_id"), else of every station
    // (no query at all). The body's "data" must be an object.
    QCoro::Task<AllDayCount> getAllDayCount(std::optional<QString> stationId = std::nullopt);

    // PUT ".../tickets/<id>/start" (and "/ready", "/bump", "/recall", "/requeue") without a
    // body, answered by the changed ticket under "data". The id is one encoded segment and is
    // refused as the station id is. Each carries "Idempotency-Key: kds_" + a UUID v4. The key
    // is kept per ticket and action while the outcome is open (no answer, 408, 5xx, or a 2xx
    // that does not read), so tapping again after a lost answer resends it and the backend
    // answers the first result; any other answer ends it and the next call makes a new one.
    QCoro::Task<KitchenTicketModel> startTicket(QString ticketId);
    QCoro::Task<KitchenTicketModel> markTicketReady(QString ticketId);
    QCoro::Task<KitchenTicketModel> bumpTicket(QString ticketId);
    QCoro::Task<KitchenTicketModel> recallTicket(QString ticketId);
    QCoro::Task<KitchenTicketModel> requeueTicket(QString ticketId);

    // "kds_" followed by a fresh random UUID in its 36-character form.
    static QString newActionKey();

    // The tickets of an answer body: it must be an object with a "data" list (else
    // RecordFormatException). Elements that are not objects are skipped silently; a ticket
    // that does not read is skipped and logged under "kelvra.KitchenApi" with its position
    // and id. The rest keep the list's order.
    static QList<KitchenTicketModel> _parseTickets(const Json &body);
    static QList<KitchenTicketModel> _parseTickets(const Json &body, KitchenTicketReader &reader);
    // The stations of an answer body, read as above but failing on the first bad one.
    static QList<KitchenStationModel> _parseStations(const Json &body);

private:
    // Keys of actions whose outcome is open, by action name and ticket id.
    using OpenActionKeys = QHash<QString, QString>;

    QCoro::Task<QList<KitchenTicketModel>> ticketsAt(QString path);
    QCoro::Task<KitchenTicketModel> ticketAction(QString slot, QString path);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<OpenActionKeys> m_openKeys = std::make_shared<OpenActionKeys>();
    std::shared_ptr<KitchenTicketReader> m_reader = std::make_shared<KitchenTicketReader>();
};

// Over the restaurant client; a new client gives a new KitchenApi.
extern const Provider<std::shared_ptr<KitchenApi>> kitchenApiProvider;

} // namespace kelvra
