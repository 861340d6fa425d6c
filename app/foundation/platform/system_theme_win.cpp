#include "foundation/platform/system_theme.h"

#include <QtCore/QSettings>
#include <QtCore/QVariant>

namespace kelvra {

bool systemPrefersDark()
{
    const QSettings personalize(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\"
                                               "CurrentVersion\\Themes\\Personalize"),
                                QSettings::NativeFormat);
    // Absent (older Windows) means light.
    bool ok = false;
    const int useLight = personalize.value(QStringLiteral("AppsUseLightTheme"), 1).toInt(&ok);
    return ok && useLight == 0;
}

} // namespace kelvra
