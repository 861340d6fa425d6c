#include "foundation/platform/app_lifecycle.h"

#include <QtGui/QGuiApplication>

namespace kelvra {

AppLifecycle::AppLifecycle()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &AppLifecycle::notify);
}

void AppLifecycle::notify(Qt::ApplicationState state)
{
    Q_EMIT stateChanged(state);
}

const Provider<std::shared_ptr<AppLifecycle>>
    appLifecycleProvider([](Ref &) { return std::make_shared<AppLifecycle>(); },
                         ProviderOptions{QStringLiteral("appLifecycleProvider")});

} // namespace kelvra

#include "moc_app_lifecycle.cpp"
