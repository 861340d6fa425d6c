#pragma once

#include "data/api/restaurant/schedule_template_api.h"
#include "foundation/state/provider.h"

#include <memory>

namespace kelvra {

// Schedule template calls over the restaurant client.
extern const Provider<std::shared_ptr<ScheduleTemplateApi>> scheduleTemplateApiProvider;

} // namespace kelvra
