#include "features/restaurant/common/state/restaurant_image_headers_provider.h"

#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

int restaurantImagePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https"_s ? 443 : scheme == u"http"_s ? 80 : -1);
}

} // namespace

const FutureProvider<ImageRequestHeaders> restaurantImageHeadersProvider(
    [](Ref &ref) -> QCoro::Task<ImageRequestHeaders> {
        // A restaurant switch reads the pair again.
        ref.watch(selectedRestaurantIdProvider);
        const std::shared_ptr<SecureStorageService> storage = ref.watch(secureStorageProvider);
        ImageRequestHeaders headers;
        auto readingToken = storage->read(QString(StorageKeys::authTokenRestaurant));
        const std::optional<QString> token = co_await std::move(readingToken);
        auto readingId = storage->read(QString(StorageKeys::selectedRestaurantId));
        const std::optional<QString> restaurantId = co_await std::move(readingId);
        if (token && !token->isEmpty())
            headers.insert("Authorization", "Bearer " + token->toUtf8());
        if (restaurantId && !restaurantId->isEmpty())
            headers.insert("X-Restaurant-Id", restaurantId->toUtf8());
        co_return headers;
    },
    ProviderOptions{u"restaurantImageHeadersProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

std::optional<ImageRequestHeaders> restaurantImageHeadersFor(const QString &imageUrl,
                                                             const ImageRequestHeaders &headers,
                                                             const QString &restaurantBaseUrl)
{
    if (headers.isEmpty())
        return std::nullopt;
    const QUrl image(imageUrl.trimmed());
    const QUrl backend(restaurantBaseUrl.trimmed());
    if (!image.isValid() || !backend.isValid() || image.host().isEmpty())
        return std::nullopt;
    if (image.scheme().compare(backend.scheme(), Qt::CaseInsensitive) != 0 ||
        image.host().compare(backend.host(), Qt::CaseInsensitive) != 0 ||
        restaurantImagePort(image) != restaurantImagePort(backend))
        return std::nullopt;
    return headers;
}

ImageRequestHeaders restaurantImageHeadersNow(ProviderContainer &container, const QString &imageUrl)
{
    const AsyncValue<ImageRequestHeaders> loaded = container.read(restaurantImageHeadersProvider);
    if (!loaded.hasValue() || loaded.isLoading())
        return {};
    return restaurantImageHeadersFor(imageUrl, loaded.value(),
                                     container.read(envConfigProvider).restaurantApiBaseUrl)
        .value_or(ImageRequestHeaders());
}

} // namespace kelvra
