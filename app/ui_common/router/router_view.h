#pragma once
// Shows the router's pages: the root navigator's stack, with each shell page as its frame
// around a stack of its own. A page whose identity is unchanged keeps its widget across
// navigations; the others are made anew from the registry.
//
// A staged view makes its first pages over several event-loop turns: none in its constructor;
// then one level of pages a turn, the top pages first, then those inside each shell; a screen
// made in one turn is shown (polished and laid out) in the next. The window is drawn before the
// first screen is made, and no one turn both builds and lays out a screen. Later navigations
// mount at once.

#include "ui_common/router/screen_registry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <utility>
#include <vector>

class QStackedWidget;

namespace kelvra {

class Router;
struct RouterPage;

class RouterView : public QWidget {
    Q_OBJECT
public:
    enum class FirstMount { atOnce, staged };

    RouterView(Router &router, ScreenRegistry registry = {}, QWidget *parent = nullptr,
               FirstMount firstMount = FirstMount::atOnce);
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
    void syncNextStage();
    void syncStack(QStackedWidget *host, std::vector<Mounted> &mounted,
                   const std::vector<RouterPage> &pages);
    Mounted mount(QStackedWidget *host, const RouterPage &page);

    QPointer<Router> m_router;
    ScreenRegistry m_registry;
    QStackedWidget *m_root;
    std::vector<Mounted> m_mounted;
    // While staging: a shell mounted in this turn leaves its pages to the next.
    bool m_staging = false;
    bool m_stageDeferred = false;
    // Screens made in this turn, joining their stacks in the next.
    std::vector<std::pair<QStackedWidget *, QPointer<QWidget>>> m_madeThisStage;
};

} // namespace kelvra
