#pragma once
// The headers with which the restaurant backend's own pictures are loaded: the restaurant
// account token as "Authorization" and the selected restaurant as "X-Restaurant-Id", each only
// when stored. They go to an address only when it has the backend's scheme, host and port, so
// a picture on any other host never sees the token. The entry belongs to the session: it is
// read again after a restaurant switch and discarded with the store's entries at sign-out.

#include "data/images/product_image_loader.h"
#include "foundation/state/future_provider.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

class ProviderContainer;

extern const FutureProvider<ImageRequestHeaders> restaurantImageHeadersProvider;

// `headers` when they are not empty and `imageUrl` has the scheme, host and port of
// `restaurantBaseUrl`; none otherwise.
std::optional<ImageRequestHeaders> restaurantImageHeadersFor(const QString &imageUrl,
                                                             const ImageRequestHeaders &headers,
                                                             const QString &restaurantBaseUrl);

// What to send for `imageUrl` now: nothing while the headers are being read or failed.
ImageRequestHeaders restaurantImageHeadersNow(ProviderContainer &container,
                                              const QString &imageUrl);

} // namespace kelvra
