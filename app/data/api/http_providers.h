#pragma once
// The three backend connections and the two request clients, one each for the whole run.
// Nothing here is rebuilt on sign-in or store change: the steps read the session per request.

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Whether the connections write the request log; on in development builds.
extern const Provider<bool> requestLogEnabledProvider;

extern const Provider<std::shared_ptr<HttpConnection>> retailHttpProvider;
extern const Provider<std::shared_ptr<HttpConnection>> restaurantHttpProvider;
extern const Provider<std::shared_ptr<HttpConnection>> kelvraAuthHttpProvider;

extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;
extern const Provider<std::shared_ptr<ApiClient>> restaurantApiClientProvider;

} // namespace kelvra
