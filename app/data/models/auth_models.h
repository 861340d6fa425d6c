#pragma once
// What the retail backend answers to its sign-in calls: the current user, a staff PIN
// sign-in and the store token exchange. Reading is strict: a missing or mistyped required
// member fails the whole record with a RecordFormatException. The text form of a record
// that holds a token leaves the token out, so a record can be logged.

#include "data/models/record_fields.h"
#include "data/models/store_model.h"
#include "data/models/user_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <exception>
#include <string>

namespace kelvra {

#define KELVRA_CURRENT_USER_RESPONSE_FIELDS(X)                                                     \
    X(user, "user", field::Record<UserModel>)                                                      \
    X(store, "store", field::Record<StoreModel>)                                                   \
    X(abilities, "abilities", field::StrictTextList)

class CurrentUserResponse {
public:
    KELVRA_RECORD_MEMBERS(CurrentUserResponse, KELVRA_CURRENT_USER_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(CurrentUserResponse)
    static CurrentUserResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CurrentUserResponse)

// Everything but the token, which the text form leaves out.
#define KELVRA_POS_LOGIN_RESPONSE_SHOWN_FIELDS(X)                                                  \
    X(user, "user", field::Record<UserModel>)                                                      \
    X(store, "store", field::Record<StoreModel>)                                                   \
    X(abilities, "abilities", field::StrictTextList)

#define KELVRA_POS_LOGIN_RESPONSE_FIELDS(X)                                                        \
    X(token, "token", field::Text)                                                                 \
    KELVRA_POS_LOGIN_RESPONSE_SHOWN_FIELDS(X)

// The staff member's sign-in by PIN; the offline check builds one from its cache.
class PosLoginResponse {
public:
    KELVRA_RECORD_MEMBERS(PosLoginResponse, KELVRA_POS_LOGIN_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(PosLoginResponse)
    static PosLoginResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PosLoginResponse)

#define KELVRA_LOGIN_DATA_RESPONSE_SHOWN_FIELDS(X)                                                 \
    X(user, "user", field::Record<UserModel>)                                                      \
    X(store, "store", field::Record<StoreModel>)                                                   \
    X(abilities, "abilities", field::StrictTextList)                                               \
    X(profileIncomplete, "profile_incomplete", field::OptionalFlagMap)

#define KELVRA_LOGIN_DATA_RESPONSE_FIELDS(X)                                                       \
    X(token, "token", field::Text)                                                                 \
    KELVRA_LOGIN_DATA_RESPONSE_SHOWN_FIELDS(X)

// The account user's token scoped to one store.
class LoginDataResponse {
public:
    KELVRA_RECORD_MEMBERS(LoginDataResponse, KELVRA_LOGIN_DATA_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(LoginDataResponse)
    static LoginDataResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LoginDataResponse)

// Setting a staff member's PIN failed; the message can be shown as it is.
class SetStaffPinException : public std::exception {
public:
    explicit SetStaffPinException(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace kelvra
