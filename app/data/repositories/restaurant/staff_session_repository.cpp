#include "data/repositories/restaurant/staff_session_repository.h"

#include "data/api/restaurant/staff_api.h"
#include "foundation/config/env_config.h"
#include "foundation/constants/storage_keys.h"
#include "storage/secure_storage_service.h"

namespace kelvra {
namespace {

struct StoredSession {
    QString token;
    Json staff;
};

// The stored session for `restaurantId`, or nothing when none is stored or it belongs to
// another restaurant. The restaurant is checked before the rest, so another restaurant's
// broken session never blocks this one.
QCoro::Task<std::optional<StoredSession>> readSession(std::shared_ptr<SecureStorageService> storage,
                                                      QString restaurantId)
{
    const std::optional<QString> text =
        co_await storage->readRequired(StorageKeys::restaurantStaffSession);
    if (!text)
        co_return std::nullopt;

    Json session;
    try {
        session = Json::parse(text->toStdString());
    } catch (const Json::parse_error &error) {
        // The decoder's own text would quote the stored bytes, and they hold a token.
        throw FormatException(
            QStringLiteral("The stored restaurant staff session is not JSON (byte %1).")
                .arg(error.byte));
    }
    if (!session.is_object())
        throw FormatException(RestaurantStaffSessionRepository::invalidSessionMessage());

    const Json &storedRestaurant = json::member(session, "restaurant_id");
    if (!storedRestaurant.is_string() ||
        QString::fromStdString(storedRestaurant.get_ref<const std::string &>()) != restaurantId)
        co_return std::nullopt;

    const Json &staff = json::member(session, "staff");
    const Json &token = json::member(session, "token");
    if (!json::member(staff, "id").is_string() || !token.is_string() ||
        token.get_ref<const std::string &>().empty())
        throw FormatException(RestaurantStaffSessionRepository::invalidIdentityMessage());

    co_return StoredSession{QString::fromStdString(token.get_ref<const std::string &>()), staff};
}

} // namespace

RestaurantStaffSessionRepository::RestaurantStaffSessionRepository(
    std::shared_ptr<StaffApi> api, std::shared_ptr<SecureStorageService> storage)
    : m_api(std::move(api))
    , m_storage(std::move(storage))
{}

QCoro::Task<RestaurantStaffModel>
RestaurantStaffSessionRepository::switchStaff(QString restaurantId, QString pin)
{
    // Held by the frame: the repository may be gone once a call resumes.
    const auto api = m_api;
    const auto storage = m_storage;
    const StaffSwitchResult result = co_await api->switchStaff(std::move(pin));

    Json session = Json::object();
    session["restaurant_id"] = restaurantId.toStdString();
    session["token"] = result.token.toStdString();
    session["staff"] = result.staff.toJson();
    co_await storage->write(StorageKeys::restaurantStaffSession,
                            QString::fromUtf8(json::dump(session)));
    co_return result.staff;
}

QCoro::Task<std::optional<RestaurantStaffModel>>
RestaurantStaffSessionRepository::restored(QString restaurantId)
{
    const std::optional<StoredSession> session =
        co_await readSession(m_storage, std::move(restaurantId));
    if (!session)
        co_return std::nullopt;
    co_return RestaurantStaffModel::fromJson(session->staff);
}

QCoro::Task<RestaurantStaffModel> RestaurantStaffSessionRepository::current()
{
    return m_api->currentStaff();
}

QCoro::Task<std::optional<QString>>
RestaurantStaffSessionRepository::authorizationToken(QString restaurantId)
{
    const auto storage = m_storage;
    const std::optional<StoredSession> session =
        co_await readSession(storage, std::move(restaurantId));
    if (session)
        co_return session->token;
    co_return co_await storage->readRequired(StorageKeys::authTokenRestaurant);
}

} // namespace kelvra
