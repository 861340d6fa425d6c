#pragma once
// Refreshes every offline copy from the server on demand (the account menu's sync entry):
// what is cached now, each data set ticking as it arrives, and whether all of it came.

#include "foundation/state/subscription.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class TaskScope;

class SyncDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit SyncDataDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~SyncDataDialog() override;

    bool isSyncing() const { return m_syncing; }
    bool isComplete() const { return m_complete; }
    QString titleText() const;
    // Every text the dialog shows now, top to bottom.
    QStringList shownTexts() const;
    QString errorText() const { return m_error; }
    // Titles of the items or steps that carry a tick.
    QStringList tickedTitles() const;
    QPushButton *syncNowButton() const { return m_syncNow; }
    QPushButton *closeButton() const { return m_close; }

    // The "Sync Now" action; completes when the refresh has ended.
    QCoro::Task<> syncNow();
    const TaskScope &tasks() const;

public Q_SLOTS:
    void reject() override;

private:
    void rebuild();

    ProviderContainer &m_container;
    bool m_syncing = false;
    bool m_complete = false;
    QString m_error;
    QLabel *m_titleIcon = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPushButton *m_syncNow = nullptr;
    QPushButton *m_close = nullptr;
    QStringList m_ticked;
    std::unique_ptr<TaskScope> m_tasks;
    Subscription m_onlineSubscription;
    Subscription m_preloadSubscription;
};

// Opens the dialog over `context`'s window; a click outside does not close it. Completes
// when it is closed.
QCoro::Task<> showSyncDataDialog(QWidget *context, ProviderContainer &container);

} // namespace kelvra
