#pragma once
// The scheduling page's seven reads between their clients and the scheduling holder, each
// read into its records: open shifts and those the acting member may take, time-off requests
// and how many are pending, swaps, templates and labour-compliance violations.

#include "data/models/restaurant/scheduling_records.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class LaborComplianceApi;
class OpenShiftApi;
class ScheduleTemplateApi;
class TimeOffApi;

class SchedulingRepository {
public:
    SchedulingRepository(std::shared_ptr<OpenShiftApi> openShifts,
                         std::shared_ptr<TimeOffApi> timeOff,
                         std::shared_ptr<ScheduleTemplateApi> templates,
                         std::shared_ptr<LaborComplianceApi> compliance);

    // Each list: the objects under "data", else under its own key ("shifts", "requests",
    // "swaps", "templates", "violations").
    QCoro::Task<QList<OpenShiftPosting>> openShifts(QString restaurantId);
    QCoro::Task<QList<OpenShiftPosting>> availableShifts(QString restaurantId);
    QCoro::Task<QList<TimeOffRequest>> timeOff();
    // "pending_count" of "data", else of the answer: 0 when absent, held within an int; none
    // when it is there but no number.
    QCoro::Task<std::optional<int>> pendingTimeOff();
    QCoro::Task<QList<ShiftSwap>> swaps();
    QCoro::Task<QList<ScheduleTemplateRecord>> templates();
    QCoro::Task<QList<LaborViolation>> violations(QString restaurantId);

    // The page's quick actions, their answers dropped: the page reloads after each.
    QCoro::Task<> claimShift(QString restaurantId, QString openShiftId);
    QCoro::Task<> withdrawClaim(QString restaurantId, QString openShiftId, QString claimId);
    QCoro::Task<> reviewClaim(QString restaurantId, QString openShiftId, QString claimId,
                              bool approve);
    QCoro::Task<> cancelOpenShift(QString restaurantId, QString openShiftId);
    QCoro::Task<> reviewTimeOff(QString timeOffId, bool approve);
    QCoro::Task<> duplicateTemplate(QString templateId, QString name, QString idempotencyKey);
    QCoro::Task<> acknowledgeViolation(QString restaurantId, QString violationId);
    QCoro::Task<> resolveViolation(QString restaurantId, QString violationId, QString resolution);

private:
    std::shared_ptr<OpenShiftApi> m_openShifts;
    std::shared_ptr<TimeOffApi> m_timeOff;
    std::shared_ptr<ScheduleTemplateApi> m_templates;
    std::shared_ptr<LaborComplianceApi> m_compliance;
};

extern const Provider<std::shared_ptr<SchedulingRepository>> schedulingRepositoryProvider;

} // namespace kelvra
