#pragma once
// The kitchen display's state: the stations, the tickets of the selected station (or of every
// station in expo mode), the all-day counts and the board's figures, kept fresh by polling on
// the Clock while the screen asks for it. Ticket actions show at once and are put back when
// the backend refuses; the last bump stays open for an undo (recall, then requeue) until the
// first poll tick more than five seconds after it. Overlapping work is kept apart by two flags,
// a latest-load ticket and a polling generation: a switch of station or mode, or a stop, wins
// over loads in flight. Store-scoped: the clear-all disposes it, timer included.

#include "data/models/restaurant/kitchen_model.h"
#include "features/restaurant/common/state/kds_failure.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class Clock;
class ClockTimer;
class KitchenApi;

// Replaced whole on every change.
struct KdsState {
    // Every station the backend lists, printer-only ones included, in its order.
    QList<KitchenStationModel> stations;
    std::optional<QString> selectedStationId;
    // The last loaded tickets without those of printer-only stations, as patched since.
    QList<KitchenTicketModel> tickets;
    std::optional<KdsSummaryModel> summary;
    std::optional<AllDayCount> allDay;
    // While the station list is being fetched.
    bool isLoading = false;
    std::optional<QString> error;
    // Device-local time of the last station or ticket load.
    std::optional<QDateTime> lastUpdated;
    bool isKdsMode = false;
    bool expoMode = false;
    bool soundEnabled = true;
    // The undo record of the last bump: set together, cleared together.
    std::optional<QString> lastBumpedTicketId;
    std::optional<QDateTime> lastBumpedAt;
    std::optional<KitchenTicketModel> lastBumpedSnapshot;

    // A field given replaces; a clear switch wins over a value given for its field.
    struct Changes {
        Changes() {}
        std::optional<QList<KitchenStationModel>> stations;
        std::optional<QString> selectedStationId;
        std::optional<QList<KitchenTicketModel>> tickets;
        std::optional<KdsSummaryModel> summary;
        std::optional<AllDayCount> allDay;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QDateTime> lastUpdated;
        std::optional<bool> isKdsMode;
        std::optional<bool> expoMode;
        std::optional<bool> soundEnabled;
        std::optional<QString> lastBumpedTicketId;
        std::optional<QDateTime> lastBumpedAt;
        std::optional<KitchenTicketModel> lastBumpedSnapshot;
        bool clearStation = false;
        bool clearAllDay = false;
        bool clearError = false;
        bool clearLastBumped = false;
    };
    KdsState copyWith(const Changes &changes) const;

    // Computed on every read, each in the order of `tickets`.
    std::optional<KitchenStationModel> selectedStation() const;
    // Not served, voided or cancelled, and not of a station listed as printer-only (a ticket
    // of a station missing from the list stays).
    QList<KitchenTicketModel> activeTickets() const;
    // The active tickets of the selected station (all of them in expo mode or without a
    // selection), each id once: the board.
    QList<KitchenTicketModel> visibleTickets() const;
    QList<KitchenTicketModel> newTickets() const;
    // How many newTickets() lists, without copying a ticket.
    qsizetype newTicketCount() const;
};

// The creation time a ticket keeps on this device. The backend's creation time never moves;
// a ticket sent without one is stamped "now" by the reader on every load, so its age would
// stay at zero. The first time seen for an id is kept and a later one replaced by it.
class KdsTicketTimes {
public:
    KitchenTicketModel keep(const KitchenTicketModel &ticket, const QDateTime &now);
    // Ids not seen since `before` are forgotten, so the memory stays the size of the board.
    void forgetUnseenSince(const QDateTime &before);
    int size() const { return static_cast<int>(m_times.size()); }

private:
    struct Seen {
        QDateTime createdAt;
        QDateTime lastSeen;
    };
    QHash<QString, Seen> m_times;
};

class KdsNotifier final : public Notifier<KdsState> {
public:
    using ApiSource = std::function<std::shared_ptr<KitchenApi>()>;
    // What the holder hands on, read by the entry at the moment of use.
    struct Hooks {
        Hooks() {}
        // Every loaded ticket list, with the stations: the device's automatic ticket printing.
        // Awaited; it never fails the load.
        std::function<QCoro::Task<>(QList<KitchenStationModel>, QList<KitchenTicketModel>)>
            ticketsLoaded;
        // After a successful bump: the floor's tables reloaded, not waited for.
        std::function<void()> bumped;
    };

    static constexpr std::chrono::milliseconds kUndoWindow{5000};

    static QString allDayFailurePrefix()
    {
        return QStringLiteral("Could not refresh all-day counts: ");
    }

    KdsNotifier(ApiSource api, std::chrono::milliseconds pollingInterval, Clock &clock,
                Hooks hooks = Hooks());
    ~KdsNotifier() override;

    // First load, then a refresh every interval. Nothing while polling already.
    QCoro::Task<> startPolling();
    // The timer stops; loads in flight finish without touching the state.
    void stopPolling();
    // One full reload. Asked for while one runs, it runs once more after it; a poll tick that
    // finds one running is skipped instead.
    QCoro::Task<> refreshTickets();
    // Stations, then the chosen station's tickets and all-day counts. Failures land in `error`.
    QCoro::Task<> loadStations();
    QCoro::Task<> loadTickets(QString stationId);
    QCoro::Task<> loadAllDay(std::optional<QString> stationId = std::nullopt);
    // Leaves expo mode and loads that station.
    QCoro::Task<> selectStation(QString stationId);

    // Shown at once, the answered ticket kept, the old one put back with `error` on a failure.
    // A ticket missing from `tickets` throws KdsStateError; a status the action does not take
    // sends nothing.
    QCoro::Task<> startTicket(QString ticketId);
    QCoro::Task<> markReady(QString ticketId);
    // A new ticket is started first (a failed start is ignored). Opens the undo record.
    QCoro::Task<> bumpTicket(QString ticketId);
    QCoro::Task<> recallTicket(QString ticketId);
    QCoro::Task<> requeueTicket(QString ticketId);
    // Recall, then requeue of the last bumped ticket; the record is gone afterwards whatever
    // happened. A failure shows what the backend holds: after a refused recall the ticket
    // stays bumped, after a refused requeue it shows recalled.
    QCoro::Task<> undoLastBump();

    void toggleSound();
    // Reloads the selected station's tickets and counts at once, without waiting.
    void toggleExpoMode();
    void toggleKdsMode();
    void clearError();
    // stopPolling, then the end: later completions change nothing.
    void dispose();

    bool isDisposed() const { return m_disposed; }
    bool isPolling() const { return m_polling; }
    bool hasTimer() const;
    std::chrono::milliseconds pollingInterval() const { return m_interval; }
    // Work started without waiting (ticks, expo reloads); tests wait on it.
    const TaskScope &tasks() const { return m_tasks; }

    static KdsSummaryModel _calculateSummary(const QList<KitchenTicketModel> &tickets,
                                             const QDateTime &now);

private:
    enum class Action { start, ready, bump, recall, requeue };

    bool isCurrent(const LatestLoad::Ticket &load) const
    {
        return !m_disposed && m_loads.isLatest(load);
    }
    void onTick();
    void clearExpiredUndoWindow();
    void patchTicket(const KitchenTicketModel &ticket);
    void recordError(const QString &text);
    QCoro::Task<> ticketAction(QString ticketId, Action action);
    QCoro::Task<> bumpFound(KitchenTicketModel before);

    ApiSource m_api;
    std::chrono::milliseconds m_interval;
    Clock &m_clock;
    Hooks m_hooks;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_polling = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    bool m_disposed = false;
    // A switch of station or mode, or a stop, begins a load that overtakes every one before
    // it; the reads of a refresh or a switch go on under its ticket without overtaking each
    // other (expo's tickets and counts load side by side).
    LatestLoad m_loads;
    std::uint64_t m_pollingGeneration = 0;
    KdsTicketTimes m_ticketTimes;
    TaskScope m_tasks;
};

class ProviderContainer;

// What every loaded ticket list is handed to, read at the moment of use: the device's
// automatic kitchen ticket printing, one pass of kdsRunDevicePrinting.
using KdsTicketsLoaded =
    std::function<QCoro::Task<>(QList<KitchenStationModel>, QList<KitchenTicketModel>)>;
extern const Provider<KdsTicketsLoaded> kdsTicketsLoadedProvider;
// KdsDevicePrinting::process of the store selected now; never fails.
QCoro::Task<> kdsRunDevicePrinting(ProviderContainer *container,
                                   QList<KitchenStationModel> stations,
                                   QList<KitchenTicketModel> tickets);

// 60 s when the realtime settings are given (events refresh at once), 10 s otherwise.
extern const Provider<std::chrono::milliseconds> kdsPollingIntervalProvider;

// Made on first use; made anew when the selected store, its backend or the interval changes.
// Store-scoped: the clear-all disposes it (its polling stops).
extern const NotifierProvider<KdsNotifier> kdsProvider;

} // namespace kelvra
