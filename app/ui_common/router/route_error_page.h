#pragma once
// What an unmatched location (or a redirect loop) shows: "Page not found", the location
// asked for, and a way home.

#include <QtWidgets/QWidget>

namespace kelvra {

class Router;
struct RouterPage;

class RouteErrorPage : public QWidget {
    Q_OBJECT
public:
    RouteErrorPage(const RouterPage &page, Router &router, QWidget *parent = nullptr);
};

} // namespace kelvra
