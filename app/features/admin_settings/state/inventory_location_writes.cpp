// The inventory section's location read again before an edit; its writes are record writes.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/state/provider_container.h"

#include <utility>

namespace kelvra {

QCoro::Task<std::optional<Json>> AdminSettingsPanelController::inventoryLocationToEdit(Json row)
{
    const TaskScope::Token life = m_tasks.token();
    const QString locationId = json::member(row, "id").is_null()
                                   ? QString()
                                   : settingsScalarText(json::member(row, "id")).trimmed();
    if (locationId.isEmpty() || !shown(life))
        co_return std::nullopt;
    update([](AdminSettingsPanelState &state) {
        state.busy = true;
        state.error.reset();
    });
    Json location = row;
    std::optional<QString> error;
    try {
        const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
        auto reading = api->getRecord(AdminSettingsRecord::inventoryLocation, {locationId});
        location = editablePayload(co_await std::move(reading));
    } catch (...) {
        error = adminSettingsFailureText(std::current_exception());
    }
    if (!shown(life))
        co_return std::nullopt;
    update([&error](AdminSettingsPanelState &state) {
        if (error)
            state.error = error;
        state.busy = false;
    });
    co_return location;
}

} // namespace kelvra
