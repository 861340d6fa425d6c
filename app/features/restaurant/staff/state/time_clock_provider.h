#pragma once
// The time clock of the selected restaurant: pages of time entries or flagged entries with the
// team's status now, for the attendance review, and the answer of the last PIN verification or
// punch, for the PIN pad. Writes run one at a time; every failure becomes one sentence. A new
// holder comes with every change of the selected restaurant. Store-scoped.
//
// No PIN is kept here: it passes through a write's call and is dropped.

#include "data/api/restaurant/time_clock_api.h"
#include "data/models/restaurant/staff_model.h"
#include "data/models/restaurant/time_clock_records.h"
#include "data/repositories/restaurant/time_clock_repository.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct TimeClockState {
    QList<TimeEntryRecord> entries;
    QList<TimeEntryRecord> flagged;
    QList<TeamMemberStatus> teamStatus;
    // What the last successful write answered.
    std::optional<TimeClockPunch> lastAction;
    bool isLoading = false;
    bool isSaving = false;
    bool hasLoaded = false;
    std::optional<QString> error;
    int page = 1;
    int lastPage = 1;

    bool operator==(const TimeClockState &) const = default;
};

class TimeClockNotifier final : public Notifier<TimeClockState> {
public:
    TimeClockNotifier(std::shared_ptr<TimeClockRepository> repository,
                      std::optional<QString> restaurantId);

    // The page of entries (or of flagged entries) and the team status together; only the
    // latest load applies. A failure keeps the lists and pages and sets its sentence.
    QCoro::Task<> load(TimeClockEntriesQuery query);

    // Each yields true once the write succeeded and its answer is `lastAction`; false without
    // a request while another write runs.
    QCoro::Task<bool> verifyPin(QString pin, QString staffId);
    QCoro::Task<bool> clockIn(QString pin, QString staffId);
    QCoro::Task<bool> clockOut(QString pin, QString staffId);
    QCoro::Task<bool> startBreak(QString pin, QString staffId);
    QCoro::Task<bool> endBreak(QString pin, QString staffId);
    QCoro::Task<bool> clearFlag(QString entryId);

    void clearLastAction();
    void clearError();
    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

private:
    using TimeClockCall = std::function<QCoro::Task<TimeClockPunch>(const QString &restaurantId)>;
    QCoro::Task<bool> perform(TimeClockCall call);
    void refuseWithoutRestaurant();

    std::shared_ptr<TimeClockRepository> m_repository;
    std::optional<QString> m_restaurantId;
    LatestLoad m_loads;
};

extern const NotifierProvider<TimeClockNotifier> timeClockProvider;
// The station's staff list, cached until invalidated or the restaurant changes. Store-scoped.
extern const FutureProvider<QList<RestaurantStaffModel>> timeClockStaffProvider;

} // namespace kelvra
