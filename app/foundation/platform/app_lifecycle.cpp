#include "foundation/platform/app_lifecycle.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

namespace kelvra {

AppLifecycle::AppLifecycle()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &AppLifecycle::applicationStateChanged);
        // A window shown for the first time takes the focus: its visibility is watched from
        // then on.
        connect(app, &QGuiApplication::focusWindowChanged, this, &AppLifecycle::followWindows);
    }
}

void AppLifecycle::notify(Qt::ApplicationState state)
{
    Q_EMIT stateChanged(state);
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        notifyWindowShown(false);
    else if (state == Qt::ApplicationActive)
        notifyWindowShown(true);
}

void AppLifecycle::notifyWindowShown(bool shown)
{
    if (shown == m_windowShown)
        return;
    m_windowShown = shown;
    Q_EMIT windowShownChanged(shown);
}

void AppLifecycle::applicationStateChanged(Qt::ApplicationState state)
{
    notify(state);
    followWindows();
}

void AppLifecycle::followWindows()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        connect(window, &QWindow::visibilityChanged, this, &AppLifecycle::windowVisibilityChanged,
                Qt::UniqueConnection);
    windowVisibilityChanged();
}

void AppLifecycle::windowVisibilityChanged()
{
    bool shown = false;
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (type != Qt::Window && type != Qt::Dialog)
            continue;
        const QWindow::Visibility visibility = window->visibility();
        if (window->isVisible() && visibility != QWindow::Hidden &&
            visibility != QWindow::Minimized) {
            shown = true;
            break;
        }
    }
    notifyWindowShown(shown);
}

const Provider<std::shared_ptr<AppLifecycle>>
    appLifecycleProvider([](Ref &) { return std::make_shared<AppLifecycle>(); },
                         ProviderOptions{QStringLiteral("appLifecycleProvider")});

} // namespace kelvra

#include "moc_app_lifecycle.cpp"
