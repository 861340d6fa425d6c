#pragma once
// What the signed-in user may do to retail orders. Administrators pass every test; everyone
// else by the session's exact permission texts.

#include "features/auth/state/auth_state.h"

namespace kelvra {

struct OrderPerms {
    bool canWrite = false;
    bool canFulfill = false;
    bool canRefund = false; // "orders:write" alone does not grant it
    bool canCancel = false;
    bool canMarkPaid = false;
    bool canCreate = false;

    bool operator==(const OrderPerms &) const = default;
};

OrderPerms resolveOrderPerms(const AuthState &auth);

} // namespace kelvra
