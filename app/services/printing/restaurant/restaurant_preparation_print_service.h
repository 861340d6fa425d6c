#pragma once
// Kitchen and bar tickets. Before lines go to preparation a send intent is written for them;
// once the server (or the local send of an offline draft) confirmed them, the intent is
// completed: one ticket per paper-printing station goes to the printer this device assigned
// to it, each journalled before it is sent and again with its outcome. The journal is what the
// print activity shows and what a reprint copies; a kitchen display prints its tickets through
// the same journal. One print at a time per service.
//
// The service keeps the order of the steps and the restaurant checks; the steps are its parts:
// preparation_print_jobs (lines and stations to tickets, no I/O), PreparationPrintJournal
// (read, write, replace) and PreparationPrintDispatcher (ticket text, printer bytes,
// transport, the outcome journalled). The send intents are in
// restaurant_preparation_send_intents.cpp, the kitchen display's ticket in
// restaurant_preparation_kds_ticket.cpp.

#include "data/models/restaurant/kitchen_model.h"
#include "data/models/restaurant/preparation_print_models.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "services/printing/restaurant/preparation_print_dispatcher.h"
#include "services/printing/restaurant/preparation_print_jobs.h"
#include "services/printing/restaurant/preparation_print_journal.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class AppDatabase;
class Clock;
class KitchenApi;
class RestaurantOrderApi;
class RestaurantPreparationPrintTransport;

// What the service reads of the session, given by the state layer. Every function is asked at
// each use, so a store switch is seen at the next re-check.
struct RestaurantPreparationPrintSetup {
    // The selected store's id when a store is selected and its backend is the restaurant one.
    std::function<std::optional<QString>()> restaurantId;
    std::shared_ptr<AppDatabase> database;
    std::function<std::shared_ptr<KitchenApi>()> kitchen;
    std::function<std::shared_ptr<RestaurantOrderApi>()> orders;
    std::shared_ptr<RestaurantPreparationPrintTransport> transport;
    // The order errors map (order id to its latest preparation printing problem).
    std::function<QMap<QString, QString>()> orderErrors;
    std::function<void(QMap<QString, QString>)> setOrderErrors;
    Clock *clock = nullptr;
};

// A recorded send intent and the Idempotency-Key its send goes under (empty: none journalled).
struct RecordedSendIntent {
    QString id;
    QString sendKey;
    bool operator==(const RecordedSendIntent &) const = default;
};

// A send whose order still holds some of its lines unfired: the kitchen never had them. The
// message is what the intent records; `notice()` is what staff are told: those lines are to be
// sent again, and, when a ticket of the others is in doubt, where to look before a reprint.
class PreparationLinesNotSentError : public RestaurantOrderStateError {
public:
    PreparationLinesNotSentError(const QString &message, QString notice)
        : RestaurantOrderStateError(message)
        , m_notice(std::move(notice))
    {}
    const QString &notice() const { return m_notice; }

private:
    QString m_notice;
};

class RestaurantPreparationPrintService
    : public std::enable_shared_from_this<RestaurantPreparationPrintService> {
public:
    explicit RestaurantPreparationPrintService(RestaurantPreparationPrintSetup setup);
    virtual ~RestaurantPreparationPrintService() = default;

    // --- Send intents -------------------------------------------------------------------
    // Writes a send intent for the order's pending lines (only `lineIds` when given) and gives
    // its id: the id of one already recorded for the same lines, or none when no ticket output
    // is needed. Refusals: RestaurantOrderStateError "The order does not belong to the selected
    // restaurant.", std::invalid_argument "There are no pending preparation lines to record.",
    // "The requested preparation line IDs were not found.", "Every preparation line must have a
    // stable ID.".
    virtual QCoro::Task<std::optional<QString>> recordSendIntent(RestaurantOrderModel order,
                                                                 std::optional<QStringList> lineIds,
                                                                 PreparationPrintKind kind,
                                                                 bool offlineLocalSend);
    // As recordSendIntent, with the send's Idempotency-Key journalled beside it. An intent
    // already recorded for the same lines keeps the key it has unless `replaceKey` (the caller
    // ended that key with a definite answer); `sendKey` empty journals none.
    virtual QCoro::Task<std::optional<RecordedSendIntent>>
    recordKeyedSendIntent(RestaurantOrderModel order, std::optional<QStringList> lineIds,
                          PreparationPrintKind kind, bool offlineLocalSend, QString sendKey,
                          bool replaceKey);
    // Prints the confirmed lines' tickets and resolves the intent; RestaurantOrderStateError
    // "Preparation send intent was not found." when there is none, PreparationLinesNotSentError
    // when the order still holds some of the intent's lines unfired. `resolvedLineIds`: recorded
    // line id to the order item id the server gave it.
    virtual QCoro::Task<PreparationPrintBatchResult>
    completeSendIntent(QString intentId, RestaurantOrderModel sentOrder,
                       QMap<QString, QString> resolvedLineIds = {});
    // Completes every unfinished intent from the local or server copy of its order; the first
    // step of every restaurant offline synchronisation pass.
    virtual QCoro::Task<QList<PreparationPrintBatchResult>> recoverSendIntents();
    // The notice kept with each order's latest send intent until staff resolve it: order id to
    // its text, for the selected restaurant (empty without one).
    virtual QCoro::Task<QMap<QString, QString>> sendIntentNotices();
    // Staff have dealt with the order's notice: no intent of the order keeps one any more.
    virtual QCoro::Task<> resolveSendIntentNotices(QString orderId);

    // --- Station tickets ----------------------------------------------------------------
    // This device's printers for the selected restaurant's stations.
    QCoro::Task<QList<PreparationPrinterDestination>> configuration();
    // One ticket per paper-printing station for `lines`; a ticket already journalled is
    // returned, not printed again, except one a stopped program journalled and never handed to
    // the transport, which goes out now; one it left sending comes back uncertain.
    // `itemToLine`: order item id to recorded line id.
    QCoro::Task<PreparationPrintBatchResult>
    printOrder(QList<RestaurantOrderItemModel> lines, PreparationPrintKind kind,
               bool offlineLocalSend, RestaurantOrderModel order, QMap<QString, QString> itemToLine,
               QList<KitchenStationModel> stations);
    // The journal, newest first; a job left sending by a stopped program reads as uncertain,
    // and so does one left preparing for longer than settled entries are kept.
    QCoro::Task<QList<PreparationPrintJob>> history();
    // One kitchen display ticket on its station's printer, once per line unless `manual`.
    QCoro::Task<PreparationPrintJob> printKdsTicket(KitchenTicketModel ticket,
                                                    PreparationPrinterDestination destination,
                                                    std::function<bool()> isAllowed = {},
                                                    bool manual = false);

    // --- Administration -----------------------------------------------------------------
    // True when the printer can be reached; otherwise fails with the reason.
    QCoro::Task<bool> testConnection(PreparationPrinterDestination destination);
    // Replaces this device's printer list; "A station can have only one preparation printer."
    // and every destination rule are checked before anything is written.
    QCoro::Task<> saveConfiguration(QList<PreparationPrinterDestination> destinations);
    // A new journal job copying `jobId` of `orderId`, dispatched; a job that may already be on
    // paper needs `acknowledgeDuplicate`. The order (the print activity holds the whole job)
    // finds the entry through the journal's one index.
    QCoro::Task<PreparationPrintJob> reprintJob(QString orderId, QString jobId,
                                                bool acknowledgeDuplicate);
    // "prep-reprint-" + a random UUID.
    static QString newPreparationReprintId();

    // What a line asks the kitchen to make; equal for two lines that ask for the same thing.
    static QString lineFingerprint(const RestaurantOrderItemModel &line);
    // Every station shows on the kitchen display (so also none).
    static bool paperless(const QList<KitchenStationModel> &stations);
    bool isPrinting() const { return m_printing; }

    static QString intentNotFoundMessage()
    {
        return QStringLiteral("Preparation send intent was not found.");
    }
    static QString anotherPrintMessage()
    {
        return QStringLiteral("Another preparation print is already in progress.");
    }

protected:
    // For recording stand-ins that override the intent calls and touch nothing else.
    RestaurantPreparationPrintService() = default;

private:
    // Restaurant checks: the selected restaurant, else RestaurantOrderStateError "Select a
    // restaurant before printing preparation tickets."; a later change of it fails with "The
    // selected restaurant changed. The preparation print was stopped.".
    QString restaurantIdOrThrow() const;
    void ensureRestaurant(const QString &restaurantId) const;

    // The server's kitchen tickets place online lines; a failed read is the routing's error.
    QCoro::Task<PreparationStationRouting>
    resolveServerStations(QList<RestaurantOrderItemModel> lines, bool offlineLocalSend,
                          RestaurantOrderModel order);
    void setOrderError(const QString &orderId, std::optional<QString> text);

    // Intents: the document (completed intents older than 30 days dropped on write), the
    // station output policies frozen into a new intent, and the recovery steps.
    QCoro::Task<QList<PreparationSendIntent>> readSendIntents(QString restaurantId);
    QCoro::Task<> writeSendIntents(QString restaurantId, QList<PreparationSendIntent> intents);
    QCoro::Task<QMap<QString, KitchenStationModel>>
    stationOutputPolicies(QString restaurantId, QString orderId, bool offlineLocalSend);
    QCoro::Task<> retirePaperlessIntent(QString restaurantId, PreparationSendIntent intent);
    // The intent's last error (none keeps it) and the notice staff are shown.
    QCoro::Task<> saveSendIntentError(QString restaurantId, QString intentId,
                                      std::optional<QString> text, QString notice);
    QCoro::Task<std::optional<RestaurantOrderModel>> offlineOutboxOrder(QString restaurantId,
                                                                        QString orderId);

    // The one-print-at-a-time mark for a scope: set on entry, cleared on every way out (a
    // failure, a refusal, the task being dropped).
    class PreparationPrintingMark {
    public:
        explicit PreparationPrintingMark(bool &printing)
            : m_printing(printing)
        {
            m_printing = true;
        }
        ~PreparationPrintingMark() { m_printing = false; }
        PreparationPrintingMark(const PreparationPrintingMark &) = delete;
        PreparationPrintingMark &operator=(const PreparationPrintingMark &) = delete;

    private:
        bool &m_printing;
    };

    RestaurantPreparationPrintSetup m_setup;
    bool m_printing = false;
    std::shared_ptr<PreparationPrintJournal> m_journal;
    std::shared_ptr<PreparationPrintDispatcher> m_dispatcher;
};

} // namespace kelvra
