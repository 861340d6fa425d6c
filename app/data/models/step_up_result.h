#pragma once
// An approved step-up: the short-lived elevated token the retail backend issued and when it
// stops being valid. The caller sends it as the bearer token of its protected request.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <chrono>

namespace kelvra {

class StepUpResult {
public:
    // What a token is worth when the server does not say.
    static constexpr std::chrono::seconds kDefaultLifetime{300};

    // Throws std::invalid_argument for an empty token: a result always carries one.
    StepUpResult(QString token, QDateTime expiresAt);

    // Reads "token" and "expires_at" from the answer's "data" object, or from the answer
    // itself when "data" is not an object. A missing or unparsable expiry is `receivedAt`
    // plus the default lifetime. Throws std::runtime_error("Server did not return a token")
    // when the token is missing or empty.
    static StepUpResult fromAnswer(const Json &answer, const QDateTime &receivedAt);

    const QString &token() const { return m_token; }
    const QDateTime &expiresAt() const { return m_expiresAt; } // local time

    bool operator==(const StepUpResult &other) const = default;

private:
    QString m_token;
    QDateTime m_expiresAt;
};

} // namespace kelvra
