// The staff section's record writes of the panel controller.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/staff_settings_rules.h"
#include "foundation/state/provider_container.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The update, then the PIN change; run again whole after a refused approval.
QCoro::Task<Json> sendStaffUpdate(std::shared_ptr<AdminSettingsApi> api, QString staffId,
                                  StaffUpdatePlan plan, std::optional<QString> token)
{
    auto updating = api->updateRecord(AdminSettingsRecord::staff, {staffId}, plan.body, token);
    Json answer = co_await std::move(updating);
    if (plan.pin == StaffUpdatePlan::Pin::set) {
        auto setting = api->setStaffPin(staffId, plan.newPin, token);
        co_await std::move(setting);
    } else if (plan.pin == StaffUpdatePlan::Pin::remove) {
        auto removing = api->removeStaffPin(staffId, token);
        co_await std::move(removing);
    }
    co_return answer;
}

} // namespace

QCoro::Task<> AdminSettingsPanelController::createStaff(Json body,
                                                        std::function<QCoro::Task<>()> followUp)
{
    // Made once for this confirmation: the retry after a refusal is the same write.
    const QString key = newIdempotencyKey();
    auto running = runRecordMutation(
        AdminSettingsRecord::staff,
        [body = std::move(body), key](std::shared_ptr<AdminSettingsApi> api,
                                      std::optional<QString> token) {
            return api->createRecord(AdminSettingsRecord::staff, {}, body, std::move(token), key);
        },
        adminSettingsRecordNotice(AdminSettingsRecord::staff, AdminSettingsRecordStep::created),
        std::move(followUp));
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::updateStaff(QString staffId, Json editorResult)
{
    if (staffId.trimmed().isEmpty())
        co_return;
    StaffUpdatePlan plan = StaffUpdatePlan::from(std::move(editorResult));
    auto running = runRecordMutation(
        AdminSettingsRecord::staff,
        [staffId, plan = std::move(plan)](std::shared_ptr<AdminSettingsApi> api,
                                          std::optional<QString> token) {
            return sendStaffUpdate(std::move(api), staffId, plan, std::move(token));
        },
        adminSettingsRecordNotice(AdminSettingsRecord::staff, AdminSettingsRecordStep::updated));
    co_await std::move(running);
}

QCoro::Task<Json> AdminSettingsPanelController::readStaffForEdit(Json listed)
{
    const TaskScope::Token life = m_tasks.token();
    const QString staffId = staffMemberId(listed);
    if (staffId.isEmpty())
        co_return listed;
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    Json member = listed;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
        auto reading = api->getRecord(AdminSettingsRecord::staff, {staffId});
        const Json answer = co_await std::move(reading);
        member = editablePayload(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(life))
        co_return member;
    update([&failure](AdminSettingsPanelState &state) {
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
    co_return member;
}

} // namespace kelvra
