#include "foundation/theme/theme_mode.h"

namespace kelvra {

const AppTheme &resolveTheme(ThemeMode mode, bool systemDark)
{
    switch (mode) {
    case ThemeMode::light:
        return AppTheme::light();
    case ThemeMode::dark:
        return AppTheme::dark();
    case ThemeMode::system:
        break;
    }
    return systemDark ? AppTheme::dark() : AppTheme::light();
}

} // namespace kelvra
