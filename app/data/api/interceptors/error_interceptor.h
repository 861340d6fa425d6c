#pragma once
// Turns every failed request into one member of the error family, with a sentence fit to
// show and a stable code; the server's own message wins over the default sentence.

#include "data/api/interceptor.h"

#include <exception>

namespace kelvra {

class ErrorInterceptor : public Interceptor {
public:
    QCoro::Task<RequestFailure> onError(RequestFailure failure) override;

    // The AppException for a failure. Never throws.
    static std::exception_ptr mapFailure(const RequestFailure &failure);
};

} // namespace kelvra
