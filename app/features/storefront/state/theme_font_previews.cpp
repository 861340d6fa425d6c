#include "features/storefront/state/theme_font_previews.h"

#include "data/api/theme_font_file_loader.h"
#include "features/storefront/state/theme_editor_documents.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>

namespace kelvra {

ThemeFontPreviews::ThemeFontPreviews(ProviderContainer &container)
    : m_loader(std::make_unique<ThemeFontFileLoader>(
          *container.read(clockProvider),
          container.read(envConfigProvider).environment == Environment::development))
{}

ThemeFontPreviews::~ThemeFontPreviews()
{
    m_tasks.end();
    for (const QString &family : m_substituted)
        QFont::removeSubstitutions(family);
    for (int id : m_fontIds)
        QFontDatabase::removeApplicationFont(id);
}

bool ThemeFontPreviews::install(const QString &family, const QByteArray &bytes)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    m_fontIds.push_back(id);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    // The file's own name may differ from the one the theme gave it.
    if (!families.contains(family)) {
        QFont::insertSubstitution(family, families.first());
        m_substituted.push_back(family);
    }
    m_loaded.insert(family);
    return true;
}

QCoro::Task<> ThemeFontPreviews::load(QList<Json> fonts, std::function<void(QString)> loaded)
{
    const TaskScope::Token life = m_tasks.token();
    for (const Json &font : fonts) {
        const QString family = themeEditorText(font, "family");
        const QString url = themeEditorText(font, "url");
        if (family.isEmpty() || url.isEmpty())
            continue;
        auto fetching = m_loader->fetch(url);
        const QByteArray bytes = co_await std::move(fetching);
        if (!life)
            co_return;
        if (bytes.isEmpty() || !install(family, bytes))
            continue;
        if (loaded)
            loaded(family);
    }
}

} // namespace kelvra
