#pragma once
// Restaurant connection: adds the bearer token (the acting staff member's for the selected
// restaurant, else the account's), the restaurant header and that restaurant's cash terminal,
// all as secure storage holds them at each request (remembered reads). The two
// staff-invitation paths go bare.

#include "data/api/interceptor.h"
#include "data/api/interceptors/session_storage_access.h"

namespace kelvra {

class Ref;

class RestaurantAuthInterceptor : public Interceptor {
public:
    explicit RestaurantAuthInterceptor(Ref &ref);

    static QString invalidSessionMessage();
    static QString unreadableSessionMessage();

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;

private:
    static QCoro::Task<HttpRequest> attachSession(std::shared_ptr<SecureStorageService> storage,
                                                  HttpRequest request);

    SessionStorageAccess m_storage;
};

} // namespace kelvra
