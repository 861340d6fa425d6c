#pragma once
// A server answer that does not have the shape a record needs. Thrown while reading; the
// caller treats it like any other failed answer.

#include "foundation/errors/exceptions.h"

namespace kelvra {

class RecordFormatException : public AppException {
public:
    explicit RecordFormatException(QString message)
        : AppException(std::move(message), QStringLiteral("invalid_format"))
    {}
};

} // namespace kelvra
