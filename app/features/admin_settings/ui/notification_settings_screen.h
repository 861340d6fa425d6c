#pragma once
// The device's own notification page: the push preference for storefront order alerts,
// whether push messaging works on this platform (never on the desktop: polling only), and a
// forced check of the unread count with the latest count.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>

class QCheckBox;
class QLabel;
class QToolButton;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class NotificationSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificationSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~NotificationSettingsScreen() override;

private:
    void showPreference();
    void showCount();
    void toggle(bool enabled);
    void recheck();

    ProviderContainer &m_container;
    bool m_updating = false;
    QLabel *m_preferenceIcon = nullptr;
    QLabel *m_preferenceSubtitle = nullptr;
    QLabel *m_preferenceLoading = nullptr;
    QCheckBox *m_preferenceSwitch = nullptr;
    QToolButton *m_preferenceRetry = nullptr;
    QLabel *m_count = nullptr;
    Subscription m_preference;
    Subscription m_counts;
    TaskScope m_tasks;
};

} // namespace kelvra
