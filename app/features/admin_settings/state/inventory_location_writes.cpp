// The inventory section's location writes of the panel controller, and the location read
// again before an edit.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/state/provider_container.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<> AdminSettingsPanelController::createInventoryLocation(Json body)
{
    // Made once for this confirmation: the retry after a refusal is the same write.
    const QString key = newIdempotencyKey();
    auto running = runInventoryMutation(
        [body = std::move(body), key](std::shared_ptr<AdminSettingsApi> api,
                                      std::optional<QString> token) {
            return api->createInventoryLocation(body, std::move(token), key);
        },
        u"Inventory location created"_s);
    co_await std::move(running);
}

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
        auto reading = api->getInventoryLocation(locationId);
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

QCoro::Task<> AdminSettingsPanelController::updateInventoryLocation(QString locationId, Json body)
{
    if (locationId.trimmed().isEmpty())
        co_return;
    auto running = runInventoryMutation(
        adminSettingsWrite(&AdminSettingsApi::updateInventoryLocation, locationId, std::move(body)),
        u"Inventory location updated"_s);
    co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteInventoryLocation(QString locationId)
{
    if (locationId.trimmed().isEmpty())
        co_return;
    auto running = runInventoryMutation(
        adminSettingsWrite(&AdminSettingsApi::deleteInventoryLocation, locationId),
        u"Inventory location deleted"_s);
    co_await std::move(running);
}

} // namespace kelvra
