#pragma once
// Retail connection: adds the bearer token and the store header, read from secure storage for
// each request, never replacing what the caller set (a step-up token stays). Never fails: a
// store that cannot be read counts as holding nothing.

#include "data/api/interceptor.h"
#include "data/api/interceptors/session_storage_access.h"

namespace kelvra {

class Ref;

class AuthInterceptor : public Interceptor {
public:
    explicit AuthInterceptor(Ref &ref);

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;

private:
    SessionStorageAccess m_storage;
};

} // namespace kelvra
