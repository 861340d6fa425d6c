#pragma once
// The checkout's wait for a bank transfer, without widgets: reads the monitor's settings,
// then checks every 2.5 s (on the Clock) for a captured transfer that fits the amount due,
// turns "slow" after 75 s, and hands the cashier's choice back. It never records a payment.
//
// A retail store checks its pending transfers itself: a candidate is in the sale's currency,
// within the store's tolerance in whole cents, and arrived no earlier than 180 s before the
// first check (or has no time). A restaurant asks the server for its checkout candidates.
// At most one check is in flight: a tick that comes while one runs waits for it and runs
// once it has ended. Every answer is tested on arrival and dropped once the wait has closed
// or has found its candidates.

#include "data/models/incoming_transfer_model.h"
#include "data/models/money.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class ProviderContainer;
class TransferMonitorRepository;

enum class TransferAwaitPhase { checking, waiting, slow, matched, error };

// The decision the wait closes with by itself; the cashier's buttons close it through
// the dialog.
struct TransferAwaitState {
    TransferAwaitPhase phase = TransferAwaitPhase::checking;
    // Closest first.
    QList<IncomingTransferModel> candidates;
    std::int64_t toleranceCents = 0;
    std::optional<QString> errorText;
    // An error phase that still lets the cashier confirm by hand (the retail settings could
    // not be read: the sale never passes as confirmed by itself, nor waits on a broken
    // monitor).
    bool manualOffered = false;
    bool operator==(const TransferAwaitState &) const = default;
};

// Pure candidate choice, also used by the benchmark: the retail candidates among `pending`
// for `due` (cents, currency, window) sorted by their distance from it.
QList<IncomingTransferModel> retailTransferCandidates(const QList<IncomingTransferModel> &pending,
                                                      const Money &due, std::int64_t toleranceCents,
                                                      const QDateTime &windowStart);

class TransferAwaitController {
public:
    static constexpr std::chrono::milliseconds kPollInterval{2500};
    static constexpr std::chrono::seconds kSlowAfter{75};
    static constexpr std::chrono::seconds kWindowBefore{180};

    TransferAwaitController(std::shared_ptr<TransferMonitorRepository> repository, Clock &clock,
                            Money due, bool restaurant);
    ~TransferAwaitController();
    TransferAwaitController(const TransferAwaitController &) = delete;
    TransferAwaitController &operator=(const TransferAwaitController &) = delete;

    // Reads the settings and starts the checks; once.
    void start();
    // Cancels both timers; later answers change nothing.
    void close();

    const TransferAwaitState &state() const { return m_state; }
    // After every change of the state.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // When the wait closes itself with "confirm manually" (a retail monitor that is off or does
    // not verify at checkout).
    void setOnManual(std::function<void()> onManual) { m_onManual = std::move(onManual); }

    bool isRestaurant() const { return m_restaurant; }
    const Money &due() const { return m_due; }
    // Checks sent so far and those in flight now.
    int checksSent() const { return m_checksSent; }
    bool isChecking() const { return m_inFlight; }
    const TaskScope &tasks() const { return m_tasks; }

    // Texts of the dialog.
    QString title() const;
    QString amountLabel() const;
    // The waiting view's note.
    QString note() const;
    bool isExact(const IncomingTransferModel &transfer) const;
    // "Confirm manually" is offered, and whether it is the emphasised button.
    bool offersManual() const;
    bool emphasisesManual() const;
    // "Cancel", or "Close" in the error phase without a manual choice.
    QString dismissLabel() const;
    // One candidate: its accept button's label; several: the list's line.
    QString acceptLabel() const;
    QString candidatesLine() const;
    // The single-candidate view.
    QString candidateAmountText(const IncomingTransferModel &transfer) const;
    QString candidateFromLine(const IncomingTransferModel &transfer) const;
    // Empty when exact.
    QString candidateDifferenceLine(const IncomingTransferModel &transfer) const;
    // "Received 3m ago" for a restaurant's candidate with a time; empty otherwise.
    QString candidateReceivedLine(const IncomingTransferModel &transfer) const;
    // A row of the list.
    QString candidateTitle(const IncomingTransferModel &transfer) const;
    QString candidateSubtitle(const IncomingTransferModel &transfer) const;

    // "just now" under a minute (and for a time ahead), whole hours from 60 minutes on, else
    // whole minutes.
    static QString timeAgo(const QDateTime &at, const QDateTime &now);

private:
    QCoro::Task<> begin();
    void tick();
    QCoro::Task<> check();
    void update(TransferAwaitState next);
    void stopTimers();
    std::int64_t distance(const IncomingTransferModel &transfer) const;

    std::shared_ptr<TransferMonitorRepository> m_repository;
    Clock &m_clock;
    Money m_due;
    bool m_restaurant = false;
    TransferAwaitState m_state;
    QDateTime m_openedAt;
    std::unique_ptr<ClockTimer> m_pollTimer;
    std::unique_ptr<ClockTimer> m_slowTimer;
    bool m_started = false;
    bool m_closed = false;
    bool m_inFlight = false;
    bool m_tickWaiting = false;
    int m_checksSent = 0;
    std::function<void()> m_onChange;
    std::function<void()> m_onManual;
    TaskScope m_tasks;
};

// A wait over the selected store's monitor, on the container's clock.
std::unique_ptr<TransferAwaitController> makeTransferAwaitController(ProviderContainer &container,
                                                                     Money due, bool restaurant);

} // namespace kelvra
