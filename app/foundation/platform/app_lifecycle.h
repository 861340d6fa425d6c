#pragma once
// The application's foreground/background changes as one seam: the real one follows
// QGuiApplication, tests call notify() to fire a change.

#include "foundation/state/provider.h"

#include <QtCore/QObject>

#include <memory>

namespace kelvra {

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    // Follows QGuiApplication::applicationStateChanged when a GUI application runs.
    AppLifecycle();

    void notify(Qt::ApplicationState state);

Q_SIGNALS:
    void stateChanged(Qt::ApplicationState state);
};

extern const Provider<std::shared_ptr<AppLifecycle>> appLifecycleProvider;

} // namespace kelvra
