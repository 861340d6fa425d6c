#pragma once
// The preparation tickets a send, a kitchen display or a reprint asks for, built from lines,
// stations and what the journal already holds. Nothing here reads or writes anything: the
// print service asks the journal and the server, then hands the answers in.

#include "data/models/restaurant/kitchen_model.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "data/models/restaurant/restaurant_order_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// How a send's lines reach stations: order item id to kitchen station id, and the reason some
// lines could not be placed.
struct PreparationStationRouting {
    std::optional<QString> error;
    QMap<QString, QString> stationByLine;
};

// The stations the server's kitchen tickets give the order's lines. A line two tickets place
// at different stations, or none places, is left out and named in the error.
PreparationStationRouting preparationStationRouting(const QList<KitchenTicketModel> &tickets,
                                                    const QList<RestaurantOrderItemModel> &lines,
                                                    const QString &orderId);

// The lines of one station's ticket; "" for lines no station was found for.
struct PreparationStationGroup {
    QString stationId;
    QList<RestaurantOrderItemModel> lines;
};

// The lines by station, stations in the order the lines first name them. An offline line
// carries its menu station; an online one goes where `routing` places it.
QList<PreparationStationGroup>
preparationStationGroups(const QList<RestaurantOrderItemModel> &lines, bool offlineLocalSend,
                         const PreparationStationRouting &routing);

// What every station ticket of one send shares.
struct PreparationSendTickets {
    QString restaurantId;
    RestaurantOrderModel order;
    PreparationPrintKind kind = PreparationPrintKind::initial;
    // Order item id to the recorded line id the ticket names; an item not in it names itself.
    QMap<QString, QString> itemToLine;
    // The station output settings of the send, by id.
    QMap<QString, KitchenStationModel> stations;
    // This device's printers.
    QList<PreparationPrinterDestination> destinations;
    PreparationStationRouting routing;
};

// The ticket of one group, made at `now`: preparing when its station and printer are known,
// else failed with the reason. None when the station shows on the kitchen display instead.
std::optional<PreparationPrintJob> preparationStationJob(const PreparationStationGroup &group,
                                                         const PreparationSendTickets &send,
                                                         const QDateTime &now);

// A kitchen display ticket to print: a new job to send, or the journal's entry given back.
struct KdsTicketPrint {
    PreparationPrintJob job;
    bool isNew = false;
};

// The job of a kitchen display ticket on `destination`: once per line of the station's
// tickets for the order, every line again when `manual`, under `reprintId` then.
// RestaurantOrderStateError "The ticket has no printable items." when nothing is left to
// print but voided lines.
KdsTicketPrint kdsTicketPrint(const KitchenTicketModel &ticket,
                              const PreparationPrinterDestination &destination,
                              const QList<PreparationPrintJob> &journal,
                              const QString &restaurantId, bool manual, const QString &reprintId,
                              const QDateTime &now);

// A copy of `original` to send again to `destination`, under `id`, made at `now`.
PreparationPrintJob preparationReprint(const PreparationPrintJob &original,
                                       const PreparationPrinterDestination &destination,
                                       bool acknowledgeDuplicate, const QString &id,
                                       const QDateTime &now);

// What a sent order says of a send intent's recorded lines.
struct SendIntentLines {
    // Recorded line id to the order item it now is: by the id it was resolved to or its own,
    // else the one item asking for the same thing when exactly one unmatched recorded line
    // and one unmatched item do.
    QMap<QString, RestaurantOrderItemModel> matched;
    // Recorded line id to order item id: the intent's, the given ones and the new matches.
    QMap<QString, QString> resolved;
};
SendIntentLines sendIntentLines(const PreparationSendIntent &intent,
                                const QList<RestaurantOrderItemModel> &orderItems,
                                const QMap<QString, QString> &resolvedLineIds);

// The recorded lines the order still holds unfired and pending: they never reached the kitchen.
QStringList sendIntentUnsentLineIds(const PreparationSendIntent &intent,
                                    const SendIntentLines &lines);

// The matched lines the server's kitchen tickets must place: those still made in a kitchen.
QList<RestaurantOrderItemModel> sendIntentRoutedLines(const SendIntentLines &lines);

// Which of an intent's lines print now.
struct SendIntentPrint {
    // Lines that need no ticket any more: attempted before, withdrawn, made outside a kitchen,
    // or shown on a kitchen display.
    QSet<QString> handled;
    // Confirmed lines still to print, and each one's recorded line id by order item id.
    QList<RestaurantOrderItemModel> toPrint;
    QMap<QString, QString> itemToLine;
    // `lines.resolved` with every confirmed line's item.
    QMap<QString, QString> resolved;
};
SendIntentPrint sendIntentPrint(const PreparationSendIntent &intent, const SendIntentLines &lines,
                                const PreparationStationRouting &routing,
                                const QMap<QString, KitchenStationModel> &stations);

// What a line asks the kitchen to make; equal for two lines that ask for the same thing.
QString preparationLineFingerprint(const RestaurantOrderItemModel &line);

} // namespace kelvra
