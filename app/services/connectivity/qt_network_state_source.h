#pragma once
// The platform's network state through QNetworkInformation. When no backend can be loaded
// the state reads as `none`, so the service falls back to probing the backends.

#include "services/connectivity/network_state_source.h"

#include <QtCore/QMetaObject>

namespace kelvra {

class QtNetworkStateSource final : public NetworkStateSource {
public:
    QtNetworkStateSource();
    ~QtNetworkStateSource() override;

    QCoro::Task<QList<ConnectionKind>> currentKinds() override;
    void subscribe(Listener listener) override;
    void unsubscribe() override;

private:
    static QList<ConnectionKind> readKinds();

    Listener m_listener;
    QMetaObject::Connection m_reachability;
    QMetaObject::Connection m_medium;
};

} // namespace kelvra
