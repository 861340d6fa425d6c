#pragma once
// The about box: installed version, update state and the last check, with "Check for Updates"
// and, while an update is available, "Update Now". It follows the app configuration while
// open. "Update Now" closes it with `updateNowResult`; the caller opens the update dialog.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int updateNowResult = 2;

    explicit AboutDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~AboutDialog() override;

    // What the body shows now; empty texts for parts not shown.
    QString versionText() const;
    QString latestVersionText() const;
    QString noticeTitle() const;
    QString noticeText() const;
    QString lastCheckedText() const;
    QPushButton *checkButton() const { return m_check; }
    QPushButton *updateNowButton() const { return m_updateNow; }
    QPushButton *closeButton() const { return m_close; }

private:
    void rebuild();
    QString labelText(const char *name) const;

    ProviderContainer &m_container;
    Subscription m_configSubscription;
    Subscription m_versionSubscription;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_updateNow = nullptr;
    QPushButton *m_close = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
