#pragma once
// The sync status, opened from the connectivity chip: the connection as it was when the chip
// was tapped, the replay's state, what waits and what failed, the last good run, the forced
// offline switch, and replay on demand.

#include "foundation/state/subscription.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;
class TaskScope;

class SyncStatusDialog : public QDialog {
    Q_OBJECT
public:
    SyncStatusDialog(ProviderContainer &container, bool online, QWidget *parent = nullptr);
    ~SyncStatusDialog() override;

    QString titleText() const;
    QString connectionText() const;
    QString syncStatusText() const;
    QString pendingText() const;
    // Empty while no row has failed.
    QString failedText() const;
    // Empty while no run went through every step.
    QString lastSyncText() const;
    // Empty while the replay has not failed.
    QString errorText() const;
    QCheckBox *forceOfflineSwitch() const { return m_switch; }
    // Null when opened offline.
    QPushButton *syncNowButton() const { return m_syncNow; }
    QPushButton *retryFailedButton() const { return m_retryFailed; }
    QPushButton *closeButton() const { return m_close; }
    // Runs started by the actions; tests wait on them.
    const TaskScope &tasks() const;

private:
    void refresh();

    ProviderContainer &m_container;
    const bool m_online;
    QLabel *m_titleIcon = nullptr;
    QLabel *m_title = nullptr;
    QFrame *m_switchPanel = nullptr;
    QCheckBox *m_switch = nullptr;
    QLabel *m_connection = nullptr;
    QLabel *m_syncStatus = nullptr;
    QLabel *m_pending = nullptr;
    QLabel *m_failedLabel = nullptr;
    QLabel *m_failed = nullptr;
    QLabel *m_lastSyncLabel = nullptr;
    QLabel *m_lastSync = nullptr;
    QFrame *m_errorBox = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_syncNow = nullptr;
    QPushButton *m_retryFailed = nullptr;
    QPushButton *m_close = nullptr;
    std::unique_ptr<TaskScope> m_tasks;
    Subscription m_syncSubscription;
    Subscription m_pendingSubscription;
    Subscription m_failedSubscription;
    Subscription m_forcedSubscription;
};

} // namespace kelvra
