#pragma once
// The application's foreground/background changes as one seam: the real one follows
// QGuiApplication and the program's windows, tests call notify() and notifyWindowShown().
//
// Two separate facts: the application state (a desktop reports "inactive" whenever another
// program has the focus, a browser opened from here included) and whether a window of the
// program can be seen at all (not hidden, not minimised). Work that only matters while the
// user can see it stops on the second, not on a lost focus.

#include "foundation/state/provider.h"

#include <QtCore/QObject>

#include <memory>

namespace kelvra {

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    // Follows QGuiApplication::applicationStateChanged and the visibility of the top-level
    // windows when a GUI application runs.
    AppLifecycle();

    // An application state: "hidden" or "suspended" also means no window is shown, "active"
    // that one is; "inactive" says nothing about the windows.
    void notify(Qt::ApplicationState state);

    // True while some window of the program is shown and not minimised (at first: true).
    bool windowShown() const { return m_windowShown; }
    void notifyWindowShown(bool shown);

Q_SIGNALS:
    void stateChanged(Qt::ApplicationState state);
    // Only on a change.
    void windowShownChanged(bool shown);

private:
    void applicationStateChanged(Qt::ApplicationState state);
    // Watches every top-level window's visibility (windows made since the last call too) and
    // reads whether one is shown.
    void followWindows();
    void windowVisibilityChanged();

    bool m_windowShown = true;
};

extern const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;

} // namespace kelvra
