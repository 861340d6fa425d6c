#pragma once
// Stands between the router and every page: replaces the whole application with the
// forced-update screen while a critical update is required, and otherwise keeps the page and
// announces maintenance, an update prompt or an update suggestion once per situation.

#include "data/models/app_config_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QStackedLayout;

namespace kelvra {

class ProviderContainer;
class SnackBar;

class ConfigCheckWrapper : public QWidget {
    Q_OBJECT
public:
    // A state already carrying an update or maintenance here is not announced until the
    // state next changes. `child` may be null (an empty box is shown).
    ConfigCheckWrapper(ProviderContainer &container, AppConfigState state, QWidget *child,
                       QWidget *parent = nullptr);
    // The child made inside the wrapper: a large page moved into it afterwards would have the
    // style sheet applied to all its widgets again.
    ConfigCheckWrapper(ProviderContainer &container, AppConfigState state,
                       const std::function<QWidget *(QWidget *parent)> &makeChild,
                       QWidget *parent = nullptr);

    // The root view calls this with every new state.
    void setState(AppConfigState state);

    QWidget *child() const { return m_child; }
    QWidget *forceUpdateScreen() const { return m_forceScreen; }
    bool showsForceUpdate() const;
    SnackBar *suggestion() const { return m_suggestion; }

private:
    void rebuildPage();
    QCoro::Task<> runPromptCheck();
    void showSuggestion();

    ProviderContainer &m_container;
    AppConfigState m_state;
    QWidget *m_child = nullptr;
    QStackedLayout *m_stack = nullptr;
    QPointer<QWidget> m_forceScreen;
    QPointer<SnackBar> m_suggestion;

    bool m_promptShown = false;
    bool m_maintenanceShown = false;
    bool m_suggestShown = false;
    std::optional<UpdateAction> m_lastAction;
    TaskScope m_tasks;
};

} // namespace kelvra
