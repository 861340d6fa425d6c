#include "data/api/restaurant/staff_communication_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<StaffCommunicationApi>> staffCommunicationApiProvider(
    [](Ref &ref) {
        return std::make_shared<StaffCommunicationApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("staffCommunicationApiProvider")});

} // namespace kelvra
