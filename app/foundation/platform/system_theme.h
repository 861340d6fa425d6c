#pragma once
// The operating system's light/dark preference (Qt 6.4 has no QStyleHints::colorScheme).
// Read on demand; it is a quick, bounded query and falls back to light when unknown.

class QVariant;

namespace kelvra {

bool systemPrefersDark();

#ifndef _WIN32
// The XDG desktop portal answers org.freedesktop.appearance "color-scheme" as a number
// (0 no preference, 1 dark, 2 light) wrapped in one or two D-Bus variants.
bool portalColorSchemeIsDark(const QVariant &reply);
#endif

} // namespace kelvra
