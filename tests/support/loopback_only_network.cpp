#include "support/loopback_only_network.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkProxyFactory>

namespace kelvra::test {
namespace {

class LoopbackOnlyProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        // Sockets (printers, servers) connect as they would: only web requests are held in.
        if (query.queryType() != QNetworkProxyQuery::UrlRequest)
            return {QNetworkProxy::NoProxy};
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        if (host.isEmpty() || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
            (!address.isNull() && address.isLoopback()))
            return {QNetworkProxy::NoProxy};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1)};
    }
};

} // namespace

void keepRequestsOnThisMachine()
{
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnlyProxyFactory);
}

} // namespace kelvra::test
