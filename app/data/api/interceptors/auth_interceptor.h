#pragma once
// Retail connection: adds the bearer token and the store header, as secure storage holds them
// at each request (remembered reads: no keychain trip until a key is written or removed),
// never replacing what the caller set (a step-up token stays). Never fails: a store that
// cannot be read counts as holding nothing.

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
