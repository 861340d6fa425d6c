#pragma once
// Approval before a protected write: a manager's 4-digit PIN or the person's own account
// password (and an optional reason for the audit log) turn into a short-lived elevated
// token from the retail backend. The dialog never performs the protected write; it hands
// the token to its caller and keeps nothing: the PIN, password and reason fields are
// emptied when it closes, and the token lives only in the returned result. Other areas open
// it through showStepUpDialog (ui_common/step_up_approval.h), which this file fills.

#include "data/models/step_up_result.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/step_up_approval.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class StepUpDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { manager, self };
    // "_StepUpMode.manager"
    static QString modeText(Mode mode);

    StepUpDialog(QWidget *parent, QStringList abilities, QString message,
                 ProviderContainer &container, QString title, QString defaultReason = QString());
    ~StepUpDialog() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool canSubmit() const;
    bool isBusy() const { return m_busy; }
    // Sends the approval; on success the dialog closes with the result.
    QCoro::Task<> submit();
    // The result once, for the caller; empty after a cancel.
    std::optional<StepUpResult> takeResult();

    // The text shown for a failed approval: the server's refusals as fixed sentences, else
    // the failure's own text.
    static QString humaniseError(std::exception_ptr failure);

    QAbstractButton *managerModeButton() const { return m_managerMode; }
    QAbstractButton *selfModeButton() const { return m_selfMode; }
    QLineEdit *pinField() const { return m_pin; }
    QLineEdit *passwordField() const { return m_password; }
    QPlainTextEdit *reasonField() const { return m_reason; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *authoriseButton() const { return m_authorise; }

    void reject() override;

protected:
    void done(int result) override;

private:
    void refresh();
    void clearEntries();
    void fitToScreen();

    QStringList m_abilities;
    ProviderContainer &m_container;
    Mode m_mode = Mode::manager;
    bool m_busy = false;
    bool m_passwordVisible = false;
    std::optional<QString> m_errorText;
    std::optional<StepUpResult> m_result;

    QAbstractButton *m_managerMode = nullptr;
    QAbstractButton *m_selfMode = nullptr;
    QWidget *m_passwordRow = nullptr;
    QLineEdit *m_password = nullptr;
    QAction *m_reveal = nullptr;
    QWidget *m_pinRow = nullptr;
    QLineEdit *m_pin = nullptr;
    QPlainTextEdit *m_reason = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_authorise = nullptr;
    ProgressRing *m_authoriseRing = nullptr;
    QWidget *m_content = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
