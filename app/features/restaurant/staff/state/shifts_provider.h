#pragma once
// The selected restaurant's rostered shifts of one date range (narrowed by staff member and
// status) with today's schedule, and the attendance and cancel actions on single shifts. Shifts
// are read as shift records. Loads count generations, so an older load answering last changes
// nothing; actions run one at a time and reload both lists after success. A new holder comes
// with every change of the selected restaurant. Store-scoped.

#include "data/models/restaurant/shift_records.h"
#include "data/repositories/restaurant/shift_repository.h"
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

struct ShiftsFilter {
    std::optional<QString> from; // "yyyy-MM-dd"
    std::optional<QString> to;   // "yyyy-MM-dd", included
    std::optional<QString> staffId;
    std::optional<QString> status;

    // A field not given keeps its value; a set clear flag empties its field even when a value
    // is given with it.
    struct Changes {
        std::optional<QString> from;
        std::optional<QString> to;
        std::optional<QString> staffId;
        std::optional<QString> status;
        bool clearStaff = false;
        bool clearStatus = false;
    };
    ShiftsFilter copyWith(const Changes &changes) const;

    bool operator==(const ShiftsFilter &) const = default;
};

struct ShiftsState {
    QList<ShiftRecord> shifts;
    QList<ShiftRecord> today;
    ShiftsFilter filter;
    bool isLoading = false;
    bool isSaving = false;
    bool hasLoaded = false;
    std::optional<QString> error;

    bool operator==(const ShiftsState &) const = default;
};

class ShiftsNotifier final : public Notifier<ShiftsState> {
public:
    ShiftsNotifier(std::shared_ptr<ShiftRepository> repository,
                   std::optional<QString> restaurantId);

    // The filtered range and today's schedule, both asked at once. A failure keeps both lists.
    QCoro::Task<> load();
    // Stores the filter, then loads it.
    QCoro::Task<> updateFilter(ShiftsFilter filter);

    // Each yields true once the call succeeded and the reload after it has run; false without
    // a request while another action runs.
    QCoro::Task<bool> clockIn(QString shiftId);
    QCoro::Task<bool> startBreak(QString shiftId);
    QCoro::Task<bool> endBreak(QString shiftId);
    QCoro::Task<bool> clockOut(QString shiftId);
    // `note` already trimmed; none when the user left it blank.
    QCoro::Task<bool> markNoShow(QString shiftId, std::optional<QString> note);
    QCoro::Task<bool> cancel(QString shiftId);

    void clearError();
    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

private:
    using ShiftCall = std::function<QCoro::Task<>()>;
    QCoro::Task<bool> perform(ShiftCall call);
    void refuseWithoutRestaurant();

    std::shared_ptr<ShiftRepository> m_repository;
    std::optional<QString> m_restaurantId;
    LatestLoad m_loads;
};

extern const NotifierProvider<ShiftsNotifier> shiftsProvider;

} // namespace kelvra
