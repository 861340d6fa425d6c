// The network receipt printer's connection against a loopback peer: the bytes of a job on the
// current connection, a reopened connection replacing the old one, the peer's leaving told
// once and only for the current connection, and a refused connection told with its reason.

#include "services/printing/thermal_printer_transport.h"

#include "support/async_test.h"
#include "support/closed_port.h"
#include "support/fake_clock.h"
#include "support/raw_tcp_fake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace kelvra {
namespace {

using namespace std::chrono_literals;
using test::await;
using test::FakeClock;
using test::RawTcpFake;

const QString kThermalTransportHost = QStringLiteral("127.0.0.1");

TEST(ThermalPrinterSocketTest, WritesOnTheCurrentConnectionAndTellsWhenItsPeerLeaves)
{
    FakeClock clock;
    auto peer = std::make_unique<RawTcpFake>();
    peer->hang();
    ThermalPrinterSocket socket(clock);
    int firstClosed = 0;
    int secondClosed = 0;
    const std::uint64_t first =
        socket.open(kThermalTransportHost, peer->port(), [&] { ++firstClosed; });
    EXPECT_EQ(await(socket.connected(5000ms)), QString());
    EXPECT_TRUE(socket.isCurrent(first));
    EXPECT_EQ(await(socket.write(QByteArray("\x1b@job"), 10000ms)), QString());
    ASSERT_TRUE(peer->waitForBytes(5));
    EXPECT_EQ(peer->receivedBytes(0), QByteArray("\x1b@job"));

    const std::uint64_t second =
        socket.open(kThermalTransportHost, peer->port(), [&] { ++secondClosed; });
    EXPECT_FALSE(socket.isCurrent(first));
    EXPECT_TRUE(socket.isCurrent(second));
    EXPECT_EQ(await(socket.connected(5000ms)), QString());
    ASSERT_TRUE(peer->waitForConnections(2));

    peer.reset(); // the printer restarts
    ASSERT_TRUE(test::waitUntil([&] { return secondClosed == 1; }));
    test::drainEvents();
    EXPECT_EQ(firstClosed, 0) << "a replaced connection tells nothing";
    EXPECT_EQ(secondClosed, 1);
    EXPECT_TRUE(socket.isOpen()) << "the owner decides whether to drop it";
    socket.drop();
    EXPECT_FALSE(socket.isOpen());
    EXPECT_FALSE(socket.isCurrent(second));
}

TEST(ThermalPrinterSocketTest, ARefusedConnectionIsToldWithTheSystemsReason)
{
    FakeClock clock;
    test::ClosedPort closed;
    ThermalPrinterSocket socket(clock);
    int peerClosed = 0;
    socket.open(kThermalTransportHost, closed.port(), [&] { ++peerClosed; });
    const QString failure = await(socket.connected(5000ms));
    EXPECT_TRUE(failure.contains(QStringLiteral("refused"), Qt::CaseInsensitive))
        << failure.toStdString();
    EXPECT_EQ(peerClosed, 0);
}

} // namespace
} // namespace kelvra
