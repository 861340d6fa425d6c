#pragma once
// What the signed-in user may do with orders, from the session: administrators may do
// everything; others by their permission strings.

#include <QtCore/QString>

namespace kelvra {

class AuthState;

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

// The sales channels a hand-entered order can come from, in the order they are offered.
enum class OrderSourceChannel { phone, whatsapp, instagram, facebook, tiktok, other };

QString orderSourceChannelLabel(OrderSourceChannel channel);
// The "source_name" an order created with the channel carries.
QString orderSourceChannelName(OrderSourceChannel channel);

} // namespace kelvra
