#pragma once
// The embedded web view of the live preview, as the pane sees it. The real one is Qt
// WebEngine in a module of its own (modules/theme_preview_web), loaded the first time a
// preview is shown, so the program neither links nor starts the engine until then; a machine
// without the module (or where the engine cannot start) shows "Preview unavailable".
//
// Header only: the module implements these interfaces without linking the program.

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtCore/QtPlugin>

#include <functional>

class QWidget;

namespace kelvra {

// What the view is made with.
struct ThemePreviewSurfaceSetup {
    // Decides every navigation, a redirect included; a refused one is not followed.
    std::function<bool(const QUrl &)> allowNavigation;
    // Run in every document before the page's own scripts, in a world of its own.
    QString clickGuardScript;
};

class ThemePreviewSurface {
public:
    virtual ~ThemePreviewSurface() = default;
    // The view's widget, a child of the parent it was made under; it goes with the surface.
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    // Runs `script` in the page's own world and hands its result to `done` (tests read the
    // page through it).
    virtual void runPageScript(const QString &script, std::function<void(QVariant)> done) = 0;
};

class ThemePreviewSurfaceFactory {
public:
    virtual ~ThemePreviewSurfaceFactory() = default;
    // A new view under `parent`, or null when the engine cannot start.
    virtual ThemePreviewSurface *createSurface(QWidget *parent, ThemePreviewSurfaceSetup setup) = 0;
};

} // namespace kelvra

#define KELVRA_THEME_PREVIEW_SURFACE_IID "com.kelvra.pos.ThemePreviewSurfaceFactory/1"
Q_DECLARE_INTERFACE(kelvra::ThemePreviewSurfaceFactory, KELVRA_THEME_PREVIEW_SURFACE_IID)
