#pragma once
// Shows the router's pages: the root navigator's stack, with each shell page as its frame
// around a stack of its own. A page whose identity is unchanged keeps its widget across
// navigations; the others are made anew from the registry.

#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <vector>

class QStackedWidget;

namespace kelvra {

class Router;
struct RouterPage;

class RouterView : public QWidget {
    Q_OBJECT
public:
    RouterView(Router &router, ScreenRegistry registry = {}, QWidget *parent = nullptr);
    ~RouterView() override;

    // The page widget on top (inside its shells).
    QWidget *currentPage() const;

private:
    struct Mounted {
        QString identity;
        QPointer<QWidget> widget;
        QStackedWidget *content = nullptr; // shells only
        std::vector<Mounted> children;
    };

    void sync();
    void syncStack(QStackedWidget *host, std::vector<Mounted> &mounted,
                   const std::vector<RouterPage> &pages);
    Mounted mount(QStackedWidget *host, const RouterPage &page);

    QPointer<Router> m_router;
    ScreenRegistry m_registry;
    QStackedWidget *m_root;
    std::vector<Mounted> m_mounted;
};

} // namespace kelvra
