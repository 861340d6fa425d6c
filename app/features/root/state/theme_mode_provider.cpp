#include "features/root/state/theme_mode_provider.h"

#include "data/local/daos/cache_dao.h"
#include "data/local/database/database_provider.h"
#include "foundation/state/ref.h"

namespace kelvra {

ThemeModeNotifier::ThemeModeNotifier(std::shared_ptr<KeyValueStore> cache)
    : Notifier<ThemeMode>(ThemeMode::system)
    , m_cache(std::move(cache))
{
    m_tasks.start(loadThemeMode(), QStringLiteral("[Theme] load"));
}

QString ThemeModeNotifier::storedText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

ThemeMode ThemeModeNotifier::fromStoredText(const QString &text)
{
    if (text == QLatin1String("light"))
        return ThemeMode::light;
    if (text == QLatin1String("dark"))
        return ThemeMode::dark;
    return ThemeMode::system;
}

QCoro::Task<> ThemeModeNotifier::loadThemeMode()
{
    const LifeToken alive = lifeToken();
    std::optional<QString> stored;
    try {
        stored = co_await m_cache->get(storageKey);
    } catch (...) {
        co_return; // an unreadable cache keeps the current mode
    }
    if (!alive || !stored || m_chosenDuringLoad)
        co_return;
    setState(fromStoredText(*stored));
}

QCoro::Task<> ThemeModeNotifier::setThemeMode(ThemeMode mode)
{
    m_chosenDuringLoad = true;
    setState(mode);
    auto cache = m_cache;
    try {
        co_await cache->set(storageKey, storedText(mode));
    } catch (...) {
        // Stays in effect for this run; the next start reads the previous choice.
    }
}

const NotifierProvider<ThemeModeNotifier> themeModeProvider(
    [](Ref &ref) { return std::make_shared<ThemeModeNotifier>(ref.read(keyValueStoreProvider)); },
    ProviderOptions{QStringLiteral("themeModeProvider")});

} // namespace kelvra
