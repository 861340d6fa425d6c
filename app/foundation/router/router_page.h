#pragma once
// One page of a navigator's stack. A shell page holds the frame's own stack of pages.

#include "foundation/router/router_state.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <vector>

namespace kelvra {

struct RouterPage {
    QString screen;
    QVariantMap arguments;
    // Same identity, same screen: a page whose identity is unchanged keeps its widget.
    QString identity;
    RouterState state;
    QString navigatorKey;          // shells only
    std::vector<RouterPage> pages; // shells only: bottom first
    // Set on a page pushed by pushUntilLeft: it names the page while it stays on a stack.
    quint64 pushToken = 0;

    bool isShell() const { return !navigatorKey.isEmpty(); }
};

} // namespace kelvra
