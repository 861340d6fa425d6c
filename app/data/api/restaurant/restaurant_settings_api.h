#pragma once
// The restaurant's own documents on the restaurant backend. Only the profile is read here so
// far: the session holder keeps the selected restaurant's name, currency and time zone in step
// with it.

#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class ApiClient;

class RestaurantSettingsApi {
public:
    explicit RestaurantSettingsApi(std::shared_ptr<ApiClient> client);

    static QString profilePath() { return QStringLiteral("/api/v1/restaurant"); }

    // GET the profile: the answer body, an empty object for an answer without a body.
    // FormatException for a body that is not an object; request failures reach the caller.
    QCoro::Task<Json> getProfile();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace kelvra
