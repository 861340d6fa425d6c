#pragma once
// The retail backend's sign-in calls. It only builds the requests and hands back the answer
// body, a JSON object; the repository reads it. The connection's interceptors add the
// stored bearer token and store header.
//
// Failures: the connection's RequestFailure (mapped to the error family), and a
// FormatException for an answer without a JSON object body.

#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class AuthApi {
public:
    explicit AuthApi(std::shared_ptr<ApiClient> client);

    // "store_slug" and "device_name" go only when not empty.
    QCoro::Task<Json> ssoExchange(QString accessToken, QString deviceName,
                                  std::optional<QString> storeSlug = std::nullopt);
    QCoro::Task<Json> posLogin(QString pin);
    // `mode` is "self" or "manager"; the optional texts go only when not empty.
    QCoro::Task<Json> posStepUp(QStringList abilities, QString mode,
                                std::optional<QString> managerPin = std::nullopt,
                                std::optional<QString> password = std::nullopt,
                                std::optional<QString> reason = std::nullopt);
    QCoro::Task<Json> logout();
    // Sends "X-Store-Slug" when a slug is given.
    QCoro::Task<Json> getCurrentUser(std::optional<QString> storeSlug = std::nullopt);
    QCoro::Task<Json> getCurrentStaff();
    // Throws InvalidPathArgument for an empty staff id, before anything is sent.
    QCoro::Task<Json> setStaffPin(QString pin, QString staffId);

private:
    std::shared_ptr<ApiClient> m_client;
};

extern const Provider<std::shared_ptr<AuthApi>> authApiProvider;

} // namespace kelvra
