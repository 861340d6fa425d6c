#include "data/api/restaurant/menu_image_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<AiApi>> aiApiProvider(
    [](Ref &ref) { return std::make_shared<AiApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("aiApiProvider")});

const Provider<std::shared_ptr<FileUploadApi>> fileUploadApiProvider(
    [](Ref &ref) {
        return std::make_shared<FileUploadApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("fileUploadApiProvider")});

} // namespace kelvra
