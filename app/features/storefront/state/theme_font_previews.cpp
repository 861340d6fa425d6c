#include "features/storefront/state/theme_font_previews.h"

#include "data/api/theme_font_file_loader.h"
#include "features/storefront/state/theme_editor_documents.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>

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
    // The fonts added here are the whole application's: one under the family the program
    // itself is drawn in would restyle every screen while the preview shows.
    const QStringList ownFamilies = QGuiApplication::font().families();
    if (ownFamilies.contains(family, Qt::CaseInsensitive))
        return false;
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    bool clashes = families.isEmpty();
    for (const QString &own : ownFamilies)
        clashes = clashes || families.contains(own, Qt::CaseInsensitive);
    if (clashes) {
        QFontDatabase::removeApplicationFont(id);
        return false;
    }
    m_fontIds.push_back(id);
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
