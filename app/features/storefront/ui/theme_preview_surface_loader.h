#pragma once
// Where the pane gets its view: the WebEngine module, loaded the first time a preview is
// shown and kept loaded from then on.

#include "features/storefront/ui/theme_preview_surface.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>

#include <functional>
#include <memory>

namespace kelvra {

// Makes the pane's view, or null when there is none; tests replace it.
using ThemePreviewSurfaceMaker =
    std::function<std::unique_ptr<ThemePreviewSurface>(QWidget *parent, ThemePreviewSurfaceSetup)>;

extern const Provider<ThemePreviewSurfaceMaker> themePreviewSurfaceMakerProvider;

// The module's file: beside the program's library, or in the library's folder of a build
// tree; empty when not found.
QString themePreviewModulePath();

} // namespace kelvra
