#pragma once
// Maps the screen names of the route table to the widgets that show them. A name with no
// factory is a screen not built yet: at a home location it shows an empty page, anywhere else
// the "Page not found" page with its way home (a shell: a bare frame around its pages). The
// router's error screen shows the "Page not found" page unless a factory replaces it.
// Copies share one table, so a hub can make the pages of its tabs by screen name from the
// registry it was put in, screens added after it included.
// A placed screen is made under the parent it will be shown in: a page moved there after its
// widgets were made is polished again under the style sheet, widget by widget.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace kelvra {

class Router;
struct RouterPage;

class ScreenRegistry {
public:
    using ScreenFactory = std::function<QWidget *(const RouterPage &, Router &)>;
    // `parent` may be null (a hub's tab, a test); the page is made under it when it is not.
    using PlacedScreenFactory =
        std::function<QWidget *(const RouterPage &, Router &, QWidget *parent)>;
    // Returns a frame that has taken `content` (the shell's own page stack) into its layout.
    using ShellFactory = std::function<QWidget *(const RouterPage &, Router &, QWidget *content)>;

    ScreenRegistry();

    void addScreen(const QString &screen, ScreenFactory factory);
    void addPlacedScreen(const QString &screen, PlacedScreenFactory factory);
    void addShell(const QString &shellScreen, ShellFactory factory);

    // A placed screen is made under `parent`; any other page is made without one.
    QWidget *createPage(const RouterPage &page, Router &router, QWidget *parent = nullptr) const;
    QWidget *createShell(const RouterPage &page, Router &router, QWidget *content) const;
    // Whether a page of that name has a factory (shells not counted).
    bool contains(const QString &screen) const;
    // The names of the pages with a factory, sorted (shells not counted).
    QStringList screens() const;

    // Makes a registered screen's page (null for a name with no factory, or once every copy
    // of this registry is gone); it holds the table weakly, so a factory may keep it.
    ScreenFactory registeredPages() const;

private:
    struct Tables {
        QHash<QString, PlacedScreenFactory> screens;
        QHash<QString, ShellFactory> shells;
    };
    std::shared_ptr<Tables> m_tables;
};

} // namespace kelvra
