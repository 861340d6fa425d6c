#include "features/orders/state/order_perms.h"

using namespace Qt::StringLiterals;

namespace kelvra {

OrderPerms resolveOrderPerms(const AuthState &auth)
{
    if (auth.isAdmin())
        return {true, true, true, true, true, true};
    OrderPerms perms;
    perms.canWrite = auth.hasPermission(u"orders:write"_s);
    perms.canFulfill = perms.canWrite || auth.hasPermission(u"orders:fulfill"_s);
    perms.canRefund = auth.hasPermission(u"orders:refund"_s);
    perms.canCancel = perms.canWrite || auth.hasPermission(u"orders:cancel"_s);
    perms.canMarkPaid = perms.canWrite;
    perms.canCreate = perms.canWrite || auth.hasPermission(u"orders:create"_s);
    return perms;
}

} // namespace kelvra
