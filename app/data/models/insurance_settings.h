#pragma once
// The store's insurance switch as the point-of-sale settings carry it.

#include "foundation/utils/json.h"

namespace kelvra {

struct InsuranceSettings {
    // Only the JSON value true switches insurance on.
    bool enabled = false;

    // From the settings' "data" object; anything else reads as off.
    static InsuranceSettings fromJson(const Json &data);
    bool operator==(const InsuranceSettings &) const = default;
};

} // namespace kelvra
