#include "data/models/kelvra_auth_models.h"

#include "foundation/config/env_config.h"

namespace kelvra {

namespace {

const QString kInvalidSession = QStringLiteral("Invalid account session response.");
const QString kInvalidTimestamp = QStringLiteral("Invalid account session timestamp.");

std::optional<QDateTime> sessionTime(const Json &object, std::string_view name)
{
    const Json &value = json::member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        throw FormatException(kInvalidTimestamp);
    const QDateTime parsed = QDateTime::fromString(json::textOf(value), Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw FormatException(kInvalidTimestamp);
    return parsed;
}

Json timeOrNull(const std::optional<QDateTime> &value)
{
    return value ? json::fromQString(value->toString(Qt::ISODateWithMs)) : Json();
}

} // namespace

// A member that must be text or null; `name` goes into the message of a wrong type.
std::optional<QString> strictOptionalText(const Json &object, std::string_view name)
{
    const Json &value = json::member(object, name);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string()) {
        throw FormatException(QStringLiteral("Expected text or null for \"") +
                              QString::fromUtf8(name.data(), qsizetype(name.size())) +
                              QStringLiteral("\"."));
    }
    return json::textOf(value);
}

KelvraAuthUser KelvraAuthUser::fromJson(const Json &json)
{
    return KelvraAuthUser{
        IdConverter::fromJson(json::member(json, "id")), strictOptionalText(json, "email"),
        strictOptionalText(json, "phone_number"),        strictOptionalText(json, "first_name"),
        strictOptionalText(json, "last_name"),           strictOptionalText(json, "avatar_url"),
    };
}

Json KelvraAuthUser::toJson() const
{
    return Json{
        {"id", IdConverter::toJson(id)},
        {"email", json::fromOptionalQString(email)},
        {"phone_number", json::fromOptionalQString(phoneNumber)},
        {"first_name", json::fromOptionalQString(firstName)},
        {"last_name", json::fromOptionalQString(lastName)},
        {"avatar_url", json::fromOptionalQString(avatarUrl)},
    };
}

KelvraAuthTokenResponse KelvraAuthTokenResponse::fromJson(const Json &json)
{
    const Json &token = json::member(json, "access_token");
    if (!token.is_string())
        throw FormatException(QStringLiteral("Auth response has no access_token."));
    const Json &user = json::member(json, "user");
    return KelvraAuthTokenResponse{
        json::textOf(token),
        strictOptionalText(json, "token_type"),
        NullableIntConverter::fromJson(json::member(json, "expires_in")),
        user.is_object() ? std::optional(KelvraAuthUser::fromJson(user)) : std::nullopt,
    };
}

Json KelvraAuthTokenResponse::toJson() const
{
    Json out{
        {"access_token", json::fromQString(accessToken)},
        {"token_type", json::fromOptionalQString(tokenType)},
        {"expires_in", NullableIntConverter::toJson(expiresIn)},
    };
    if (user)
        out["user"] = user->toJson();
    return out;
}

KelvraAuthMfaMethod kelvraAuthMfaMethodFromText(const std::optional<QString> &text)
{
    if (!text)
        return KelvraAuthMfaMethod::unknown;
    const QString lower = text->toLower();
    if (lower == QLatin1String("totp"))
        return KelvraAuthMfaMethod::totp;
    if (lower == QLatin1String("email"))
        return KelvraAuthMfaMethod::email;
    if (lower == QLatin1String("sms"))
        return KelvraAuthMfaMethod::sms;
    return KelvraAuthMfaMethod::unknown;
}

QString kelvraAuthMfaMethodName(KelvraAuthMfaMethod method)
{
    switch (method) {
    case KelvraAuthMfaMethod::totp:
        return QStringLiteral("totp");
    case KelvraAuthMfaMethod::email:
        return QStringLiteral("email");
    case KelvraAuthMfaMethod::sms:
        return QStringLiteral("sms");
    case KelvraAuthMfaMethod::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString toString(KelvraAuthMfaMethod method)
{
    return QStringLiteral("KelvraAuthMfaMethod.") + kelvraAuthMfaMethodName(method);
}

KelvraAuthMfaChallenge KelvraAuthMfaChallenge::fromJson(const Json &json)
{
    return KelvraAuthMfaChallenge{
        IdConverter::fromJson(json::member(json, "token")),
        kelvraAuthMfaMethodFromText(NullableIdConverter::fromJson(json::member(json, "method"))),
        NullableIdConverter::fromJson(json::member(json, "hint")),
        IdConverter::fromJson(json::member(json, "identifier")),
    };
}

Json KelvraAuthMfaChallenge::toJson() const
{
    return Json{
        {"token", json::fromQString(token)},
        {"method", json::fromQString(kelvraAuthMfaMethodName(method))},
        {"hint", json::fromOptionalQString(hint)},
        {"identifier", json::fromQString(identifier)},
    };
}

KelvraAuthMfaRequiredException::KelvraAuthMfaRequiredException(KelvraAuthMfaChallenge challenge)
    : m_challenge(std::move(challenge))
    , m_what(toString().toStdString())
{}

QString KelvraAuthMfaRequiredException::toString() const
{
    return QStringLiteral("KelvraAuthMfaRequiredException(method=") +
           kelvraAuthMfaMethodName(m_challenge.method) + QStringLiteral(", hint=") +
           m_challenge.hint.value_or(m_challenge.identifier) + QLatin1Char(')');
}

AccountSession AccountSession::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatException(kInvalidSession);
    const Json &id = json::member(json, "id");
    const Json &isCurrent = json::member(json, "is_current");
    if (!id.is_string() || id.get_ref<const std::string &>().empty() || !isCurrent.is_boolean())
        throw FormatException(kInvalidSession);

    std::optional<QString> deviceName = strictOptionalText(json, "device_name");
    if (!deviceName)
        deviceName = strictOptionalText(json, "name");
    return AccountSession{
        json::textOf(id),
        isCurrent.get<bool>(),
        deviceName.value_or(QString::fromLatin1(kUnknownDevice)),
        strictOptionalText(json, "ip_address"),
        strictOptionalText(json, "user_agent"),
        sessionTime(json, "created_at"),
        sessionTime(json, "last_used_at"),
        sessionTime(json, "expires_at"),
    };
}

Json AccountSession::toJson() const
{
    return Json{
        {"id", json::fromQString(id)},
        {"is_current", isCurrent},
        {"device_name", json::fromQString(deviceName)},
        {"ip_address", json::fromOptionalQString(ipAddress)},
        {"user_agent", json::fromOptionalQString(userAgent)},
        {"created_at", timeOrNull(createdAt)},
        {"last_used_at", timeOrNull(lastUsedAt)},
        {"expires_at", timeOrNull(expiresAt)},
    };
}

} // namespace kelvra
