#pragma once
// Offers a newer release with the urgency of its severity. Built from the state current when
// it opens; later changes of the state do not reach it.

#include "data/models/app_config_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QUrl>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class ProviderContainer;

// Asks the system to open an address outside; false when it cannot.
using OpenExternalUrl = std::function<bool(const QUrl &)>;
OpenExternalUrl systemUrlOpener();

class AppUpdateDialog : public QDialog {
    Q_OBJECT
public:
    AppUpdateDialog(ProviderContainer &container, AppConfigState state, QWidget *parent = nullptr,
                    OpenExternalUrl openUrl = systemUrlOpener());

    QString titleText() const;
    QString messageText() const;
    // Empty when the notes are not shown.
    QString releaseNotesShown() const;
    QList<QPushButton *> buttons() const { return m_buttons; }
    QPushButton *button(const QString &text) const;

    // Back navigation and a click outside close it only when the update may be declined.
    void reject() override;

private:
    QCoro::Task<> remindLaterAndClose();
    QCoro::Task<> launchUpdate();

    ProviderContainer &m_container;
    AppConfigState m_state;
    OpenExternalUrl m_openUrl;
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_notes = nullptr;
    QList<QPushButton *> m_buttons;
    TaskScope m_tasks;
};

// Opens the dialog for the current configuration only when its action is suggestUpdate or
// promptUpdate, and completes when it closes.
QCoro::Task<> showUpdateDialogIfNeeded(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
