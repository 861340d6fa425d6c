#pragma once
// The end of onboarding ("/setup-complete"): the store is ready, a few next steps, and the
// way into store selection, where the new store is listed.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class Router;

class SetupCompleteScreen : public QWidget {
    Q_OBJECT
public:
    SetupCompleteScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~SetupCompleteScreen() override;

    QCoro::Task<> handleSignIn();

    QLabel *readyLabel() const { return m_ready; }
    QPushButton *signInButton() const { return m_signIn; }

private:
    void apply();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_state;
    QLabel *m_ready = nullptr;
    QPushButton *m_signIn = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
