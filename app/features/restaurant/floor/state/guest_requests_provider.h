#pragma once
// The restaurant's pending guest requests (a bill, or a call for assistance, sent from a
// table's ordering portal), kept fresh on the Clock while a page asks for it: a fetch at once,
// then one every interval, each fetch restarting the interval. A refresh, a realtime notice or
// an acknowledgement fetches at once, and the latest fetch alone lands: an older one still
// running is dropped. Without a selected restaurant store the list is empty and nothing is
// asked of any server. Store-scoped: the clear-all disposes it, timer included.

#include "data/models/restaurant/guest_request.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class TableQrApi;

struct GuestRequestsState {
    // In the server's order.
    QList<GuestRequest> requests;
    // A fetch has answered since the holder was made (or there is nothing to fetch).
    bool loaded = false;
    bool loading = false;
    // The last fetch failed; the list keeps what the one before brought.
    std::optional<QString> error;

    bool operator==(const GuestRequestsState &) const = default;
};

class GuestRequestsNotifier final : public Notifier<GuestRequestsState> {
public:
    using ApiSource = std::function<std::shared_ptr<TableQrApi>()>;

    // `active`: a restaurant store is selected; otherwise the holder never fetches.
    GuestRequestsNotifier(ApiSource api, bool active, std::chrono::milliseconds interval,
                          Clock &clock);
    ~GuestRequestsNotifier() override;

    // A fetch at once, then one every interval. Each asker (the home's badge, the page) starts
    // and stops once; polling runs while any still asks.
    void startPolling();
    // The last asker gone, the timer stops; a fetch in flight still lands.
    void stopPolling();
    // One fetch at once, restarting the interval while polling.
    QCoro::Task<> refresh();
    // POST of the acknowledgement, then a fetch at once. Throws what the call threw (an empty
    // id is refused before anything is sent); the list is not touched then.
    QCoro::Task<> acknowledge(QString sessionId, QString requestId);
    // stopPolling, then the end: later completions change nothing.
    void dispose();

    bool isActive() const { return m_active; }
    bool isPolling() const { return m_polling; }
    bool isDisposed() const { return m_disposed; }
    std::chrono::milliseconds pollingInterval() const { return m_interval; }
    const TaskScope &tasks() const { return m_tasks; }

private:
    void armTimer();
    QCoro::Task<> fetch();

    ApiSource m_api;
    bool m_active = false;
    std::chrono::milliseconds m_interval;
    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_polling = false;
    int m_askers = 0;
    bool m_disposed = false;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// "<table_name> - Bill requested" or "<table_name> - Assistance".
QString guestRequestTitle(const GuestRequest &request);
// "<reason>\n<created_at>", as sent.
QString guestRequestSubtitle(const GuestRequest &request);

// 60 s with the realtime settings given (events fetch at once), 15 s otherwise.
extern const Provider<std::chrono::milliseconds> guestRequestsPollingIntervalProvider;

// Made anew when the selected store, its backend or the interval changes; dropped when
// nothing listens. Store-scoped: the clear-all disposes it (its polling stops).
extern const NotifierProvider<GuestRequestsNotifier> guestRequestsProvider;

} // namespace kelvra
