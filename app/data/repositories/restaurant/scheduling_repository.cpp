#include "data/repositories/restaurant/scheduling_repository.h"

#include "data/api/restaurant/labor_compliance_api.h"
#include "data/api/restaurant/labor_compliance_api_provider.h"
#include "data/api/restaurant/open_shift_api.h"
#include "data/api/restaurant/open_shift_api_provider.h"
#include "data/api/restaurant/schedule_template_api.h"
#include "data/api/restaurant/schedule_template_api_provider.h"
#include "data/api/restaurant/time_off_api.h"
#include "data/api/restaurant/time_off_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

SchedulingRepository::SchedulingRepository(std::shared_ptr<OpenShiftApi> openShifts,
                                           std::shared_ptr<TimeOffApi> timeOff,
                                           std::shared_ptr<ScheduleTemplateApi> templates,
                                           std::shared_ptr<LaborComplianceApi> compliance)
    : m_openShifts(std::move(openShifts))
    , m_timeOff(std::move(timeOff))
    , m_templates(std::move(templates))
    , m_compliance(std::move(compliance))
{}

QCoro::Task<QList<OpenShiftPosting>> SchedulingRepository::openShifts(QString restaurantId)
{
    const auto api = m_openShifts;
    auto listing = api->list(std::move(restaurantId));
    co_return staff_room::recordsOf<OpenShiftPosting>(co_await std::move(listing), "shifts");
}

QCoro::Task<QList<OpenShiftPosting>> SchedulingRepository::availableShifts(QString restaurantId)
{
    const auto api = m_openShifts;
    auto listing = api->available(std::move(restaurantId));
    co_return staff_room::recordsOf<OpenShiftPosting>(co_await std::move(listing), "shifts");
}

QCoro::Task<QList<TimeOffRequest>> SchedulingRepository::timeOff()
{
    const auto api = m_timeOff;
    auto listing = api->list();
    co_return staff_room::recordsOf<TimeOffRequest>(co_await std::move(listing), "requests");
}

QCoro::Task<std::optional<int>> SchedulingRepository::pendingTimeOff()
{
    const auto api = m_timeOff;
    auto counting = api->pendingCount();
    co_return staff_room::countOf(co_await std::move(counting), "pending_count");
}

QCoro::Task<QList<ShiftSwap>> SchedulingRepository::swaps()
{
    const auto api = m_timeOff;
    auto listing = api->listSwaps();
    co_return staff_room::recordsOf<ShiftSwap>(co_await std::move(listing), "swaps");
}

QCoro::Task<QList<ScheduleTemplateRecord>> SchedulingRepository::templates()
{
    const auto api = m_templates;
    auto listing = api->list();
    co_return staff_room::recordsOf<ScheduleTemplateRecord>(co_await std::move(listing),
                                                            "templates");
}

QCoro::Task<QList<LaborViolation>> SchedulingRepository::violations(QString restaurantId)
{
    const auto api = m_compliance;
    auto listing = api->listViolations(std::move(restaurantId));
    co_return staff_room::recordsOf<LaborViolation>(co_await std::move(listing), "violations");
}

QCoro::Task<> SchedulingRepository::claimShift(QString restaurantId, QString openShiftId)
{
    const auto api = m_openShifts;
    auto calling = api->claim(std::move(restaurantId), std::move(openShiftId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::withdrawClaim(QString restaurantId, QString openShiftId,
                                                  QString claimId)
{
    const auto api = m_openShifts;
    auto calling =
        api->withdrawClaim(std::move(restaurantId), std::move(openShiftId), std::move(claimId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::reviewClaim(QString restaurantId, QString openShiftId,
                                                QString claimId, bool approve)
{
    const auto api = m_openShifts;
    auto calling =
        approve
            ? api->approveClaim(std::move(restaurantId), std::move(openShiftId), std::move(claimId))
            : api->rejectClaim(std::move(restaurantId), std::move(openShiftId), std::move(claimId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::cancelOpenShift(QString restaurantId, QString openShiftId)
{
    const auto api = m_openShifts;
    auto calling = api->cancel(std::move(restaurantId), std::move(openShiftId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::reviewTimeOff(QString timeOffId, bool approve)
{
    const auto api = m_timeOff;
    auto calling = approve ? api->approve(std::move(timeOffId)) : api->deny(std::move(timeOffId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::duplicateTemplate(QString templateId, QString name,
                                                      QString idempotencyKey)
{
    const auto api = m_templates;
    auto calling =
        api->duplicate(std::move(templateId), std::move(name), std::move(idempotencyKey));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::acknowledgeViolation(QString restaurantId, QString violationId)
{
    const auto api = m_compliance;
    auto calling = api->acknowledgeViolation(std::move(restaurantId), std::move(violationId));
    co_await std::move(calling);
}

QCoro::Task<> SchedulingRepository::resolveViolation(QString restaurantId, QString violationId,
                                                     QString resolution)
{
    const auto api = m_compliance;
    auto calling = api->resolveViolation(std::move(restaurantId), std::move(violationId),
                                         std::move(resolution));
    co_await std::move(calling);
}

const Provider<std::shared_ptr<SchedulingRepository>> schedulingRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<SchedulingRepository>(
            ref.watch(openShiftApiProvider), ref.watch(timeOffApiProvider),
            ref.watch(scheduleTemplateApiProvider), ref.watch(laborComplianceApiProvider));
    },
    ProviderOptions{QStringLiteral("schedulingRepositoryProvider")});

} // namespace kelvra
