#pragma once
// The staff member acting at the till, and the retail backend's answer about the current
// staff member with their till permissions.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

namespace kelvra {

namespace field {

// Every staff member the session creates has a PIN.
struct PinEnabled : Flag {
    static bool initial() { return true; }
};

} // namespace field

// Built by the session (sign-in answer, restaurant staff record or stored values); written
// to JSON, never read from it.
#define KELVRA_STAFF_MODEL_FIELDS(X)                                                               \
    X(id, "id", field::Text)                                                                       \
    X(name, "name", field::Text)                                                                   \
    X(email, "email", field::OptionalText)                                                         \
    X(role, "role", field::OptionalText)                                                           \
    X(pinEnabled, "pin_enabled", field::PinEnabled)

class StaffModel {
public:
    KELVRA_RECORD_MEMBERS(StaffModel, KELVRA_STAFF_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(StaffModel)
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(StaffModel)

#define KELVRA_POS_PERMISSIONS_FIELDS(X)                                                           \
    X(canApplyDiscounts, "can_apply_discounts", field::Flag)                                       \
    X(canVoidOrders, "can_void_orders", field::Flag)                                               \
    X(canRefund, "can_refund", field::Flag)                                                        \
    X(canManageCashDrawer, "can_manage_cash_drawer", field::Flag)                                  \
    X(canViewReports, "can_view_reports", field::Flag)                                             \
    X(canManageInventory, "can_manage_inventory", field::Flag)                                     \
    X(canManageCustomers, "can_manage_customers", field::Flag)                                     \
    X(canManageStaff, "can_manage_staff", field::Flag)

class PosPermissions {
public:
    KELVRA_RECORD_MEMBERS(PosPermissions, KELVRA_POS_PERMISSIONS_FIELDS)
    KELVRA_RECORD_VALUE(PosPermissions)
    static PosPermissions fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(PosPermissions)

#define KELVRA_CURRENT_STAFF_RESPONSE_FIELDS(X)                                                    \
    X(id, "id", field::Id)                                                                         \
    X(name, "name", field::Text)                                                                   \
    X(email, "email", field::OptionalText)                                                         \
    X(phone, "phone", field::OptionalText)                                                         \
    X(avatarUrl, "avatar_url", field::OptionalText)                                                \
    X(role, "role", field::OptionalText)                                                           \
    X(hasPosPin, "has_pos_pin", field::Flag)                                                       \
    X(posPermissions, "pos_permissions", field::OptionalRecord<PosPermissions>)                    \
    X(emailVerified, "email_verified", field::Flag)                                                \
    X(createdAt, "created_at", field::DateTime)                                                    \
    X(updatedAt, "updated_at", field::DateTime)

class CurrentStaffResponse {
public:
    KELVRA_RECORD_MEMBERS(CurrentStaffResponse, KELVRA_CURRENT_STAFF_RESPONSE_FIELDS)
    KELVRA_RECORD_VALUE(CurrentStaffResponse)
    static CurrentStaffResponse fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(CurrentStaffResponse)

} // namespace kelvra
