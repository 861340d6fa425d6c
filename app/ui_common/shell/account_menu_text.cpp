#include "ui_common/shell/account_menu_text.h"

#include "session/auth_state.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString accountStaffName(const AuthState &state)
{
    return state.staff() ? state.staff()->name() : u"Staff"_s;
}

QString accountStoreName(const AuthState &state)
{
    return state.selectedStore() ? state.selectedStore()->name() : u"Store"_s;
}

QString avatarLetter(const AuthState &state)
{
    const QString name = state.staff() ? state.staff()->name() : QString();
    return name.isEmpty() ? u"S"_s : name.left(1).toUpper();
}

QString themeModeLabel(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return u"Light"_s;
    case ThemeMode::dark:
        return u"Dark"_s;
    case ThemeMode::system:
        break;
    }
    return u"System"_s;
}

QString logoutConfirmationText(std::optional<int> counted)
{
    if (!counted) {
        return u"The offline sales on this device could not be counted. Any not synchronized yet "
               u"stay saved on this device and will synchronize when the same staff member signs "
               u"in online again.\n\nLogout anyway?"_s;
    }
    const int unsyncedSales = *counted;
    if (unsyncedSales <= 0)
        return u"Are you sure you want to logout?"_s;
    const bool one = unsyncedSales == 1;
    return QString::number(unsyncedSales) + u" offline sale"_s + (one ? u" has"_s : u"s have"_s) +
           u" not synchronized yet. "_s + (one ? u"It stays"_s : u"They stay"_s) +
           u" saved on this device and will synchronize when the same staff member signs in "
           u"online again.\n\nLogout anyway?"_s;
}

QString formatRelative(const QDateTime &time, const QDateTime &now)
{
    const qint64 seconds = time.secsTo(now);
    if (seconds < 60)
        return u"Just now"_s;
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + u" min ago"_s;
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + u" hour"_s + (hours < 2 ? u""_s : u"s"_s) + u" ago"_s;
    const qint64 days = hours / 24;
    return QString::number(days) + u" day"_s + (days < 2 ? u""_s : u"s"_s) + u" ago"_s;
}

QString installedVersionText(const std::optional<QString> &currentVersion,
                             const std::optional<QString> &configVersion)
{
    if (currentVersion)
        return *currentVersion;
    if (configVersion)
        return configVersion->section(u'+', 0, 0);
    return u"Unknown"_s;
}

QString updateNoticeText(UpdateSeverity severity)
{
    switch (severity) {
    case UpdateSeverity::critical:
        return u"A critical update is required. Please update to continue using the app."_s;
    case UpdateSeverity::required:
        return u"An important update is available. Please update soon to continue using all "
               u"features."_s;
    case UpdateSeverity::recommended:
        return u"A recommended update is available with new features and improvements."_s;
    case UpdateSeverity::optional:
        break;
    }
    return u"A new version is available with minor improvements."_s;
}

} // namespace kelvra
