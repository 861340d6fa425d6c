// The shipping section's zone choice and its zone and rate writes of the panel controller.

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "foundation/state/provider_container.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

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
        auto reading = m_container.read(adminSettingsApiProvider)->listShippingZoneRates(zoneId);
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

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingZone(Json body, std::shared_ptr<RetryKey<Json>> key)
{
    auto running = runKeyedCreate(std::move(key), body, [this, body](QString sentKey) {
        return runShippingMutation(
            [body, sentKey](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->createShippingZone(body, std::move(token), sentKey);
            },
            u"Shipping zone created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::updateShippingZone(QString zoneId, Json body)
{
    if (zoneId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runShippingMutation(
        adminSettingsWrite(&AdminSettingsApi::updateShippingZone, zoneId, std::move(body)),
        u"Shipping zone updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteShippingZone(QString zoneId)
{
    if (zoneId.trimmed().isEmpty())
        co_return;
    auto running =
        runShippingMutation(adminSettingsWrite(&AdminSettingsApi::deleteShippingZone, zoneId),
                            u"Shipping zone deleted"_s);
    co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::createShippingRate(QString zoneId, Json body,
                                                 std::shared_ptr<RetryKey<Json>> key)
{
    if (zoneId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runKeyedCreate(std::move(key), body, [this, zoneId, body](QString sentKey) {
        return runShippingMutation(
            [zoneId, body, sentKey](std::shared_ptr<AdminSettingsApi> api,
                                    std::optional<QString> token) {
                return api->createShippingZoneRate(zoneId, body, std::move(token), sentKey);
            },
            u"Shipping rate created"_s);
    });
    co_return co_await std::move(running);
}

QCoro::Task<AdminSettingsWriteOutcome>
AdminSettingsPanelController::updateShippingRate(QString zoneId, QString rateId, Json body)
{
    if (zoneId.trimmed().isEmpty() || rateId.trimmed().isEmpty())
        co_return AdminSettingsWriteOutcome{};
    auto running = runShippingMutation(adminSettingsWrite(&AdminSettingsApi::updateShippingZoneRate,
                                                          zoneId, rateId, std::move(body)),
                                       u"Shipping rate updated"_s);
    co_return co_await std::move(running);
}

QCoro::Task<> AdminSettingsPanelController::deleteShippingRate(QString zoneId, QString rateId)
{
    if (zoneId.trimmed().isEmpty() || rateId.trimmed().isEmpty())
        co_return;
    auto running = runShippingMutation(
        adminSettingsWrite(&AdminSettingsApi::deleteShippingZoneRate, zoneId, rateId),
        u"Shipping rate deleted"_s);
    co_await std::move(running);
}

} // namespace kelvra
