#pragma once
// The record writes of the notifications section, each run by the panel's notification
// mutation runner: the reset of a template (then the values patched with the server's
// default), the preview (the answer shown by the caller while the write still runs) and the
// test send.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include <functional>

namespace kelvra {

// `controller` is used only while `alive` says it is there.
AdminSettingsPanelController::Write notificationResetWrite(AdminSettingsPanelController *controller,
                                                           std::function<bool()> alive, Json templ);
// `show` gets the answer's data (the answer without one) and completes when it was closed.
AdminSettingsPanelController::Write
notificationPreviewWrite(Json request, std::function<QCoro::Task<>(Json data)> show);
AdminSettingsPanelController::Write notificationTestWrite(Json body);

} // namespace kelvra
