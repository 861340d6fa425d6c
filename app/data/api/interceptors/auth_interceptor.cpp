#include "data/api/interceptors/auth_interceptor.h"

#include "data/api/interceptors/request_headers.h"
#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

AuthInterceptor::AuthInterceptor(Ref &ref)
    : m_storage(ref)
{}

QCoro::Task<HttpRequest> AuthInterceptor::onRequest(HttpRequest request)
{
    // Only locals from here on: the connection may go while a read is pending.
    const std::shared_ptr<SecureStorageService> storage = m_storage.secureStorage();

    std::optional<QString> token = co_await storage->readRemembered(StorageKeys::authTokenRetail);
    if (!token)
        token = co_await storage->readRemembered(StorageKeys::authToken);
    if (RequestHeaders::authorizationMissing(request) && RequestHeaders::counts(token))
        request.setHeader("Authorization", "Bearer " + token->toUtf8());

    if (!request.headers.contains("x-store-id") && !request.headers.contains("x-store-slug")) {
        const std::optional<QString> storeId =
            co_await storage->readRemembered(StorageKeys::storeId);
        if (RequestHeaders::counts(storeId)) {
            request.setHeader("X-Store-ID", storeId->toUtf8());
        } else {
            const std::optional<QString> slug =
                co_await storage->readRemembered(StorageKeys::storeSlug);
            if (RequestHeaders::counts(slug))
                request.setHeader("X-Store-Slug", slug->toUtf8());
        }
    }
    co_return request;
}

} // namespace kelvra
