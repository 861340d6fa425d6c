#pragma once
// The line at the top of the scheduling pages that tells a non-manager why the editing
// controls are missing: a thin bar while the manager test runs, nothing for a manager, the
// no-access sentence otherwise, and a retry that runs the test again when it failed.

#include "foundation/state/subscription.h"

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace kelvra {

class ProviderContainer;

class SchedulingAccessNotice : public QWidget {
    Q_OBJECT
public:
    enum class Face { checking, manager, noAccess, failed };

    explicit SchedulingAccessNotice(ProviderContainer &container, QWidget *parent = nullptr);

    Face face() const { return m_face; }
    QLabel *noAccessText() const { return m_noAccess; }
    QPushButton *retryButton() const { return m_retry; }

private:
    void render();

    ProviderContainer &m_container;
    Subscription m_managerWatch;
    QStackedLayout *m_faces = nullptr;
    QProgressBar *m_checking = nullptr;
    QWidget *m_nothing = nullptr;
    QLabel *m_noAccess = nullptr;
    QPushButton *m_retry = nullptr;
    Face m_face = Face::checking;
};

} // namespace kelvra
