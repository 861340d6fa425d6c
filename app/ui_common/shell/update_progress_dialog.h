#pragma once
// Downloads, verifies and installs an update while showing where it stands. It starts the
// download after its first frame and follows the updater's state. When an installer was
// started (not yet installed) it quits the program so the installer can replace the files.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "services/in_app_updater/auto_update_state.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class UpdateProgressDialog : public QDialog {
    Q_OBJECT
public:
    // Ends the program with an exit code; the real one quits the event loop.
    using ExitApplication = std::function<void(int)>;

    UpdateProgressDialog(ProviderContainer &container, std::optional<QString> expectedChecksum,
                         QString downloadUrl, QString version, QWidget *parent = nullptr,
                         ExitApplication exitApplication = {});
    ~UpdateProgressDialog() override;

    QString titleText() const;
    QString bodyText() const;
    QList<QPushButton *> visibleButtons() const;
    QProgressBar *progressBar() const { return m_bar; }

    // Blocked while a download runs or is verified.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render(const AutoUpdateState &state);
    void startDownload();
    void fitWidth();

    ProviderContainer &m_container;
    std::optional<QString> m_expectedChecksum;
    QString m_downloadUrl;
    QString m_version;
    ExitApplication m_exitApplication;
    Subscription m_state;
    bool m_started = false;
    bool m_exitRequested = false;

    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_versionLabel = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_percent = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_later = nullptr;
    QPushButton *m_install = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_restart = nullptr;
    TaskScope m_tasks;
};

// Opens the dialog modally (a click outside does not close it) and completes when it closes.
QCoro::Task<> showUpdateProgressDialog(QWidget *parent, ProviderContainer &container,
                                       std::optional<QString> expectedChecksum, QString downloadUrl,
                                       QString version);

} // namespace kelvra
