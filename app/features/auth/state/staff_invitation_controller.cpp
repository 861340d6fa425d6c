#include "features/auth/state/staff_invitation_controller.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/restaurant/staff_api_provider.h"
#include "features/auth/state/temporary_account_session.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

void signOutTemporarySession(const std::shared_ptr<KelvraAuthApi> &api, QString token)
{
    // logout only logs a request that fails.
    startDetached(api->logout(std::move(token)), u"[StaffInvitation] end temporary session"_s);
}

} // namespace

StaffInvitationPreview StaffInvitationPreview::fromJson(const Json &data)
{
    const Json &firstName = json::member(data, "first_name");
    return {json::textOf(json::member(data, "restaurant_name")),
            json::textOf(json::member(data, "role")), json::textOf(json::member(data, "email")),
            firstName.is_string() ? std::optional<QString>(json::textOf(firstName)) : std::nullopt};
}

StaffInvitationController::StaffInvitationController(std::shared_ptr<KelvraAuthApi> authApi,
                                                     std::shared_ptr<StaffApi> staffApi,
                                                     QString invitationToken, QObject *parent)
    : OwnAccountSteps(parent)
    , m_authApi(std::move(authApi))
    , m_staffApi(std::move(staffApi))
    , m_invitationToken(std::move(invitationToken))
{}

StaffInvitationController::StaffInvitationController(ProviderContainer &container,
                                                     QString invitationToken, QObject *parent)
    : StaffInvitationController(container.read(kelvraAuthApiProvider),
                                container.read(staffApiProvider), std::move(invitationToken),
                                parent)
{}

StaffInvitationController::~StaffInvitationController()
{
    discardTemporarySession();
}

QString StaffInvitationController::message(std::exception_ptr failure)
{
    const AccountStepFailure read = AccountStepFailure::read(failure);
    if (read.familyMessage)
        return read.fieldMessages.isEmpty() ? *read.familyMessage : read.fieldMessages.join(u'\n');
    if (read.isRequest)
        return read.answerMessage.value_or(
            u"The request could not be completed. Check your connection and try again."_s);
    if (read.formatMessage)
        return *read.formatMessage;
    return u"The request could not be completed. Please try again."_s;
}

void StaffInvitationController::setFirstName(QString text)
{
    m_firstName = std::move(text);
}

void StaffInvitationController::setLastName(QString text)
{
    m_lastName = std::move(text);
}

void StaffInvitationController::setPassword(QString text)
{
    m_password = std::move(text);
}

void StaffInvitationController::setConfirmation(QString text)
{
    m_confirmation = std::move(text);
}

void StaffInvitationController::setCode(QString text)
{
    m_code = std::move(text);
}

void StaffInvitationController::setCreateAccount(bool create)
{
    m_createAccount = create;
    m_error.reset();
    m_problems = {};
    Q_EMIT changed();
}

StaffInvitationController::Stage StaffInvitationController::stage() const
{
    if (m_accepted)
        return Stage::accepted;
    if (!m_preview)
        return Stage::notLoaded;
    if (!m_accessToken && !m_challenge)
        return Stage::credentials;
    return m_emailVerified ? Stage::readyToAccept : Stage::verification;
}

bool StaffInvitationController::offersResend() const
{
    return !m_challenge || m_challenge->method == KelvraAuthMfaMethod::email ||
           m_challenge->method == KelvraAuthMfaMethod::sms;
}

QString StaffInvitationController::verificationLine() const
{
    if (!m_challenge)
        return u"Verify your invited email before accepting."_s;
    return u"Complete two-step verification using your "_s +
           (m_challenge->method == KelvraAuthMfaMethod::totp ? u"authenticator or recovery code"_s
                                                             : u"verification code"_s) +
           u"."_s;
}

QCoro::Task<> StaffInvitationController::load()
{
    co_await run([this] { return loadStep(); });
}

QCoro::Task<> StaffInvitationController::loadStep()
{
    if (m_invitationToken.size() != kTokenLength)
        throw FormatException(
            u"This invitation link is invalid. Ask your manager for a new invitation."_s);
    const QPointer<StaffInvitationController> self(this);
    const Json data = co_await m_staffApi->previewInvitation(m_invitationToken);
    if (!self)
        co_return;
    m_preview = StaffInvitationPreview::fromJson(data);
    m_email = m_preview->email;
    m_firstName = m_preview->firstName.value_or(QString());
}

bool StaffInvitationController::checkForm()
{
    FieldProblems problems;
    if (m_createAccount) {
        if (m_firstName.trimmed().isEmpty())
            problems.firstName = u"Enter your first name"_s;
        if (m_lastName.trimmed().isEmpty())
            problems.lastName = u"Enter your last name"_s;
        if (m_confirmation != m_password)
            problems.confirmation = u"Passwords do not match"_s;
    }
    if (m_password.isEmpty())
        problems.password = u"Enter your password"_s;
    m_problems = problems;
    return problems == FieldProblems{};
}

QCoro::Task<> StaffInvitationController::signIn()
{
    const bool passed = checkForm();
    Q_EMIT changed();
    if (!passed)
        co_return;
    co_await run([this] { return signInStep(); });
}

QCoro::Task<> StaffInvitationController::signInStep()
{
    const QPointer<StaffInvitationController> self(this);
    const std::shared_ptr<KelvraAuthApi> api = m_authApi;
    const QString email = m_email.trimmed();
    const QString password = m_password;
    if (m_createAccount) {
        co_await api->registerAccount(email, m_firstName.trimmed(), m_lastName.trimmed(), password,
                                      m_confirmation);
        if (!self)
            co_return;
        m_createAccount = false;
        m_information = u"Your account was created. Complete sign-in to continue."_s;
        Q_EMIT changed();
    }
    const KelvraAuthTokenResponse answer = co_await api->login(email, password);
    if (!self) {
        // Nobody is left to use this session: sign it out now.
        signOutTemporarySession(api, answer.accessToken);
        co_return;
    }
    co_await signedIn(answer);
}

QCoro::Task<> StaffInvitationController::signedIn(KelvraAuthTokenResponse answer)
{
    m_password.clear();
    m_confirmation.clear();
    m_code.clear();
    m_accessToken = answer.accessToken;
    m_challenge.reset();
    co_await requestVerification();
}

QCoro::Task<> StaffInvitationController::requestVerification()
{
    const QPointer<StaffInvitationController> self(this);
    const bool verified =
        co_await m_authApi->requestEmailVerification(m_accessToken.value_or(QString()));
    if (!self)
        co_return;
    m_emailVerified = verified;
    if (verified)
        m_information.reset();
    else
        m_information = u"A verification code was sent to your email. Use the latest code."_s;
}

QCoro::Task<> StaffInvitationController::verify()
{
    co_await run([this] { return verifyStep(); });
}

QCoro::Task<> StaffInvitationController::verifyStep()
{
    const QString code = m_code.trimmed();
    if (code.isEmpty())
        throw FormatException(u"Enter your verification code."_s);
    const QPointer<StaffInvitationController> self(this);
    const std::shared_ptr<KelvraAuthApi> api = m_authApi;
    if (!m_challenge) {
        co_await api->confirmEmailVerification(m_accessToken.value_or(QString()), code);
        if (!self)
            co_return;
        m_emailVerified = true;
        m_code.clear();
        co_return;
    }
    const KelvraAuthTokenResponse answer = co_await api->verifyMfaLogin(code, m_challenge->token);
    if (!self) {
        signOutTemporarySession(api, answer.accessToken);
        co_return;
    }
    co_await signedIn(answer);
}

QCoro::Task<> StaffInvitationController::resend()
{
    co_await run([this] { return resendStep(); });
}

QCoro::Task<> StaffInvitationController::resendStep()
{
    const QPointer<StaffInvitationController> self(this);
    if (!m_challenge)
        co_await requestVerification();
    else if (m_challenge->method == KelvraAuthMfaMethod::email)
        co_await m_authApi->requestMfaEmailCode(m_challenge->token);
    else if (m_challenge->method == KelvraAuthMfaMethod::sms)
        co_await m_authApi->requestMfaSmsCode(m_challenge->token);
    if (self)
        m_information = u"Code requested. Check your messages."_s;
}

QCoro::Task<> StaffInvitationController::accept()
{
    co_await run([this] { return acceptStep(); });
}

QCoro::Task<> StaffInvitationController::acceptStep()
{
    const QPointer<StaffInvitationController> self(this);
    co_await m_staffApi->acceptInvitation(m_invitationToken, m_accessToken.value_or(QString()));
    if (!self)
        co_return;
    discardTemporarySession();
    m_accepted = true;
}

void StaffInvitationController::signInAgain()
{
    discardTemporarySession();
    m_challenge.reset();
    m_emailVerified = false;
    m_code.clear();
    m_error.reset();
    Q_EMIT changed();
}

void StaffInvitationController::discardTemporarySession()
{
    if (const std::optional<QString> token = std::exchange(m_accessToken, std::nullopt))
        signOutTemporarySession(m_authApi, *token);
}

void StaffInvitationController::stepFailed(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAuthMfaRequiredException &challenged) {
        m_password.clear();
        m_confirmation.clear();
        m_challenge = challenged.challenge();
    } catch (...) {
        m_error = message(failure);
    }
}

} // namespace kelvra
