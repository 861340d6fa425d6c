#include "data/models/restaurant/create_staff_request.h"

#include "data/models/record_fields.h"

namespace kelvra {
Json CreateStaffRequest::toJson() const
{
    Json out = Json::object();
    out["first_name"] = firstName.toStdString();
    out["last_name"] = lastName.toStdString();
    out["email"] = json::fromOptionalQString(email);
    out["phone"] = json::fromOptionalQString(phone);
    out["role"] = wireText(role).toStdString();
    out["hourly_rate"] = field::OptionalUnsignedAmount::write(hourlyRateCents);
    if (pinCode)
        out["pin_code"] = pinCode->toStdString();
    out["status"] = wireText(status).toStdString();
    out["account_access_enabled"] = accountAccessEnabled;
    out["can_void_orders"] = canVoidOrders;
    out["can_apply_discounts"] = canApplyDiscounts;
    out["can_refund"] = canRefund;
    out["can_manage_cash"] = canManageCash;
    out["can_view_reports"] = canViewReports;
    return out;
}

} // namespace kelvra
