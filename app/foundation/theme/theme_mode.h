#pragma once
// The user's theme choice and the theme it stands for.

#include "foundation/theme/app_theme.h"

namespace kelvra {

enum class ThemeMode { system, light, dark };

// `systemDark` is the operating system's preference (systemPrefersDark()); only `system`
// looks at it.
const AppTheme &resolveTheme(ThemeMode mode, bool systemDark);

} // namespace kelvra
