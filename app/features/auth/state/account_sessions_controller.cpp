#include "features/auth/state/account_sessions_controller.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "features/auth/state/account_session_guard_provider.h"
#include "features/auth/state/temporary_account_session.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kAccountSessionsCleanupLog =
    u"Account verification session cleanup could not be confirmed: "_s;

} // namespace

AccountSessionsController::AccountSessionsController(std::shared_ptr<KelvraAuthApi> api,
                                                     CheckTerminal checkTerminal, Confirm confirm,
                                                     QObject *parent)
    : OwnAccountSteps(parent)
    , m_api(std::move(api))
    , m_checkTerminal(std::move(checkTerminal))
    , m_confirm(std::move(confirm))
{}

AccountSessionsController::AccountSessionsController(ProviderContainer &container, Confirm confirm,
                                                     QObject *parent)
    : AccountSessionsController(
          container.read(kelvraAuthApiProvider),
          [&container] {
              startDetached(container.read(accountSessionGuardProvider)->check(),
                            u"[AccountSessions] terminal session check"_s);
          },
          std::move(confirm), parent)
{}

AccountSessionsController::~AccountSessionsController()
{
    if (m_token)
        endVerification(*std::exchange(m_token, std::nullopt));
}

QString AccountSessionsController::modeText(IdentifierMode mode)
{
    return mode == IdentifierMode::email ? u"_IdentifierMode.email"_s : u"_IdentifierMode.phone"_s;
}

QString AccountSessionsController::timeText(const std::optional<QDateTime> &moment)
{
    if (!moment || !moment->isValid())
        return u"Not recorded"_s;
    return moment->toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

AccountSessionsController::Question
AccountSessionsController::revokeQuestion(const std::optional<AccountSession> &session)
{
    const QString who = session ? session->deviceName
                                : u"All sessions except this temporary verification session"_s;
    return {session ? u"Sign out this session?"_s : u"Sign out all listed sessions?"_s,
            who + u" will be signed out. This can also sign out this POS terminal. Offline "
                  "devices are signed out when they reconnect. Unsynced sales are preserved."_s};
}

void AccountSessionsController::setEmail(QString text)
{
    m_email = std::move(text);
}

void AccountSessionsController::setPassword(QString text)
{
    m_password = std::move(text);
}

void AccountSessionsController::setCode(QString text)
{
    m_code = std::move(text);
}

void AccountSessionsController::setMode(IdentifierMode mode)
{
    m_mode = mode;
    m_phone.reset();
    m_error.reset();
    m_problems = {};
    Q_EMIT changed();
}

void AccountSessionsController::setPhone(std::optional<PhoneValue> phone)
{
    m_phone = std::move(phone);
}

void AccountSessionsController::useDifferentAccount()
{
    m_challenge.reset();
    m_code.clear();
    m_problems = {};
    Q_EMIT changed();
}

bool AccountSessionsController::offersResend() const
{
    return m_challenge && (m_challenge->method == KelvraAuthMfaMethod::email ||
                           m_challenge->method == KelvraAuthMfaMethod::sms);
}

QList<AccountSession> AccountSessionsController::shownSessions() const
{
    QList<AccountSession> shown;
    if (!m_sessions)
        return shown;
    for (const AccountSession &session : *m_sessions) {
        if (!session.isCurrent)
            shown << session;
    }
    return shown;
}

bool AccountSessionsController::checkForm()
{
    FieldProblems problems;
    if (m_challenge) {
        if (m_code.trimmed().isEmpty())
            problems.code = u"Enter your verification code."_s;
    } else {
        if (m_mode == IdentifierMode::email) {
            if (m_email.trimmed().isEmpty())
                problems.email = u"Please enter your email"_s;
            else if (!m_email.contains(u'@'))
                problems.email = u"Please enter a valid email"_s;
        } else if (m_phone && !m_phone->national.trimmed().isEmpty() && !m_phone->lengthFits) {
            problems.phone = u"Invalid Mobile Number"_s;
        }
        if (m_password.isEmpty())
            problems.password = u"Enter your password."_s;
    }
    m_problems = problems;
    return problems == FieldProblems{};
}

QCoro::Task<> AccountSessionsController::signIn()
{
    const bool passed = checkForm();
    Q_EMIT changed();
    if (!passed || isBusy())
        co_return;
    if (!m_challenge && m_mode == IdentifierMode::phone &&
        (!m_phone || m_phone->national.trimmed().isEmpty())) {
        m_error = u"Please enter your phone number"_s;
        Q_EMIT changed();
        co_return;
    }
    co_await run([this] { return signInStep(); });
}

QCoro::Task<> AccountSessionsController::signInStep()
{
    const QPointer<AccountSessionsController> self(this);
    // Held here: the page may go while the sign-in is under way.
    const std::shared_ptr<KelvraAuthApi> api = m_api;
    std::optional<KelvraAuthTokenResponse> answer;
    if (!m_challenge) {
        m_identifier = m_mode == IdentifierMode::email
                           ? m_email.trimmed()
                           : m_phone->dialCode + m_phone->national.trimmed();
        answer = co_await api->login(m_identifier, m_password, QString::fromLatin1(kDeviceName));
    } else {
        answer = co_await api->verifyMfaLogin(m_code.trimmed(), m_challenge->token,
                                              QString::fromLatin1(kDeviceName));
    }
    if (!self) {
        // Nobody is left to use or end this session: end it now.
        startDetached(endTemporarySession(api, answer->accessToken, kAccountSessionsCleanupLog),
                      u"[AccountSessions] end verification session"_s);
        co_return;
    }
    m_password.clear();
    m_code.clear();
    m_token = answer->accessToken;
    m_challenge.reset();
    co_await load();
}

QCoro::Task<> AccountSessionsController::load()
{
    const QPointer<AccountSessionsController> self(this);
    QList<AccountSession> listed = co_await m_api->sessions(*m_token);
    if (!self)
        co_return;
    m_sessions = std::move(listed);
    Q_EMIT changed();
}

QCoro::Task<> AccountSessionsController::refresh()
{
    if (!m_token)
        co_return;
    co_await run([this] { return load(); });
}

QCoro::Task<> AccountSessionsController::resend()
{
    if (!m_challenge)
        co_return;
    co_await run([this] { return resendStep(); });
}

QCoro::Task<> AccountSessionsController::resendStep()
{
    const QPointer<AccountSessionsController> self(this);
    const KelvraAuthMfaChallenge challenge = *m_challenge;
    if (challenge.method == KelvraAuthMfaMethod::email)
        co_await m_api->requestMfaEmailCode(challenge.token);
    else if (challenge.method == KelvraAuthMfaMethod::sms)
        co_await m_api->requestMfaSmsCode(challenge.token);
    if (self)
        m_information = u"Verification code requested."_s;
}

QCoro::Task<> AccountSessionsController::revoke(std::optional<AccountSession> session)
{
    if (!m_token || isBusy())
        co_return;
    const QPointer<AccountSessionsController> self(this);
    const bool yes = co_await m_confirm(revokeQuestion(session));
    if (!yes || !self)
        co_return;
    std::optional<QString> id;
    if (session)
        id = session->id;
    co_await run([this, id] { return revokeStep(id); });
}

QCoro::Task<> AccountSessionsController::revokeStep(std::optional<QString> sessionId)
{
    const QPointer<AccountSessionsController> self(this);
    if (sessionId)
        co_await m_api->revokeSession(*m_token, *sessionId);
    else
        co_await m_api->revokeOtherSessions(*m_token);
    if (!self)
        co_return;
    m_information = u"Revoked. Connected POS sessions will be signed out; offline devices must "
                    "reconnect."_s;
    // Revoking every other session may have signed out this terminal as well.
    if (m_checkTerminal)
        m_checkTerminal();
    co_await load();
}

void AccountSessionsController::stepFailed(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAuthMfaRequiredException &challenged) {
        m_password.clear();
        m_challenge = challenged.challenge();
        return;
    } catch (...) {
    }
    const AccountStepFailure read = AccountStepFailure::read(failure);
    if (read.isRequest && read.status == 401 && m_token) {
        // The verification session is no longer valid: back to the sign-in form.
        m_sessions.reset();
        endVerification(*std::exchange(m_token, std::nullopt));
    }
    if (read.familyMessage)
        m_error = *read.familyMessage;
    else if (read.answerMessage)
        m_error = *read.answerMessage;
    else if (read.formatMessage)
        m_error = *read.formatMessage;
    else
        m_error = u"Could not complete the request. Check your connection and try again."_s;
}

void AccountSessionsController::endVerification(QString token) const
{
    startDetached(endTemporarySession(m_api, std::move(token), kAccountSessionsCleanupLog),
                  u"[AccountSessions] end verification session"_s);
}

} // namespace kelvra
