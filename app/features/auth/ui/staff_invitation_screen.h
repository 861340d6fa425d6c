#pragma once
// "/staff-invitation?token=...": an invited employee signs in to or creates their own
// account, proves the invited address and accepts. The steps and the temporary session are
// the controller's; this page shows its stage. Everything the preview says (restaurant,
// role, address) came with a link anyone may hold: plain text only.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class BusyButton;
class ProgressRing;
class ProviderContainer;
class Router;
class ScreenRegistry;
class StaffInvitationController;

class StaffInvitationScreen : public QWidget {
    Q_OBJECT
public:
    StaffInvitationScreen(ProviderContainer &container, Router &router, QString invitationToken,
                          QWidget *parent = nullptr);
    ~StaffInvitationScreen() override;

    StaffInvitationController &controller() const { return *m_controller; }
    const TaskScope &tasks() const { return m_tasks; }

    QLabel *joinLabel() const { return m_join; }
    QLabel *roleLabel() const { return m_role; }
    QPushButton *signInSegment() const { return m_signInSegment; }
    QPushButton *createSegment() const { return m_createSegment; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLabel *firstNameError() const { return m_firstNameError; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *passwordError() const { return m_passwordError; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QLabel *confirmationError() const { return m_confirmationError; }
    BusyButton *signInButton() const { return m_signIn; }
    QLabel *verificationLine() const { return m_verificationLine; }
    QLineEdit *codeField() const { return m_code; }
    QPushButton *verifyButton() const { return m_verify; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *signInAgainButton() const { return m_signInAgain; }
    QPushButton *tryAgainButton() const { return m_tryAgain; }
    QPushButton *continueButton() const { return m_continue; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *informationLabel() const { return m_information; }
    QLabel *acceptedLine() const { return m_acceptedLine; }

private:
    void refresh();
    void start(QCoro::Task<> step, const QString &origin);

    Router &m_router;
    StaffInvitationController *m_controller = nullptr;
    QWidget *m_acceptedPart = nullptr;
    QLabel *m_acceptedLine = nullptr;
    QPushButton *m_continue = nullptr;
    QWidget *m_previewPart = nullptr;
    QLabel *m_join = nullptr;
    QLabel *m_role = nullptr;
    QWidget *m_credentials = nullptr;
    QPushButton *m_signInSegment = nullptr;
    QPushButton *m_createSegment = nullptr;
    QLineEdit *m_email = nullptr;
    QWidget *m_firstNameRow = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLabel *m_firstNameError = nullptr;
    QWidget *m_lastNameRow = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLabel *m_lastNameError = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordError = nullptr;
    QWidget *m_confirmationRow = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QLabel *m_confirmationError = nullptr;
    BusyButton *m_signIn = nullptr;
    QWidget *m_ready = nullptr;
    QPushButton *m_accept = nullptr;
    QWidget *m_verification = nullptr;
    QLabel *m_verificationLine = nullptr;
    QLineEdit *m_code = nullptr;
    QPushButton *m_verify = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_signInAgain = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_information = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_tryAgain = nullptr;
    TaskScope m_tasks;
};

void addStaffInvitationScreen(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
