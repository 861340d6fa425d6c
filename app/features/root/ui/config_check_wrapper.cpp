#include "features/root/ui/config_check_wrapper.h"

#include "features/root/state/app_config_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/shell/chrome.h"
#include "ui_common/shell/maintenance_dialog.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QTimer>
#include <QtWidgets/QStackedLayout>

namespace kelvra {

ConfigCheckWrapper::ConfigCheckWrapper(ProviderContainer &container, AppConfigState state,
                                       QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_state(std::move(state))
    , m_child(child ? child : new QWidget)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_child);
    rebuildPage();
}

ConfigCheckWrapper::ConfigCheckWrapper(ProviderContainer &container, AppConfigState state,
                                       const std::function<QWidget *(QWidget *parent)> &makeChild,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_state(std::move(state))
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_child = makeChild ? makeChild(this) : nullptr;
    if (!m_child)
        m_child = new QWidget(this);
    m_stack->addWidget(m_child);
    rebuildPage();
}

bool ConfigCheckWrapper::showsForceUpdate() const
{
    return m_forceScreen && m_stack->currentWidget() == m_forceScreen;
}

void ConfigCheckWrapper::rebuildPage()
{
    if (m_forceScreen) {
        m_stack->removeWidget(m_forceScreen);
        m_forceScreen->deleteLater();
        m_forceScreen = nullptr;
    }
    if (m_state.updateAction() == UpdateAction::forceUpdate)
        m_forceScreen = chrome::forceUpdateScreen(m_container, m_state, this);
    if (m_forceScreen) {
        m_stack->addWidget(m_forceScreen);
        m_stack->setCurrentWidget(m_forceScreen);
    } else {
        m_stack->setCurrentWidget(m_child);
    }
}

void ConfigCheckWrapper::setState(AppConfigState state)
{
    m_state = std::move(state);
    rebuildPage();

    const QPointer<ConfigCheckWrapper> self(this);
    if (m_state.maintenanceMode && !m_maintenanceShown) {
        m_maintenanceShown = true;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m_tasks.start(showMaintenanceDialog(window(), m_state),
                              QStringLiteral("[AppConfig] maintenance"));
        });
    }

    const UpdateAction action = m_state.updateAction();
    if (action != m_lastAction) {
        m_promptShown = false;
        m_suggestShown = false;
        m_lastAction = action;
    }
    if (action == UpdateAction::suggestUpdate && !m_suggestShown) {
        m_suggestShown = true;
        QTimer::singleShot(0, this, [this] { showSuggestion(); });
    }
    if (action == UpdateAction::promptUpdate && !m_promptShown) {
        m_promptShown = true;
        QTimer::singleShot(0, this, [this] {
            m_tasks.start(runPromptCheck(), QStringLiteral("[AppConfig] prompt"));
        });
    }
}

QCoro::Task<> ConfigCheckWrapper::runPromptCheck()
{
    const QPointer<ConfigCheckWrapper> self(this);
    if (!isVisible())
        co_return;
    auto holder = m_container.notifier(appConfigProvider);
    const bool suppressed = co_await holder->isPromptSuppressed();
    if (!self || suppressed || !self->isVisible())
        co_return;
    co_await chrome::offerUpdateIfNeeded(window(), m_container);
}

void ConfigCheckWrapper::showSuggestion()
{
    if (!isVisible())
        return;
    const QString text = m_state.latestVersion
                             ? QStringLiteral("Update available — v") + *m_state.latestVersion +
                                   QStringLiteral(" is recommended.")
                             : QStringLiteral("Update available.");
    SnackBarOptions options;
    options.duration = std::nullopt;
    options.actionLabel = QStringLiteral("Update");
    const QPointer<ConfigCheckWrapper> self(this);
    options.onAction = [self] {
        if (self)
            self->m_tasks.start(chrome::offerUpdateIfNeeded(self->window(), self->m_container),
                                QStringLiteral("[AppConfig] suggestion"));
    };
    m_suggestion = SnackBar::show(this, text, std::move(options));
}

} // namespace kelvra

#include "moc_config_check_wrapper.cpp"
