#include "data/models/step_up_result.h"

#include <stdexcept>

namespace kelvra {

StepUpResult::StepUpResult(QString token, QDateTime expiresAt)
    : m_token(std::move(token))
    , m_expiresAt(std::move(expiresAt))
{
    if (m_token.isEmpty())
        throw std::invalid_argument("a step-up result needs a token");
}

StepUpResult StepUpResult::fromAnswer(const Json &answer, const QDateTime &receivedAt)
{
    const Json &data = json::member(answer, "data");
    const Json &source = data.is_object() ? data : answer;

    const Json &token = json::member(source, "token");
    const QString tokenText = token.is_string() ? json::toQString(token) : QString();
    if (tokenText.isEmpty())
        throw std::runtime_error("Server did not return a token");

    QDateTime expiresAt;
    const Json &expiry = json::member(source, "expires_at");
    if (expiry.is_string())
        expiresAt = QDateTime::fromString(json::toQString(expiry), Qt::ISODateWithMs);
    if (expiresAt.isValid())
        expiresAt = expiresAt.toLocalTime();
    else
        expiresAt = receivedAt.toLocalTime().addSecs(kDefaultLifetime.count());
    return StepUpResult(tokenText, expiresAt);
}

} // namespace kelvra
