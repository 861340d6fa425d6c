#include "data/models/insurance_settings.h"

namespace kelvra {

InsuranceSettings InsuranceSettings::fromJson(const Json &data)
{
    return {json::member(data, "insurance_enabled") == Json(true)};
}

} // namespace kelvra
