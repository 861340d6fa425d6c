#pragma once
// The user's choice between light, dark and following the operating system, kept on the
// device under "app_theme_mode". Clearing the store cache at sign-out removes it with the other
// local settings, so the next session starts by following the system again.

#include "data/local/cache_keys.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/theme/theme_mode.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/key_value_store.h"

#include <memory>

namespace kelvra {

class ThemeModeNotifier : public Notifier<ThemeMode> {
public:
    static inline const QString storageKey = cache_keys::appThemeMode;

    // Starts loading the stored choice at once.
    explicit ThemeModeNotifier(std::shared_ptr<KeyValueStore> cache);

    // Takes effect immediately; storing it is best effort.
    QCoro::Task<> setThemeMode(ThemeMode mode);

    static QString storedText(ThemeMode mode);
    // Exact match: "Dark" is not "dark" and reads as system.
    static ThemeMode fromStoredText(const QString &text);

private:
    QCoro::Task<> loadThemeMode();

    std::shared_ptr<KeyValueStore> m_cache;
    bool m_chosenDuringLoad = false;
    TaskScope m_tasks;
};

extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

} // namespace kelvra
