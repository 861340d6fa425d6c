#pragma once
// Which screens this build has, by the names the route table gives them. Every entry that
// leads to a screen (a rail or bar destination, a hub tab, a menu item, a button) asks here
// and is not offered while its screen is missing, so a user never meets a page that is not
// there. The change that builds a screen adds it and its name to its area's ScreenModule
// (screen_module.h); its entries then appear by themselves.

#include "foundation/state/provider.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class Router;

class BuiltScreens {
public:
    // Exactly these screens.
    explicit BuiltScreens(QSet<QString> screens);
    // The screens of this build: those the registered modules name.
    static BuiltScreens ofThisBuild();
    // Every screen counts as built: for tests of a frame's full layout of entries.
    static BuiltScreens everything();

    bool contains(const QString &screen) const;
    // Whether going to `location` ends on a built screen: the innermost page the router
    // resolves it to, the redirects of that moment included.
    bool offers(const Router &router, const QString &location) const;

private:
    BuiltScreens() = default;

    std::optional<QSet<QString>> m_screens; // none: everything
};

// Tests override it; the application reads the build's list.
extern const Provider<BuiltScreens> builtScreensProvider;

} // namespace kelvra
