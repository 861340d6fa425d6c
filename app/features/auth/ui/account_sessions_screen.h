#pragma once
// "/account/sessions": a person verifies their own account and signs out its other sessions.
// The rules and the temporary verification session are the controller's; this page shows its
// state. Device names, addresses and user agents come from the service: plain text only.

#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class AccountSessionsController;
class BusyButton;
class PhoneNumberField;
class ProviderContainer;
class Router;
class ScreenRegistry;

class AccountSessionsScreen : public QWidget {
    Q_OBJECT
public:
    AccountSessionsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~AccountSessionsScreen() override;

    AccountSessionsController &controller() const { return *m_controller; }
    const TaskScope &tasks() const { return m_tasks; }

    QPushButton *emailSegment() const { return m_emailSegment; }
    QPushButton *phoneSegment() const { return m_phoneSegment; }
    QLineEdit *emailField() const { return m_email; }
    QLabel *emailError() const { return m_emailError; }
    PhoneNumberField *phoneField() const { return m_phone; }
    QLabel *phoneError() const { return m_phoneError; }
    QLineEdit *passwordField() const { return m_password; }
    QLabel *passwordError() const { return m_passwordError; }
    QLineEdit *codeField() const { return m_code; }
    QLabel *codeError() const { return m_codeError; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *differentAccountButton() const { return m_differentAccount; }
    BusyButton *verifyButton() const { return m_verify; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *informationLabel() const { return m_information; }
    QLabel *accountLabel() const { return m_account; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *revokeAllButton() const { return m_revokeAll; }
    QLabel *emptyLabel() const { return m_empty; }
    // One per listed session, in the list's order.
    const QList<QWidget *> &sessionCards() const { return m_cards; }
    QWidget *verifiedPart() const { return m_verified; }

private:
    void refresh();
    void rebuildCards();

    Router &m_router;
    AccountSessionsController *m_controller = nullptr;
    QPushButton *m_emailSegment = nullptr;
    QPushButton *m_phoneSegment = nullptr;
    QWidget *m_signInPart = nullptr;
    QWidget *m_credentials = nullptr;
    QWidget *m_emailRow = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailError = nullptr;
    QWidget *m_phoneRow = nullptr;
    PhoneNumberField *m_phone = nullptr;
    QLabel *m_phoneError = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_passwordError = nullptr;
    QWidget *m_challengePart = nullptr;
    QLineEdit *m_code = nullptr;
    QLabel *m_codeError = nullptr;
    QPushButton *m_resend = nullptr;
    QPushButton *m_differentAccount = nullptr;
    BusyButton *m_verify = nullptr;
    QLabel *m_error = nullptr;
    QLabel *m_information = nullptr;
    QWidget *m_verified = nullptr;
    QLabel *m_account = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_revokeAll = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    QList<QWidget *> m_cards;
    QProgressBar *m_progress = nullptr;
    TaskScope m_tasks;
};

void addAccountSessionsScreen(ScreenRegistry &registry, ProviderContainer &container);

} // namespace kelvra
