#include "support/async_test.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkProxyFactory>
#include <QtNetwork/QNetworkReply>
#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;

// A test's web request to another machine is refused at once, before any name lookup, while
// the loopback fakes and raw sockets go as they would.
TEST(LoopbackOnlyNetworkTest, RequestsToOtherHostsAreRefusedAndLoopbackGoesDirect)
{
    const struct {
        const char *url;
        bool heldIn;
    } cases[] = {
        {"https://img.example/1", true},    {"http://192.168.1.9/a.ttf", true},
        {"http://127.0.0.1:8080/x", false}, {"http://localhost:1/x", false},
        {"http://LocalHost:1/x", false},    {"http://[::1]:1/x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        const QList<QNetworkProxy> proxies =
            QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(QString::fromUtf8(c.url))));
        ASSERT_FALSE(proxies.isEmpty());
        EXPECT_EQ(proxies.first().type() != QNetworkProxy::NoProxy, c.heldIn);
    }
    const QList<QNetworkProxy> socket = QNetworkProxyFactory::proxyForQuery(
        QNetworkProxyQuery(QStringLiteral("10.0.0.9"), 9100, {}, QNetworkProxyQuery::TcpSocket));
    ASSERT_FALSE(socket.isEmpty());
    EXPECT_EQ(socket.first().type(), QNetworkProxy::NoProxy);

    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(
        manager.get(QNetworkRequest(QUrl(QStringLiteral("http://img.example/1")))));
    ASSERT_TRUE(test::waitUntil([&] { return reply->isFinished(); }));
    // Refused by the proxy on this machine, not a host looked up and not found.
    EXPECT_EQ(reply->error(), QNetworkReply::ConnectionRefusedError)
        << reply->errorString().toStdString();
}
