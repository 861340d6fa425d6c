#pragma once
// The body with which a restaurant staff member is created or changed.

#include "data/models/restaurant/restaurant_staff_role.h"
#include "data/models/restaurant/staff_status.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct CreateStaffRequest {
    QString firstName;
    QString lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    RestaurantStaffRole role = RestaurantStaffRole::server;
    // Whole cents.
    std::optional<std::int64_t> hourlyRateCents;
    // Four digits; travels only in this body.
    std::optional<QString> pinCode;
    StaffStatus status = StaffStatus::active;
    bool accountAccessEnabled = false;
    bool canVoidOrders = false;
    bool canApplyDiscounts = false;
    bool canRefund = false;
    bool canManageCash = false;
    bool canViewReports = false;

    // "email", "phone" and "hourly_rate" go as null when absent; "pin_code" only when set.
    Json toJson() const;

    bool operator==(const CreateStaffRequest &) const = default;
};

} // namespace kelvra
