#include "data/models/auth_models.h"

namespace kelvra {

// Hash and equality cover every field; the text form only the shown ones.
#define KELVRA_DEFINE_SECRET_RECORD(Name, FIELDS, SHOWN)                                           \
    KELVRA_DEFINE_RECORD_COPY(Name, FIELDS)                                                        \
    KELVRA_DEFINE_RECORD_FROM_JSON(Name, FIELDS)                                                   \
    KELVRA_DEFINE_RECORD_TO_JSON(Name, FIELDS)                                                     \
    std::size_t Name::hash() const                                                                 \
    {                                                                                              \
        std::size_t seed = 0;                                                                      \
        FIELDS(KELVRA_RECORD_HASH)                                                                 \
        return seed;                                                                               \
    }                                                                                              \
    QString Name::toString() const                                                                 \
    {                                                                                              \
        QStringList parts;                                                                         \
        SHOWN(KELVRA_RECORD_TEXT)                                                                  \
        return QStringLiteral(#Name "(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');    \
    }

KELVRA_DEFINE_RECORD_COPY(CurrentUserResponse, KELVRA_CURRENT_USER_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CurrentUserResponse, KELVRA_CURRENT_USER_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CurrentUserResponse, KELVRA_CURRENT_USER_RESPONSE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CurrentUserResponse, KELVRA_CURRENT_USER_RESPONSE_FIELDS)

KELVRA_DEFINE_SECRET_RECORD(PosLoginResponse, KELVRA_POS_LOGIN_RESPONSE_FIELDS,
                            KELVRA_POS_LOGIN_RESPONSE_SHOWN_FIELDS)
KELVRA_DEFINE_SECRET_RECORD(LoginDataResponse, KELVRA_LOGIN_DATA_RESPONSE_FIELDS,
                            KELVRA_LOGIN_DATA_RESPONSE_SHOWN_FIELDS)

} // namespace kelvra
