#pragma once
// The texts of the account menu and its dialogs that depend on state, as pure functions.

#include "foundation/theme/theme_mode.h"
// Before any header that declares a kelvra::qHash, which would hide Qt's own from it.
#include "data/models/record_fields.h"

#include "data/models/app_config_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class AuthState;

// The signed-in staff member's name, or "Staff" without one (an empty name stays empty).
QString accountStaffName(const AuthState &state);
// The selected store's name, or "Store".
QString accountStoreName(const AuthState &state);
// The staff member's initial in capitals, "S" when the name is empty or nobody is signed in.
QString avatarLetter(const AuthState &state);

// "Light", "Dark" or "System".
QString themeModeLabel(ThemeMode mode);

// The sign-out question, warning about `unsyncedSales` offline sales still on this device;
// none: the device could not count them, so it warns as if some were waiting.
QString logoutConfirmationText(std::optional<int> unsyncedSales);

// "Just now", "5 min ago", "1 hour ago", "3 days ago"; a time in the future is "Just now".
QString formatRelative(const QDateTime &time, const QDateTime &now);

// The installed version: the entry's value when known, else the configuration's version up
// to its build number, else "Unknown".
QString installedVersionText(const std::optional<QString> &currentVersion,
                             const std::optional<QString> &configVersion);

// The text under "Update Available" for an update of `severity`.
QString updateNoticeText(UpdateSeverity severity);

} // namespace kelvra
