#include "data/api/restaurant/table_qr_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<TableQrApi>> tableQrApiProvider(
    [](Ref &ref) { return std::make_shared<TableQrApi>(ref.watch(restaurantApiClientProvider)); },
    ProviderOptions{QStringLiteral("tableQrApiProvider")});

} // namespace kelvra
