#include "data/api/restaurant/schedule_template_api_provider.h"

#include "data/api/http_providers.h"
#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<ScheduleTemplateApi>> scheduleTemplateApiProvider(
    [](Ref &ref) {
        return std::make_shared<ScheduleTemplateApi>(ref.watch(restaurantApiClientProvider));
    },
    ProviderOptions{QStringLiteral("scheduleTemplateApiProvider")});

} // namespace kelvra
