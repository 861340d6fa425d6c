#pragma once
// A write refused before any SQL ran, because its values break the table's rules (a missing
// required field, a null in a NOT NULL column, a text outside its length bound).

#include "foundation/errors/exceptions.h"

namespace kelvra {

class InvalidDataException : public AppException {
public:
    explicit InvalidDataException(QString message)
        : AppException(std::move(message), QStringLiteral("invalid_data"))
    {}
};

} // namespace kelvra
