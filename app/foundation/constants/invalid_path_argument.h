#pragma once
// Raised while a path is being built, before any request is made or any screen is opened,
// when an identifier could not name one resource: it is empty, or it is "." or "..", which
// every URL resolver collapses into the parent path however they are encoded.

#include "foundation/errors/exceptions.h"

namespace kelvra {

class InvalidPathArgument : public AppException {
public:
    using AppException::AppException;
};

} // namespace kelvra
