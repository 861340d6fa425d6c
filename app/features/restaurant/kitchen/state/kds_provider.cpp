#include "features/restaurant/kitchen/state/kds_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/kitchen_api.h"
#include "features/restaurant/common/state/kds_device_printing.h"
#include "features/restaurant/common/state/restaurant_change_signals_provider.h"
#include "features/restaurant/common/state/restaurant_selection.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/released_on_pool.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool kdsIsFinished(KitchenTicketStatus status)
{
    return status == KitchenTicketStatus::served || status == KitchenTicketStatus::voided ||
           status == KitchenTicketStatus::cancelled;
}

bool kdsIsPrinterOnlyStation(const QList<KitchenStationModel> &stations, const QString &stationId)
{
    for (const KitchenStationModel &station : stations) {
        if (station.id() == stationId && station.outputMode() == u"printer_only"_s)
            return true;
    }
    return false;
}

// How long a ticket id is remembered after it was last loaded.
constexpr std::chrono::hours kKdsTicketTimesMemory{1};

QCoro::Task<> kdsHandTicketsOn(ProviderContainer *container, QList<KitchenStationModel> stations,
                               QList<KitchenTicketModel> tickets)
{
    const KdsTicketsLoaded handOn = container->read(kdsTicketsLoadedProvider);
    if (!handOn)
        co_return;
    auto running = handOn(std::move(stations), std::move(tickets));
    co_await std::move(running);
}

} // namespace

// ---- state -------------------------------------------------------------------------------

KdsState KdsState::copyWith(const Changes &changes) const
{
    KdsState next = *this;
    if (changes.stations)
        next.stations = *changes.stations;
    if (changes.clearStation)
        next.selectedStationId.reset();
    else if (changes.selectedStationId)
        next.selectedStationId = changes.selectedStationId;
    if (changes.tickets)
        next.tickets = *changes.tickets;
    if (changes.summary)
        next.summary = changes.summary;
    if (changes.clearAllDay)
        next.allDay.reset();
    else if (changes.allDay)
        next.allDay = changes.allDay;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.lastUpdated)
        next.lastUpdated = changes.lastUpdated;
    if (changes.isKdsMode)
        next.isKdsMode = *changes.isKdsMode;
    if (changes.expoMode)
        next.expoMode = *changes.expoMode;
    if (changes.soundEnabled)
        next.soundEnabled = *changes.soundEnabled;
    if (changes.clearLastBumped) {
        next.lastBumpedTicketId.reset();
        next.lastBumpedAt.reset();
        next.lastBumpedSnapshot.reset();
    } else {
        if (changes.lastBumpedTicketId)
            next.lastBumpedTicketId = changes.lastBumpedTicketId;
        if (changes.lastBumpedAt)
            next.lastBumpedAt = changes.lastBumpedAt;
        if (changes.lastBumpedSnapshot)
            next.lastBumpedSnapshot = changes.lastBumpedSnapshot;
    }
    return next;
}

std::optional<KitchenStationModel> KdsState::selectedStation() const
{
    return restaurantSelected(stations, selectedStationId);
}

QList<KitchenTicketModel> KdsState::activeTickets() const
{
    QList<KitchenTicketModel> active;
    for (const KitchenTicketModel &ticket : tickets) {
        if (!kdsIsFinished(ticket.status()) &&
            !kdsIsPrinterOnlyStation(stations, ticket.stationId()))
            active << ticket;
    }
    return active;
}

QList<KitchenTicketModel> KdsState::visibleTickets() const
{
    const bool everyStation = expoMode || !selectedStationId;
    // One pass over the tickets, without the active list in between: the board asks for this
    // list whenever a poll changed a ticket.
    QList<KitchenTicketModel> visible;
    visible.reserve(tickets.size());
    QSet<QString> shown;
    shown.reserve(tickets.size());
    for (const KitchenTicketModel &ticket : tickets) {
        if (kdsIsFinished(ticket.status()) ||
            (!everyStation && ticket.stationId() != *selectedStationId) ||
            kdsIsPrinterOnlyStation(stations, ticket.stationId()))
            continue;
        if (shown.contains(ticket.id()))
            continue;
        shown.insert(ticket.id());
        visible << ticket;
    }
    return visible;
}

QList<KitchenTicketModel> KdsState::newTickets() const
{
    QList<KitchenTicketModel> fresh;
    for (const KitchenTicketModel &ticket : activeTickets()) {
        if (ticket.status() == KitchenTicketStatus::newTicket)
            fresh << ticket;
    }
    return fresh;
}

qsizetype KdsState::newTicketCount() const
{
    qsizetype count = 0;
    for (const KitchenTicketModel &ticket : tickets) {
        if (ticket.status() == KitchenTicketStatus::newTicket &&
            !kdsIsPrinterOnlyStation(stations, ticket.stationId()))
            ++count;
    }
    return count;
}

// ---- ticket times ----------------------------------------------------------------------------

KitchenTicketModel KdsTicketTimes::keep(const KitchenTicketModel &ticket, const QDateTime &now)
{
    const auto known = m_times.find(ticket.id());
    if (known == m_times.end()) {
        m_times.insert(ticket.id(), Seen{ticket.createdAt(), now});
        return ticket;
    }
    known->lastSeen = now;
    if (ticket.createdAt() <= known->createdAt) {
        known->createdAt = ticket.createdAt();
        return ticket;
    }
    KitchenTicketModel::Changes first;
    first.createdAt = known->createdAt;
    return ticket.copyWith(first);
}

void KdsTicketTimes::forgetUnseenSince(const QDateTime &before)
{
    for (auto it = m_times.begin(); it != m_times.end();) {
        if (it->lastSeen < before)
            it = m_times.erase(it);
        else
            ++it;
    }
}

// ---- holder ----------------------------------------------------------------------------------

KdsNotifier::KdsNotifier(ApiSource api, std::chrono::milliseconds pollingInterval, Clock &clock,
                         Hooks hooks)
    : Notifier<KdsState>(KdsState{})
    , m_api(std::move(api))
    , m_interval(pollingInterval)
    , m_clock(clock)
    , m_hooks(std::move(hooks))
{}

KdsNotifier::~KdsNotifier()
{
    dispose();
}

bool KdsNotifier::hasTimer() const
{
    return m_timer && m_timer->isActive();
}

QCoro::Task<> KdsNotifier::startPolling()
{
    if (m_disposed || m_polling)
        co_return;
    const LifeToken life = lifeToken();
    const std::uint64_t polling = m_pollingGeneration;
    m_polling = true;
    clearExpiredUndoWindow();
    auto first = loadStations();
    co_await std::move(first);
    if (!life || m_disposed || polling != m_pollingGeneration || !m_polling)
        co_return;
    m_timer = m_clock.createTimer();
    // The tick runs outside the timer's own call: the refresh it starts may stop this timer.
    m_timer->start(m_interval, true, [this, life] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, life] {
                if (life)
                    onTick();
            },
            Qt::QueuedConnection);
    });
}

void KdsNotifier::onTick()
{
    if (m_disposed || !m_polling)
        return;
    clearExpiredUndoWindow();
    // A tick never queues behind a refresh still running.
    if (m_polling && !m_refreshing)
        m_tasks.start(refreshTickets(), u"[KDS] poll"_s);
}

void KdsNotifier::stopPolling()
{
    m_loads.begin();
    ++m_pollingGeneration;
    m_polling = false;
    m_refreshing = false;
    m_refreshAgain = false;
    m_timer.reset();
}

QCoro::Task<> KdsNotifier::refreshTickets()
{
    if (m_disposed)
        co_return;
    if (m_refreshing) {
        // Asked for by an event the running refresh may have missed: run once more after it.
        m_refreshAgain = true;
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket loadTicket = m_loads.action();
    m_refreshing = true;
    std::exception_ptr failure;
    do {
        m_refreshAgain = false;
        try {
            auto load = loadStations();
            co_await std::move(load);
        } catch (...) {
            failure = std::current_exception();
        }
        // Made stale by a stop or a switch: the flags are theirs now.
        if (!life || !isCurrent(loadTicket)) {
            if (failure)
                std::rethrow_exception(failure);
            co_return;
        }
    } while (!failure && m_refreshAgain);
    m_refreshing = false;
    m_refreshAgain = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> KdsNotifier::loadStations()
{
    if (m_disposed)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket loadTicket = m_loads.action();
    {
        KdsState::Changes loading;
        loading.isLoading = true;
        loading.clearError = true;
        setState(state().copyWith(loading));
    }
    std::optional<QList<KitchenStationModel>> stations;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        auto reading = api->getStations();
        stations = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !isCurrent(loadTicket))
        co_return;
    if (failure) {
        KdsState::Changes failed;
        failed.isLoading = false;
        failed.error = kdsFailureText(failure);
        setState(state().copyWith(failed));
        co_return;
    }

    std::optional<QString> chosen;
    const std::optional<QString> &selected = state().selectedStationId;
    for (const KitchenStationModel &station : *stations) {
        if (station.showsOnKds() && selected && station.id() == *selected)
            chosen = station.id();
    }
    if (!chosen) {
        for (const KitchenStationModel &station : *stations) {
            if (station.showsOnKds()) {
                chosen = station.id();
                break;
            }
        }
    }
    KdsState::Changes loaded;
    // An unchanged list stays the one held, so what shows it can tell nothing moved.
    loaded.stations = *stations == state().stations ? state().stations : *stations;
    loaded.isLoading = false;
    loaded.lastUpdated = m_clock.now();
    if (chosen) {
        loaded.selectedStationId = chosen;
    } else {
        loaded.clearStation = true;
        loaded.tickets = QList<KitchenTicketModel>();
        loaded.clearAllDay = true;
    }
    setState(state().copyWith(loaded));
    if (!chosen)
        co_return;

    auto tickets = loadTickets(*chosen);
    co_await std::move(tickets);
    if (!life || !isCurrent(loadTicket))
        co_return;
    auto allDay = loadAllDay(*chosen);
    co_await std::move(allDay);
}

QCoro::Task<> KdsNotifier::loadTickets(QString stationId)
{
    if (m_disposed)
        co_return;
    const LifeToken life = lifeToken();
    const bool expo = state().expoMode;
    const LatestLoad::Ticket loadTicket = m_loads.action();
    std::optional<QList<KitchenTicketModel>> tickets;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        auto reading = expo ? api->getTickets() : api->getTicketsByStation(stationId);
        tickets = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !isCurrent(loadTicket))
        co_return;
    if (failure) {
        recordError(kdsFailureText(failure));
        co_return;
    }

    const QDateTime now = m_clock.now();
    const QList<KitchenStationModel> stations = state().stations;
    const QList<KitchenTicketModel> held = state().tickets;
    // The answer is shaped on the pool (creation times kept, printer-only stations left out,
    // compared with the held list, the figures counted): the GUI thread only takes the result.
    struct Shaped {
        QList<KitchenTicketModel> tickets;
        KdsTicketTimes times;
        KdsSummaryModel summary;
        bool same = false;
    };
    auto shaping = runInThreadPool(
        [times = m_ticketTimes, loaded = std::move(*tickets), stations, held, now]() mutable {
            Shaped shaped;
            shaped.tickets.reserve(loaded.size());
            // The times seen are only compared with each other: kept in UTC, they need no
            // time zone.
            const QDateTime seen = now.toUTC();
            for (const KitchenTicketModel &ticket : std::as_const(loaded)) {
                if (!kdsIsPrinterOnlyStation(stations, ticket.stationId()))
                    shaped.tickets << times.keep(ticket, seen);
            }
            loaded = {};
            times.forgetUnseenSince(
                seen.addMSecs(-std::chrono::milliseconds(kKdsTicketTimesMemory).count()));
            shaped.times = std::move(times);
            shaped.same = shaped.tickets == held;
            // The same list is the held one: the copies just read are let go here, not on the
            // GUI thread.
            if (shaped.same)
                shaped.tickets = held;
            shaped.summary = _calculateSummary(shaped.tickets, now);
            return shaped;
        });
    Shaped shaped = co_await std::move(shaping);
    if (!life || !isCurrent(loadTicket))
        co_return;
    // The times replaced are a hash of every ticket on the board: freed on the pool.
    releaseInThreadPool(
        std::make_shared<KdsTicketTimes>(std::exchange(m_ticketTimes, std::move(shaped.times))));
    // An unchanged answer hands back the held list itself, so what shows it can tell nothing
    // moved; unless an action changed the held list meanwhile.
    const QList<KitchenTicketModel> shown =
        shaped.same && state().tickets.isSharedWith(held) ? held : shaped.tickets;

    KdsState::Changes loaded;
    loaded.tickets = shown;
    loaded.selectedStationId = stationId;
    loaded.summary = std::move(shaped.summary);
    loaded.lastUpdated = now;
    setState(state().copyWith(loaded));

    // The single place where every loaded list reaches the device's ticket printing.
    if (!m_hooks.ticketsLoaded)
        co_return;
    try {
        auto printing = m_hooks.ticketsLoaded(stations, shown);
        co_await std::move(printing);
    } catch (...) {
        // Printing keeps its own state; the board is loaded either way.
    }
}

QCoro::Task<> KdsNotifier::loadAllDay(std::optional<QString> stationId)
{
    if (m_disposed)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket loadTicket = m_loads.action();
    std::optional<QString> filter;
    if (!state().expoMode)
        filter = stationId ? stationId : state().selectedStationId;
    std::optional<AllDayCount> counts;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        auto reading = api->getAllDayCount(filter);
        counts = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !isCurrent(loadTicket))
        co_return;
    if (failure) {
        recordError(allDayFailurePrefix() + kdsFailureText(failure));
        co_return;
    }
    KdsState::Changes loaded;
    loaded.allDay = std::move(counts);
    setState(state().copyWith(loaded));
}

QCoro::Task<> KdsNotifier::selectStation(QString stationId)
{
    if (m_disposed)
        co_return;
    const LatestLoad::Ticket loadTicket = m_loads.begin();
    m_refreshing = false;
    m_refreshAgain = false;
    const LifeToken life = lifeToken();
    {
        KdsState::Changes switched;
        switched.selectedStationId = stationId;
        switched.expoMode = false;
        switched.clearAllDay = true;
        setState(state().copyWith(switched));
    }
    auto tickets = loadTickets(stationId);
    co_await std::move(tickets);
    if (!life || !isCurrent(loadTicket))
        co_return;
    auto allDay = loadAllDay(stationId);
    co_await std::move(allDay);
}

void KdsNotifier::toggleExpoMode()
{
    if (m_disposed)
        return;
    m_loads.begin();
    m_refreshing = false;
    m_refreshAgain = false;
    KdsState::Changes flipped;
    flipped.expoMode = !state().expoMode;
    setState(state().copyWith(flipped));
    if (const std::optional<QString> station = state().selectedStationId) {
        m_tasks.start(loadTickets(*station), u"[KDS] expo tickets"_s);
        m_tasks.start(loadAllDay(*station), u"[KDS] expo all-day"_s);
    }
}

void KdsNotifier::toggleSound()
{
    if (m_disposed)
        return;
    KdsState::Changes flipped;
    flipped.soundEnabled = !state().soundEnabled;
    setState(state().copyWith(flipped));
}

void KdsNotifier::toggleKdsMode()
{
    if (m_disposed)
        return;
    KdsState::Changes flipped;
    flipped.isKdsMode = !state().isKdsMode;
    setState(state().copyWith(flipped));
}

void KdsNotifier::clearError()
{
    if (m_disposed)
        return;
    KdsState::Changes cleared;
    cleared.clearError = true;
    setState(state().copyWith(cleared));
}

void KdsNotifier::dispose()
{
    if (m_disposed)
        return;
    stopPolling();
    m_loads.forget();
    m_disposed = true;
    m_tasks.end();
}

void KdsNotifier::recordError(const QString &text)
{
    KdsState::Changes failed;
    failed.error = text;
    setState(state().copyWith(failed));
}

void KdsNotifier::clearExpiredUndoWindow()
{
    const std::optional<QDateTime> &bumpedAt = state().lastBumpedAt;
    // Exactly five seconds is not enough.
    if (!bumpedAt || bumpedAt->msecsTo(m_clock.now()) <= kUndoWindow.count())
        return;
    KdsState::Changes expired;
    expired.clearLastBumped = true;
    setState(state().copyWith(expired));
}

void KdsNotifier::patchTicket(const KitchenTicketModel &answered)
{
    if (m_disposed)
        return;
    const QDateTime now = m_clock.now();
    const KitchenTicketModel ticket = m_ticketTimes.keep(answered, now);
    QList<KitchenTicketModel> tickets = state().tickets;
    bool found = false;
    for (KitchenTicketModel &shown : tickets) {
        if (shown.id() == ticket.id()) {
            shown = ticket;
            found = true;
        }
    }
    if (!found)
        tickets << ticket;
    KdsState::Changes patched;
    patched.summary = _calculateSummary(tickets, now);
    patched.tickets = std::move(tickets);
    setState(state().copyWith(patched));
}

KdsSummaryModel KdsNotifier::_calculateSummary(const QList<KitchenTicketModel> &tickets,
                                               const QDateTime &now)
{
    KdsSummaryModel::Fields fields;
    std::int64_t longest = 0;
    // Ages as plain differences from one instant in UTC, without a time-zone look per ticket.
    const QDateTime at = now.toUTC();
    for (const KitchenTicketModel &ticket : tickets) {
        switch (ticket.status()) {
        case KitchenTicketStatus::newTicket:
            ++fields.pendingTickets;
            break;
        case KitchenTicketStatus::inProgress:
            ++fields.inProgressTickets;
            break;
        case KitchenTicketStatus::ready:
            ++fields.readyTickets;
            break;
        default:
            break;
        }
        if (!kdsIsFinished(ticket.status()))
            longest = std::max(longest, ticket.ageSeconds(at));
    }
    fields.completedToday = 0;
    fields.averageTicketTimeSeconds = 0;
    fields.longestWaitSeconds = longest;
    fields.lastUpdated = now;
    return KdsSummaryModel(std::move(fields));
}

// ---- ticket actions --------------------------------------------------------------------------

QCoro::Task<> KdsNotifier::startTicket(QString ticketId)
{
    auto action = ticketAction(std::move(ticketId), Action::start);
    co_await std::move(action);
}

QCoro::Task<> KdsNotifier::markReady(QString ticketId)
{
    auto action = ticketAction(std::move(ticketId), Action::ready);
    co_await std::move(action);
}

QCoro::Task<> KdsNotifier::bumpTicket(QString ticketId)
{
    auto action = ticketAction(std::move(ticketId), Action::bump);
    co_await std::move(action);
}

QCoro::Task<> KdsNotifier::recallTicket(QString ticketId)
{
    auto action = ticketAction(std::move(ticketId), Action::recall);
    co_await std::move(action);
}

QCoro::Task<> KdsNotifier::requeueTicket(QString ticketId)
{
    auto action = ticketAction(std::move(ticketId), Action::requeue);
    co_await std::move(action);
}

QCoro::Task<> KdsNotifier::ticketAction(QString ticketId, Action action)
{
    if (m_disposed)
        co_return;
    std::optional<KitchenTicketModel> found;
    for (const KitchenTicketModel &ticket : state().tickets) {
        if (ticket.id() == ticketId) {
            found = ticket;
            break;
        }
    }
    if (!found)
        throw KdsStateError(u"Ticket "_s + ticketId + u" not in local state"_s);
    const KitchenTicketModel before = *found;
    const KitchenTicketStatus status = before.status();
    const QDateTime now = m_clock.now();
    KitchenTicketModel::Changes optimistic;
    switch (action) {
    case Action::start:
        if (status != KitchenTicketStatus::newTicket)
            co_return;
        optimistic.status = KitchenTicketStatus::inProgress;
        optimistic.startedAt = std::optional<QDateTime>(now);
        break;
    case Action::ready:
        if (status != KitchenTicketStatus::inProgress)
            co_return;
        optimistic.status = KitchenTicketStatus::ready;
        break;
    case Action::bump:
        if (status != KitchenTicketStatus::newTicket && status != KitchenTicketStatus::inProgress &&
            status != KitchenTicketStatus::ready)
            co_return;
        optimistic.status = KitchenTicketStatus::served;
        optimistic.bumpedAt = std::optional<QDateTime>(now);
        break;
    case Action::recall:
        if (status != KitchenTicketStatus::served)
            co_return;
        optimistic.status = KitchenTicketStatus::recalled;
        optimistic.recalledAt = std::optional<QDateTime>(now);
        break;
    case Action::requeue:
        if (status != KitchenTicketStatus::recalled)
            co_return;
        optimistic.status = KitchenTicketStatus::newTicket;
        break;
    }
    patchTicket(before.copyWith(optimistic));
    if (action == Action::bump) {
        auto bump = bumpFound(before);
        co_await std::move(bump);
        co_return;
    }

    const LifeToken life = lifeToken();
    std::optional<KitchenTicketModel> answered;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        QCoro::Task<KitchenTicketModel> request = [&]() {
            switch (action) {
            case Action::start:
                return api->startTicket(ticketId);
            case Action::ready:
                return api->markTicketReady(ticketId);
            case Action::recall:
                return api->recallTicket(ticketId);
            default:
                return api->requeueTicket(ticketId);
            }
        }();
        answered = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || m_disposed)
        co_return;
    if (failure) {
        patchTicket(before);
        recordError(kdsFailureText(failure));
        co_return;
    }
    patchTicket(*answered);
}

QCoro::Task<> KdsNotifier::bumpFound(KitchenTicketModel before)
{
    const LifeToken life = lifeToken();
    const QString id = before.id();
    std::optional<KitchenTicketModel> answered;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        if (before.status() == KitchenTicketStatus::newTicket) {
            try {
                auto start = api->startTicket(id);
                co_await std::move(start);
            } catch (...) {
                // The bump goes on: the backend may bump a ticket that never started.
            }
            if (!life || m_disposed)
                co_return;
        }
        auto bump = api->bumpTicket(id);
        answered = co_await std::move(bump);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || m_disposed)
        co_return;
    if (failure) {
        // An earlier bump's undo record stays as it was.
        patchTicket(before);
        recordError(kdsFailureText(failure));
        co_return;
    }
    patchTicket(*answered);
    KdsState::Changes undo;
    undo.lastBumpedTicketId = id;
    undo.lastBumpedAt = m_clock.now();
    undo.lastBumpedSnapshot = before;
    setState(state().copyWith(undo));
    if (m_hooks.bumped)
        m_hooks.bumped();
}

QCoro::Task<> KdsNotifier::undoLastBump()
{
    if (m_disposed || !state().lastBumpedTicketId || !state().lastBumpedSnapshot)
        co_return;
    const LifeToken life = lifeToken();
    const QString id = *state().lastBumpedTicketId;
    const std::optional<QDateTime> bumpedAt = state().lastBumpedAt;
    std::optional<KitchenTicketModel> recalled;
    std::optional<KitchenTicketModel> requeued;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<KitchenApi> api = m_api();
        auto recall = api->recallTicket(id);
        recalled = co_await std::move(recall);
        if (!life || m_disposed)
            co_return;
        auto requeue = api->requeueTicket(id);
        requeued = co_await std::move(requeue);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || m_disposed)
        co_return;
    if (failure) {
        // What the backend holds: still bumped when the recall failed (the board keeps it
        // off), recalled when only the requeue failed.
        if (recalled)
            patchTicket(*recalled);
        recordError(kdsFailureText(failure));
    } else {
        patchTicket(*requeued);
    }
    // A bump made meanwhile keeps its own record.
    if (state().lastBumpedTicketId == id && state().lastBumpedAt == bumpedAt) {
        KdsState::Changes done;
        done.clearLastBumped = true;
        setState(state().copyWith(done));
    }
}

// ---- entries ---------------------------------------------------------------------------------

QCoro::Task<> kdsRunDevicePrinting(ProviderContainer *container,
                                   QList<KitchenStationModel> stations,
                                   QList<KitchenTicketModel> tickets)
{
    // Read now: the printing holder of the store selected at this moment.
    const std::shared_ptr<KdsDevicePrinting> printing =
        container->notifier(kdsDevicePrintingProvider);
    auto pass = printing->process(std::move(stations), std::move(tickets));
    co_await std::move(pass);
}

const Provider<KdsTicketsLoaded> kdsTicketsLoadedProvider(
    [](Ref &ref) -> KdsTicketsLoaded {
        ProviderContainer *container = &ref.container();
        return [container](QList<KitchenStationModel> stations, QList<KitchenTicketModel> tickets) {
            return kdsRunDevicePrinting(container, std::move(stations), std::move(tickets));
        };
    },
    ProviderOptions{u"kdsTicketsLoadedProvider"_s});

const Provider<std::chrono::milliseconds> kdsPollingIntervalProvider(
    [](Ref &ref) -> std::chrono::milliseconds {
        return ref.watch(envConfigProvider).isReverbConfigured() ? std::chrono::seconds(60)
                                                                 : std::chrono::seconds(10);
    },
    ProviderOptions{u"kdsPollingIntervalProvider"_s});

const NotifierProvider<KdsNotifier> kdsProvider(
    [](Ref &ref) {
        ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
            const auto &store = auth.selectedStore();
            return std::make_pair(store ? std::optional<QString>(store->id()) : std::nullopt,
                                  auth.selectedStoreBackend());
        });
        const std::chrono::milliseconds interval = ref.watch(kdsPollingIntervalProvider);
        ProviderContainer *container = &ref.container();
        KdsNotifier::Hooks hooks;
        hooks.ticketsLoaded = [container](QList<KitchenStationModel> stations,
                                          QList<KitchenTicketModel> tickets) {
            return kdsHandTicketsOn(container, std::move(stations), std::move(tickets));
        };
        // What shows the tables follows a bump by itself.
        hooks.bumped = [container] {
            container->notifier(restaurantOrdersChangedProvider)->bump();
        };
        auto notifier = std::make_shared<KdsNotifier>(
            [container] { return container->read(kitchenApiProvider); }, interval,
            *ref.read(clockProvider), std::move(hooks));
        // Someone may still hold the old holder: its polling must stop with the entry.
        std::weak_ptr<KdsNotifier> weak = notifier;
        ref.onDispose([weak] {
            if (const auto held = weak.lock())
                held->dispose();
        });
        return notifier;
    },
    ProviderOptions{u"kdsProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the floor's holder: no poll may start a read of the old store while the rest is being
// forgotten.
const StoreScopedForget kKdsHolderForget(ForgetStage::repositories, 6,
                                         [](ProviderContainer *container,
                                            LifeToken) -> QCoro::Task<> {
                                             if (container->exists(kdsProvider))
                                                 container->notifier(kdsProvider)->dispose();
                                             co_return;
                                         });

} // namespace

} // namespace kelvra
