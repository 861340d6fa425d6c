#include "features/storefront/ui/theme_preview_surface_loader.h"

#include "foundation/utils/log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QPluginLoader>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The module's file name without the platform's prefix and suffix.
constexpr auto kThemePreviewModuleName = "kelvra_theme_preview_web";

ThemePreviewSurfaceFactory *themePreviewLoadedFactory()
{
    // Loaded once and never unloaded: the engine cannot be started twice in one process.
    static ThemePreviewSurfaceFactory *const factory = []() -> ThemePreviewSurfaceFactory * {
        const QString path = themePreviewModulePath();
        if (path.isEmpty()) {
            qCWarning(lcApp) << "[ThemePreview] the web view module is not installed";
            return nullptr;
        }
        auto *loader = new QPluginLoader(path, QCoreApplication::instance());
        auto *made = qobject_cast<ThemePreviewSurfaceFactory *>(loader->instance());
        if (!made)
            qCWarning(lcApp) << "[ThemePreview] the web view module did not load:"
                             << loader->errorString();
        return made;
    }();
    return factory;
}

} // namespace

QString themePreviewModulePath()
{
    // Only the program's own folders: a module is code, never looked for on a search path.
    const QString base = QCoreApplication::applicationDirPath();
    const QStringList folders{base + u"/data"_s, base + u"/../data"_s, base};
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &name : {u"lib"_s + QLatin1String(kThemePreviewModuleName) + u".so"_s,
                                    QLatin1String(kThemePreviewModuleName) + u".dll"_s}) {
            const QFileInfo file(dir.filePath(name));
            if (file.isFile() && QLibrary::isLibrary(file.fileName()))
                return file.canonicalFilePath();
        }
    }
    return QString();
}

const Provider<ThemePreviewSurfaceMaker> themePreviewSurfaceMakerProvider(
    [](Ref &) -> ThemePreviewSurfaceMaker {
        return [](QWidget *parent, ThemePreviewSurfaceSetup setup) {
            ThemePreviewSurfaceFactory *factory = themePreviewLoadedFactory();
            return std::unique_ptr<ThemePreviewSurface>(
                factory ? factory->createSurface(parent, std::move(setup)) : nullptr);
        };
    },
    ProviderOptions{u"themePreviewSurfaceMakerProvider"_s});

} // namespace kelvra
