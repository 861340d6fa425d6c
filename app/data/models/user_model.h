#pragma once
// The signed-in user as the retail backend describes it.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

namespace kelvra {

#define KELVRA_USER_MODEL_FIELDS(X)                                                                \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(avatarUrl, "avatar_url", field::OptionalText)                                                \
    X(role, "role", field::OptionalText)                                                           \
    X(emailVerifiedAt, "email_verified_at", field::DateTime)                                       \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

class UserModel {
public:
    KELVRA_RECORD_MEMBERS(UserModel, KELVRA_USER_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(UserModel)
    static UserModel fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(UserModel)

} // namespace kelvra
