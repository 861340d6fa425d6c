#include "features/admin_settings/state/notification_template_writes.h"

#include "features/admin_settings/state/notification_settings_rules.h"

namespace kelvra {

namespace {

// Coroutines take what they need as parameters: a capturing lambda's state would not outlive
// the call that started them.
QCoro::Task<Json> resetTemplate(std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token,
                                AdminSettingsPanelController *controller,
                                std::function<bool()> alive, Json templ)
{
    const QString id = notificationText(json::member(templ, "id"));
    Json answer = co_await api->deleteNotificationTemplate(id, std::move(token));
    const Json settings = co_await api->getDocument(AdminSettingsDocument::notifications);
    if (alive())
        controller->replaceSection(
            notificationTemplatesAfterReset(controller->state().sectionData, templ, settings));
    co_return answer;
}

QCoro::Task<Json> previewTemplate(std::shared_ptr<AdminSettingsApi> api,
                                  std::optional<QString> token, Json request,
                                  std::function<QCoro::Task<>(Json data)> show)
{
    Json answer = co_await api->previewNotificationTemplate(std::move(request), std::move(token));
    const Json &data = json::member(answer, "data");
    auto showing = show(data.is_object() ? data : answer);
    co_await std::move(showing);
    co_return answer;
}

} // namespace

AdminSettingsPanelController::Write notificationResetWrite(AdminSettingsPanelController *controller,
                                                           std::function<bool()> alive, Json templ)
{
    return [controller, alive = std::move(alive), templ = std::move(templ)](
               std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
        return resetTemplate(std::move(api), std::move(token), controller, alive, templ);
    };
}

AdminSettingsPanelController::Write
notificationPreviewWrite(Json request, std::function<QCoro::Task<>(Json data)> show)
{
    return [request = std::move(request), show = std::move(show)](
               std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
        return previewTemplate(std::move(api), std::move(token), request, show);
    };
}

AdminSettingsPanelController::Write notificationTestWrite(Json body)
{
    return adminSettingsWrite(&AdminSettingsApi::sendTestNotification, std::move(body));
}

} // namespace kelvra
