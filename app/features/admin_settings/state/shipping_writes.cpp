// The shipping section's zone choice of the panel controller; its zone and rate writes are
// record writes.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"

#include <exception>
#include <utility>

namespace kelvra {

QCoro::Task<> AdminSettingsPanelController::selectShippingZone(QString zoneId)
{
    const TaskScope::Token life = m_tasks.token();
    if (!shown(life) || m_state.busy || zoneId.trimmed().isEmpty() ||
        m_state.section != AdminSettingsSection::shipping)
        co_return;
    // The old zone's rates go at once: no action of theirs may reach the new zone's path.
    update([&zoneId](AdminSettingsPanelState &state) {
        if (!state.sectionData.is_object())
            state.sectionData = Json::object();
        state.sectionData["selected_zone_id"] = zoneId.toStdString();
        state.secondaryData.reset();
        state.busy = true;
        state.error.reset();
    });
    std::optional<Json> rates;
    std::exception_ptr failure;
    try {
        auto reading = m_container.read(adminSettingsApiProvider)
                           ->listRecords(AdminSettingsRecord::shippingRate, {zoneId});
        rates = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!shown(life))
        co_return;
    update([&](AdminSettingsPanelState &state) {
        const bool stillChosen =
            state.section == AdminSettingsSection::shipping &&
            json::member(state.sectionData, "selected_zone_id") == Json(zoneId.toStdString());
        if (rates && stillChosen)
            state.secondaryData = rates;
        if (failure)
            state.error = adminSettingsFailureText(failure);
        state.busy = false;
    });
}

} // namespace kelvra
