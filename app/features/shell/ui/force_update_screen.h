#pragma once
// Stands in for the whole routed application while a critical update is required.

#include "data/models/app_config_model.h"
#include "features/shell/ui/app_update_dialog.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace kelvra {

class ProviderContainer;

class ForceUpdateScreen : public QWidget {
    Q_OBJECT
public:
    ForceUpdateScreen(ProviderContainer &container, AppConfigState state, QWidget *parent = nullptr,
                      OpenExternalUrl openUrl = systemUrlOpener());

    QPushButton *installButton() const { return m_install; }
    QPushButton *recheckButton() const { return m_recheck; }

private:
    QCoro::Task<> launchUpdate();

    ProviderContainer &m_container;
    AppConfigState m_state;
    OpenExternalUrl m_openUrl;
    QPushButton *m_install = nullptr;
    QPushButton *m_recheck = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
