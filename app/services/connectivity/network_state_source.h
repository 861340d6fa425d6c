#pragma once
// What the operating system says about the device's network links. The connectivity service
// only cares whether the list is empty or holds `none`; the other kinds are for diagnostics.

#include <QtCore/QList>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

enum class ConnectionKind { none, wired, wireless, mobile, vpn, other };

class NetworkStateSource {
public:
    using Listener = std::function<void(QList<ConnectionKind>)>;

    virtual ~NetworkStateSource() = default;

    virtual QCoro::Task<QList<ConnectionKind>> currentKinds() = 0;
    // One listener at a time; a new one replaces the old.
    virtual void subscribe(Listener listener) = 0;
    virtual void unsubscribe() = 0;

    // An empty list, or one that holds `none`, means no connection.
    static bool isConnected(const QList<ConnectionKind> &kinds);
};

} // namespace kelvra
