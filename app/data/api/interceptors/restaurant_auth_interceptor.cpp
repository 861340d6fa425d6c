#include "data/api/interceptors/restaurant_auth_interceptor.h"

#include "data/api/interceptors/request_headers.h"
#include "foundation/config/env_config.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "storage/secure_storage_service.h"

namespace kelvra {

namespace {

bool isInvitationPath(const QString &path)
{
    return path == QLatin1String("/api/v1/staff-invitations/preview") ||
           path == QLatin1String("/api/v1/staff-invitations/accept");
}

RequestFailure rejection(const HttpRequest &request, std::exception_ptr error, QString message)
{
    return RequestFailure(request, FailureKind::Unknown, std::nullopt, std::move(error),
                          std::move(message));
}

} // namespace

RestaurantAuthInterceptor::RestaurantAuthInterceptor(Ref &ref)
    : m_storage(ref)
{}

QString RestaurantAuthInterceptor::invalidSessionMessage()
{
    return QStringLiteral("The restaurant staff session is invalid. Sign in again.");
}

QString RestaurantAuthInterceptor::unreadableSessionMessage()
{
    return QStringLiteral("The restaurant session could not be read from secure storage.");
}

QCoro::Task<HttpRequest> RestaurantAuthInterceptor::onRequest(HttpRequest request)
{
    if (isInvitationPath(request.path))
        co_return request;
    std::shared_ptr<SecureStorageService> storage = m_storage.secureStorage();
    // Any other failure goes on as it is and fails the request with kind unknown.
    try {
        co_return co_await attachSession(std::move(storage), request);
    } catch (const FormatException &) {
        throw rejection(request, std::current_exception(), invalidSessionMessage());
    } catch (const CacheException &) {
        throw rejection(request, std::current_exception(), unreadableSessionMessage());
    }
}

QCoro::Task<HttpRequest>
RestaurantAuthInterceptor::attachSession(std::shared_ptr<SecureStorageService> storage,
                                         HttpRequest request)
{
    std::optional<QString> token =
        co_await storage->readRemembered(StorageKeys::authTokenRestaurant);
    const std::optional<QString> selectedId =
        co_await storage->readRemembered(StorageKeys::selectedRestaurantId);
    const std::optional<QString> staffSession =
        co_await storage->readRequiredRemembered(StorageKeys::restaurantStaffSession);

    // Signing in by PIN must not present the staff token it is about to replace.
    if (RequestHeaders::counts(staffSession) &&
        !request.path.endsWith(QLatin1String("/auth/pin/login"))) {
        const Json session = json::parse(*staffSession);
        if (session.is_discarded())
            throw FormatException(QStringLiteral("Restaurant staff session is not valid JSON."));
        if (!session.is_object())
            throw FormatException(QStringLiteral("Invalid restaurant staff session."));
        // As values: a numeric restaurant_id never equals the stored text.
        const Json &restaurantId = json::member(session, "restaurant_id");
        if (selectedId && restaurantId.is_string() && json::textOf(restaurantId) == *selectedId) {
            const Json &staffToken = json::member(session, "token");
            if (!staffToken.is_string() || json::textOf(staffToken).isEmpty())
                throw FormatException(QStringLiteral("Invalid restaurant staff token."));
            token = json::textOf(staffToken);
        }
    }

    if (RequestHeaders::authorizationMissing(request) && RequestHeaders::counts(token))
        request.setHeader("Authorization", "Bearer " + token->toUtf8());

    if (!request.headers.contains("x-restaurant-id")) {
        const std::optional<QString> restaurantId =
            co_await storage->readRemembered(StorageKeys::selectedRestaurantId);
        if (RequestHeaders::counts(restaurantId))
            request.setHeader("X-Restaurant-Id", restaurantId->toUtf8());
    }
    if (request.headers.contains("x-restaurant-id") &&
        !request.headers.contains("x-cash-terminal-id")) {
        const QString restaurantId = QString::fromUtf8(request.header("X-Restaurant-Id"));
        const std::optional<QString> terminal =
            co_await storage->readRemembered(StorageKeys::restaurantCashTerminal(restaurantId));
        if (RequestHeaders::counts(terminal))
            request.setHeader("X-Cash-Terminal-Id", terminal->toUtf8());
    }
    co_return request;
}

} // namespace kelvra
