#pragma once
// Rostered shifts between their client and the shifts holder: the list of a range and today's
// schedule read into shift records, and the day's actions on one shift passed through.

#include "data/api/restaurant/shift_api.h"
#include "data/models/restaurant/shift_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ShiftRepository {
public:
    explicit ShiftRepository(std::shared_ptr<ShiftApi> api);

    // The objects under "data", else under "shifts".
    QCoro::Task<QList<ShiftRecord>> list(ShiftListQuery query);
    // The objects under "shifts" of the answer's "data", else of the answer.
    QCoro::Task<QList<ShiftRecord>> todaySchedule();

    QCoro::Task<> clockIn(QString shiftId);
    QCoro::Task<> startBreak(QString shiftId);
    QCoro::Task<> endBreak(QString shiftId);
    QCoro::Task<> clockOut(QString shiftId);
    QCoro::Task<> markNoShow(QString shiftId, std::optional<QString> note);
    QCoro::Task<> cancel(QString shiftId);

private:
    std::shared_ptr<ShiftApi> m_api;
};

extern const Provider<std::shared_ptr<ShiftRepository>> shiftRepositoryProvider;

} // namespace kelvra
