#pragma once
// What the central authentication service answers: a completed sign-in, its account, a
// second factor in progress and the account's signed-in sessions.
//
// Readers throw FormatException (config/env_config.h) for an answer or a member of the
// wrong shape; members that the service sends in several forms go through the lenient
// converters.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

// A member that must be text or null; a wrong type throws FormatException naming `name`.
std::optional<QString> strictOptionalText(const Json &object, std::string_view name);

struct KelvraAuthUser {
    QString id; // any JSON value, kept in its text form
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> avatarUrl;

    static KelvraAuthUser fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const KelvraAuthUser &) const = default;
};

struct KelvraAuthTokenResponse {
    QString accessToken;
    std::optional<QString> tokenType;
    std::optional<std::int64_t> expiresIn; // whole seconds
    std::optional<KelvraAuthUser> user;

    static KelvraAuthTokenResponse fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const KelvraAuthTokenResponse &) const = default;
};

// The order is relied upon.
enum class KelvraAuthMfaMethod { totp, email, sms, unknown };

// "totp", "email", "sms" in any case; anything else, or nothing, is unknown.
KelvraAuthMfaMethod kelvraAuthMfaMethodFromText(const std::optional<QString> &text);
// "sms"
QString kelvraAuthMfaMethodName(KelvraAuthMfaMethod method);
// "KelvraAuthMfaMethod.sms"
QString toString(KelvraAuthMfaMethod method);

struct KelvraAuthMfaChallenge {
    QString token; // the service's second-factor token, never empty
    KelvraAuthMfaMethod method = KelvraAuthMfaMethod::unknown;
    std::optional<QString> hint; // where the service says the code went
    QString identifier;          // what the user typed at sign-in

    static KelvraAuthMfaChallenge fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const KelvraAuthMfaChallenge &) const = default;
};

// Raised by a sign-in that needs a second factor before it yields a token.
class KelvraAuthMfaRequiredException : public std::exception {
public:
    explicit KelvraAuthMfaRequiredException(KelvraAuthMfaChallenge challenge);

    const KelvraAuthMfaChallenge &challenge() const { return m_challenge; }
    // "KelvraAuthMfaRequiredException(method=sms, hint=<hint, else the identifier>)"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    KelvraAuthMfaChallenge m_challenge;
    std::string m_what;
};

struct AccountSession {
    static constexpr auto kUnknownDevice = "Unknown device";

    QString id;
    bool isCurrent = false; // the session of this device
    QString deviceName;
    std::optional<QString> ipAddress;
    std::optional<QString> userAgent;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastUsedAt;
    std::optional<QDateTime> expiresAt;

    static AccountSession fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const AccountSession &) const = default;
};

} // namespace kelvra
