#include "data/api/restaurant/labor_compliance_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<LaborComplianceApi>> laborComplianceApiProvider(
    [](Ref &ref) {
        return std::make_shared<LaborComplianceApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("laborComplianceApiProvider")});

} // namespace kelvra
