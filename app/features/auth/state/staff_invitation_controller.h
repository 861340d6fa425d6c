#pragma once
// The staff invitation page without its widgets. The invitee signs in to (or first creates)
// their own account, proves the invited address and accepts on the restaurant backend. That
// sign-in is a temporary session held in this object's memory only: it never becomes the
// terminal's session and is signed out on accepting, on "Sign in again", when the page goes,
// and at once when a sign-in answers only after the page went.

#include "data/models/kelvra_auth_models.h"
#include "features/auth/state/temporary_account_session.h"
#include "foundation/utils/json.h"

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
class StaffApi;

// What the preview says of an invitation; its texts come from whoever sent the link.
struct StaffInvitationPreview {
    QString restaurantName;
    QString role;
    QString email;
    std::optional<QString> firstName;

    // From the preview's data, whose three texts the client has checked.
    static StaffInvitationPreview fromJson(const Json &data);
    bool operator==(const StaffInvitationPreview &) const = default;
};

class StaffInvitationController : public OwnAccountSteps {
public:
    static constexpr int kTokenLength = 64;

    // In the order they are decided.
    enum class Stage { accepted, credentials, readyToAccept, verification, notLoaded };

    struct FieldProblems {
        std::optional<QString> firstName;
        std::optional<QString> lastName;
        std::optional<QString> password;
        std::optional<QString> confirmation;
        bool operator==(const FieldProblems &) const = default;
    };

    StaffInvitationController(std::shared_ptr<KelvraAuthApi> authApi,
                              std::shared_ptr<StaffApi> staffApi, QString invitationToken,
                              QObject *parent = nullptr);
    StaffInvitationController(ProviderContainer &container, QString invitationToken,
                              QObject *parent = nullptr);
    // Signs a held temporary session out without waiting.
    ~StaffInvitationController() override;

    // The text a failed step shows.
    static QString message(std::exception_ptr failure);

    void setFirstName(QString text);
    void setLastName(QString text);
    void setPassword(QString text);
    void setConfirmation(QString text);
    void setCode(QString text);
    // False is "Sign in"; clears the error text.
    void setCreateAccount(bool create);

    // On opening and by "Try again".
    QCoro::Task<> load();
    // "Create my account" or "Sign in to review".
    QCoro::Task<> signIn();
    QCoro::Task<> verify();
    QCoro::Task<> resend();
    QCoro::Task<> accept();
    void signInAgain();

    Stage stage() const;
    const QString &invitationToken() const { return m_invitationToken; }
    const std::optional<StaffInvitationPreview> &preview() const { return m_preview; }
    const QString &email() const { return m_email; }
    const QString &firstName() const { return m_firstName; }
    const QString &lastName() const { return m_lastName; }
    const QString &password() const { return m_password; }
    const QString &confirmation() const { return m_confirmation; }
    const QString &code() const { return m_code; }
    bool hasTemporarySession() const { return m_accessToken.has_value(); }
    const std::optional<KelvraAuthMfaChallenge> &challenge() const { return m_challenge; }
    // "Send a new code": without a challenge, or with one by e-mail or SMS.
    bool offersResend() const;
    // The verification stage's line for the pending challenge, or for the e-mail code.
    QString verificationLine() const;
    const FieldProblems &fieldProblems() const { return m_problems; }
    bool createsAccount() const { return m_createAccount; }
    bool isEmailVerified() const { return m_emailVerified; }
    bool isAccepted() const { return m_accepted; }

protected:
    void stepFailed(std::exception_ptr failure) override;

private:
    QCoro::Task<> loadStep();
    QCoro::Task<> signInStep();
    QCoro::Task<> signedIn(KelvraAuthTokenResponse answer);
    QCoro::Task<> requestVerification();
    QCoro::Task<> verifyStep();
    QCoro::Task<> resendStep();
    QCoro::Task<> acceptStep();
    void discardTemporarySession();
    bool checkForm();

    std::shared_ptr<KelvraAuthApi> m_authApi;
    std::shared_ptr<StaffApi> m_staffApi;
    const QString m_invitationToken;
    std::optional<StaffInvitationPreview> m_preview;
    QString m_email;
    QString m_firstName;
    QString m_lastName;
    QString m_password;
    QString m_confirmation;
    QString m_code;
    std::optional<QString> m_accessToken;
    std::optional<KelvraAuthMfaChallenge> m_challenge;
    FieldProblems m_problems;
    bool m_createAccount = false;
    bool m_emailVerified = false;
    bool m_accepted = false;
};

} // namespace kelvra
