#pragma once
// The account sessions page without its widgets. A terminal is often signed in under a shared
// owner's account, so the person first signs in to their own account here; that temporary
// verification session lists and revokes the account's sessions, lives in this object's
// memory only, never touches the terminal's stored tokens, and is ended on the service when
// the page goes (also when its sign-in answers only after that).

#include "data/models/kelvra_auth_models.h"
#include "features/auth/state/temporary_account_session.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class KelvraAuthApi;
class ProviderContainer;

class AccountSessionsController : public OwnAccountSteps {
public:
    static constexpr auto kDeviceName = "Kelvra POS - Account verification";

    enum class IdentifierMode { email, phone };
    // "_IdentifierMode.phone"
    static QString modeText(IdentifierMode mode);

    // The phone entry's value: "+" and the calling code, and the number as typed.
    struct PhoneValue {
        QString dialCode;
        QString national;
        bool lengthFits = true; // for the chosen country
    };
    // The messages of the last form check, under their fields.
    struct FieldProblems {
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<QString> password;
        std::optional<QString> code;
        bool operator==(const FieldProblems &) const = default;
    };
    struct Question {
        QString title;
        QString text;
    };
    // Asks the person; false when they decline or dismiss.
    using Confirm = std::function<QCoro::Task<bool>(Question)>;
    // Starts a check of the terminal's own session without waiting for it.
    using CheckTerminal = std::function<void()>;

    AccountSessionsController(std::shared_ptr<KelvraAuthApi> api, CheckTerminal checkTerminal,
                              Confirm confirm, QObject *parent = nullptr);
    // The guard check and the authentication client of `container`.
    AccountSessionsController(ProviderContainer &container, Confirm confirm,
                              QObject *parent = nullptr);
    // Ends a held verification session without waiting.
    ~AccountSessionsController() override;

    // "2024-03-05 14:07:09" in local time; "Not recorded" without a time.
    static QString timeText(const std::optional<QDateTime> &moment);
    // The confirmation for one session, or for all listed ones without one.
    static Question revokeQuestion(const std::optional<AccountSession> &session);

    // The form's texts, as typed.
    void setEmail(QString text);
    void setPassword(QString text);
    void setCode(QString text);
    const QString &email() const { return m_email; }
    const QString &password() const { return m_password; }
    const QString &code() const { return m_code; }

    // Drops the phone value and the error text.
    void setMode(IdentifierMode mode);
    void setPhone(std::optional<PhoneValue> phone);
    // Back to the sign-in form: the challenge and the code go.
    void useDifferentAccount();

    // "Verify account": the sign-in, or its second factor when one is pending.
    QCoro::Task<> signIn();
    QCoro::Task<> resend();
    // "Refresh".
    QCoro::Task<> refresh();
    // One session, or every listed one without it; asks first.
    QCoro::Task<> revoke(std::optional<AccountSession> session);

    IdentifierMode mode() const { return m_mode; }
    const std::optional<PhoneValue> &phone() const { return m_phone; }
    const QString &accountIdentifier() const { return m_identifier; }
    bool isVerified() const { return m_token.has_value(); }
    const std::optional<KelvraAuthMfaChallenge> &challenge() const { return m_challenge; }
    // Whether "Resend code" is offered: a challenge by e-mail or SMS.
    bool offersResend() const;
    // Null before the first load.
    const std::optional<QList<AccountSession>> &sessions() const { return m_sessions; }
    // The loaded list without the verification session itself, in the server's order.
    QList<AccountSession> shownSessions() const;
    const FieldProblems &fieldProblems() const { return m_problems; }

protected:
    void stepFailed(std::exception_ptr failure) override;

private:
    QCoro::Task<> signInStep();
    QCoro::Task<> resendStep();
    QCoro::Task<> load();
    QCoro::Task<> revokeStep(std::optional<QString> sessionId);
    // Ends `token`'s session on the service without waiting.
    void endVerification(QString token) const;
    bool checkForm();

    std::shared_ptr<KelvraAuthApi> m_api;
    CheckTerminal m_checkTerminal;
    Confirm m_confirm;
    QString m_email;
    QString m_password;
    QString m_code;
    IdentifierMode m_mode = IdentifierMode::email;
    std::optional<PhoneValue> m_phone;
    QString m_identifier;
    std::optional<QString> m_token;
    std::optional<KelvraAuthMfaChallenge> m_challenge;
    std::optional<QList<AccountSession>> m_sessions;
    FieldProblems m_problems;
};

} // namespace kelvra
