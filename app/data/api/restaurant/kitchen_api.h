#pragma once
// The kitchen display's reads of the restaurant backend: its stations and its tickets, all or
// one station's, each read through the kitchen records. The backend wraps every payload under
// "data"; this class unwraps it. No retry, cache or state beyond the client.

#include "data/models/restaurant/kitchen_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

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

    // The tickets of an answer body: it must be an object with a "data" list (else
    // RecordFormatException). Elements that are not objects are skipped silently; a ticket
    // that does not read is skipped and logged under "kelvra.KitchenApi" with its position
    // and id. The rest keep the list's order.
    static QList<KitchenTicketModel> _parseTickets(const Json &body);
    // The stations of an answer body, read as above but failing on the first bad one.
    static QList<KitchenStationModel> _parseStations(const Json &body);

private:
    QCoro::Task<QList<KitchenTicketModel>> ticketsAt(QString path);

    std::shared_ptr<ApiClient> m_client;
};

// Over the restaurant client; a new client gives a new KitchenApi.
extern const Provider<std::shared_ptr<KitchenApi>> kitchenApiProvider;

} // namespace kelvra
