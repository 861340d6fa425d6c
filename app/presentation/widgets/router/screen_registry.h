#pragma once
// Maps the screen names of the route table to the widgets that show them. A name with no
// factory is a screen not built yet: at a home location it shows an empty page, anywhere else
// the "Page not found" page with its way home (a shell: a bare frame around its pages). The
// router's error screen shows the "Page not found" page unless a factory replaces it.

#include <QtCore/QHash>
#include <QtCore/QString>

#include <functional>

class QWidget;

namespace kelvra {

class Router;
struct RouterPage;

class ScreenRegistry {
public:
    using ScreenFactory = std::function<QWidget *(const RouterPage &, Router &)>;
    // Returns a frame that has taken `content` (the shell's own page stack) into its layout.
    using ShellFactory = std::function<QWidget *(const RouterPage &, Router &, QWidget *content)>;

    void addScreen(const QString &screen, ScreenFactory factory);
    void addShell(const QString &shellScreen, ShellFactory factory);

    QWidget *createPage(const RouterPage &page, Router &router) const;
    QWidget *createShell(const RouterPage &page, Router &router, QWidget *content) const;

private:
    QHash<QString, ScreenFactory> m_screens;
    QHash<QString, ShellFactory> m_shells;
};

} // namespace kelvra
