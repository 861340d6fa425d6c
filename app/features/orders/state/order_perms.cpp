#include "features/orders/state/order_perms.h"

#include "session/auth_state.h"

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

QString orderSourceChannelLabel(OrderSourceChannel channel)
{
    switch (channel) {
    case OrderSourceChannel::phone:
        return u"Phone call"_s;
    case OrderSourceChannel::whatsapp:
        return u"WhatsApp"_s;
    case OrderSourceChannel::instagram:
        return u"Instagram"_s;
    case OrderSourceChannel::facebook:
        return u"Facebook"_s;
    case OrderSourceChannel::tiktok:
        return u"TikTok"_s;
    case OrderSourceChannel::other:
        return u"Other"_s;
    }
    return u"Other"_s;
}

QString orderSourceChannelName(OrderSourceChannel channel)
{
    switch (channel) {
    case OrderSourceChannel::phone:
        return u"phone"_s;
    case OrderSourceChannel::whatsapp:
        return u"whatsapp"_s;
    case OrderSourceChannel::instagram:
        return u"instagram"_s;
    case OrderSourceChannel::facebook:
        return u"facebook"_s;
    case OrderSourceChannel::tiktok:
        return u"tiktok"_s;
    case OrderSourceChannel::other:
        return u"other"_s;
    }
    return u"other"_s;
}

} // namespace kelvra
