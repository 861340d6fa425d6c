// The realtime client against a loopback WebSocket server and the restaurant backend's fake,
// on a fake clock: the subscription and its signature, broken frames, the reconnection
// delays, channel switches, disposal, and the schemes a build accepts.

#include "services/restaurant_realtime/restaurant_realtime_service.h"

#include "foundation/errors/exceptions.h"
#include "support/log_capture.h"
#include "support/raw_tcp_fake.h"
#include "support/restaurant_realtime_fixture.h"

#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra::test {

using namespace std::chrono_literals;

namespace {

using RestaurantRealtimeServiceTest = RestaurantRealtimeFixture;

Json realtimeSubscribeFrame(const QString &channel)
{
    return {{"event", "pusher:subscribe"},
            {"data",
             {{"auth", kRealtimeTestSignature.toStdString()}, {"channel", channel.toStdString()}}}};
}

} // namespace

TEST(RestaurantRealtimeMessageTest, ParsesFramesAndNamesChannels)
{
    struct Case {
        const char *frame;
        const char *event;
        Json data;
        const char *error;
    };
    const std::vector<Case> cases{
        {R"({"event":"order.updated","data":"{\"id\":7}"})", "order.updated", {{"id", 7}}, nullptr},
        {R"({"event":"order.updated","data":{"id":7}})", "order.updated", {{"id", 7}}, nullptr},
        {R"({"data":{}})", "", Json::object(), nullptr},
        {R"({"event":"pusher:ping"})", "pusher:ping", Json::object(), nullptr},
        {R"([{"event":"order.updated"}])", nullptr, {}, "Invalid Reverb event frame."},
        {"not json", nullptr, {}, "Invalid Reverb event frame."},
        {R"({"event":"x","data":"[1,2]"})", nullptr, {}, "Invalid Reverb event payload."},
        {R"({"event":"x","data":"not json"})", nullptr, {}, "Invalid Reverb event payload."},
        {R"({"event":"x","data":[1]})", nullptr, {}, "Invalid Reverb event payload."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        if (c.error) {
            try {
                RestaurantRealtimeMessage::parse(QString::fromUtf8(c.frame));
                ADD_FAILURE() << "parsed";
            } catch (const FormatException &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
            }
            continue;
        }
        const auto message = RestaurantRealtimeMessage::parse(QString::fromUtf8(c.frame));
        EXPECT_EQ(message.event(), QString::fromUtf8(c.event));
        EXPECT_EQ(message.data(), c.data);
    }
    EXPECT_EQ(restaurantRealtimeChannelName(RestaurantRealtimeChannel::staff, u"42"_s),
              u"restaurant.42"_s);
    EXPECT_EQ(restaurantRealtimeChannelName(RestaurantRealtimeChannel::kitchen, u"42"_s),
              u"kitchen.42"_s);
}

TEST_F(RestaurantRealtimeServiceTest, SubscribesOnceWithTheSignatureAndNeverLogsIt)
{
    logEnabled = true;
    LogCapture httpLog("kelvra.HTTP");
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(waitForConnections(1));

    const QUrl url = server.requestUrl(0);
    EXPECT_EQ(url.path(), u"/app/"_s + kRealtimeTestKey);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"protocol"_s), u"7"_s);
    EXPECT_EQ(query.queryItemValue(u"client"_s), u"js"_s);
    EXPECT_EQ(query.queryItemValue(u"version"_s), u"8.4.0"_s);
    EXPECT_EQ(query.queryItemValue(u"flash"_s), u"false"_s);

    establish(0, u"123.456"_s);
    ASSERT_TRUE(waitUntil([&] { return server.frames(0).size() == 1; }));
    drainEvents();

    ASSERT_EQ(restaurant.count("POST", authPath()), 1);
    const RecordedRequest auth = restaurant.requests("POST", authPath()).first();
    EXPECT_EQ(auth.header("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(auth.body, "socket_id=123.456&channel_name=restaurant.42");
    EXPECT_EQ(server.framesJson(0), QList<Json>{realtimeSubscribeFrame(u"restaurant.42"_s)});

    EXPECT_TRUE(httpLog.all().contains(authPath())); // the log was on
    EXPECT_FALSE(httpLog.all().contains(kRealtimeTestSignature));
    EXPECT_FALSE(httpLog.all().contains(kRealtimeTestKey));
}

class RestaurantRealtimeNoSignatureTest : public RestaurantRealtimeFixture,
                                          public ::testing::WithParamInterface<FakeResponse> {};

TEST_P(RestaurantRealtimeNoSignatureTest, NeverSubscribesAndReconnects)
{
    restaurant.on("POST", authPath(), GetParam());
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(waitForConnections(1));
    establish(0, u"1.2"_s);

    ASSERT_TRUE(waitUntil([&] { return service->isWaitingToReconnect(); }));
    EXPECT_EQ(restaurant.count("POST", authPath()), 1);
    EXPECT_TRUE(server.frames(0).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !server.isOpen(0); }));
    clock.advance(1s);
    EXPECT_TRUE(waitForConnections(2));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RestaurantRealtimeNoSignatureTest,
    ::testing::Values(FakeResponse::json(200, {{"auth", ""}}),
                      FakeResponse::json(200, Json::object()),
                      FakeResponse::json(200, {{"auth", nullptr}}),
                      FakeResponse::json(200, {{"auth", {{"signature", "x"}}}}),
                      FakeResponse::json(403, {{"message", "Forbidden"}}),
                      FakeResponse::raw(200, "<html>portal</html>", "text/html")));

TEST_F(RestaurantRealtimeServiceTest, BrokenFramesReconnectAfterTheGrowingDelay)
{
    const QStringList broken{
        u"[1,2]"_s, uR"({"event":"order.updated","data":"[1]"})"_s,
        uR"({"event":"order.updated","data":"not json"})"_s,
        uR"({"event":"pusher:connection_established","data":"{}"})"_s, // no socket id
    };
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(waitForConnections(1));
    std::chrono::milliseconds wait = 1s;
    for (int i = 0; i < broken.size(); ++i, wait *= 2) {
        SCOPED_TRACE(broken[i].toStdString());
        server.send(i, broken[i]);
        ASSERT_TRUE(waitUntil([&] { return service->isWaitingToReconnect(); }));
        ASSERT_TRUE(waitUntil([&] { return !server.isOpen(i); }));
        clock.advance(wait - 1ms);
        drainEvents();
        EXPECT_EQ(server.connectionCount(), i + 1);
        clock.advance(1ms);
        ASSERT_TRUE(waitForConnections(i + 2));
    }
    EXPECT_EQ(restaurant.count("POST", authPath()), 0);
}

TEST_F(RestaurantRealtimeServiceTest, FailedAttemptsWaitOneTwoFourEightSixteenThenThirtySeconds)
{
    server.setCloseOnAccept(true);
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    const std::vector<std::chrono::milliseconds> waits{1s, 2s, 4s, 8s, 16s, 30s, 30s};
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const int attempts = int(i) + 1;
        SCOPED_TRACE(attempts);
        ASSERT_TRUE(waitForConnections(attempts));
        ASSERT_TRUE(waitUntil([&] { return service->isWaitingToReconnect(); }));
        clock.advance(waits[i] - 1ms);
        drainEvents();
        EXPECT_EQ(server.connectionCount(), attempts);
        clock.advance(1ms);
    }
    EXPECT_TRUE(waitForConnections(int(waits.size()) + 1));
}

TEST_F(RestaurantRealtimeServiceTest, AConnectionThatIsNotReadyInTenSecondsIsRetried)
{
    RawTcpFake silent; // accepts and never answers the handshake
    config.reverbPort = silent.port();
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(silent.waitForConnections(1));
    clock.advance(RestaurantRealtimeService::kReadyTimeout - 1ms);
    drainEvents();
    EXPECT_FALSE(service->isWaitingToReconnect());
    clock.advance(1ms);
    EXPECT_TRUE(service->isWaitingToReconnect());
    clock.advance(1s);
    EXPECT_TRUE(silent.waitForConnections(2));
}

TEST_F(RestaurantRealtimeServiceTest, ASwitchedChannelSilencesTheOldConnection)
{
    restaurant.on(
        "POST", authPath(),
        FakeResponse::json(200, {{"auth", kRealtimeTestSignature.toStdString()}}).withDelay(5s));
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(waitForConnections(1));
    establish(0, u"1.1"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));

    service->connect(u"kitchen.42"_s);
    ASSERT_TRUE(waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return !server.isOpen(0); }));
    // The old connection's signature arrives after the switch, its socket is closed.
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
    drainEvents();
    EXPECT_FALSE(service->isWaitingToReconnect());
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_TRUE(server.isOpen(1));
    EXPECT_TRUE(server.frames(0).isEmpty());
    EXPECT_TRUE(server.frames(1).isEmpty());

    establish(1, u"2.2"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 1; }));
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return server.frames(1).size() == 1; }));
    EXPECT_EQ(server.framesJson(1), QList<Json>{realtimeSubscribeFrame(u"kitchen.42"_s)});
    const QUrlQuery form(QString::fromUtf8(restaurant.lastRequest().body));
    EXPECT_EQ(form.queryItemValue(u"channel_name"_s), u"kitchen.42"_s);
    EXPECT_EQ(form.queryItemValue(u"socket_id"_s), u"2.2"_s);
}

TEST_F(RestaurantRealtimeServiceTest, AfterDisposeAPendingReconnectNeverOpens)
{
    auto service = makeService();
    std::vector<QString> events;
    const BroadcastListening listening =
        service->messages([&](const RestaurantRealtimeMessage &m) { events.push_back(m.event()); });
    service->connect(u"restaurant.42"_s);
    ASSERT_TRUE(waitForConnections(1));
    server.close(0);
    ASSERT_TRUE(waitUntil([&] { return service->isWaitingToReconnect(); }));

    service->dispose();
    service->connect(u"kitchen.42"_s);
    EXPECT_FALSE(service->isWaitingToReconnect());
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(events.empty());
}

struct RealtimeSchemeCase {
    Environment environment;
    const char *scheme;
    bool connects;
};

class RestaurantRealtimeSchemeTest : public RestaurantRealtimeFixture,
                                     public ::testing::WithParamInterface<RealtimeSchemeCase> {};

TEST_P(RestaurantRealtimeSchemeTest, UnencryptedOnlyInDevelopmentAndUnknownNever)
{
    config.environment = GetParam().environment;
    config.reverbScheme = QString::fromLatin1(GetParam().scheme);
    LogCapture realtimeLog("kelvra.Realtime");
    auto service = makeService();
    service->connect(u"restaurant.42"_s);
    if (GetParam().connects) {
        EXPECT_TRUE(waitForConnections(1));
        return;
    }
    drainEvents();
    EXPECT_FALSE(service->isWaitingToReconnect());
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(realtimeLog.all().contains(u"not connecting"_s));
    EXPECT_FALSE(realtimeLog.all().contains(kRealtimeTestKey));
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, RestaurantRealtimeSchemeTest,
    ::testing::Values(RealtimeSchemeCase{Environment::production, "ws", false},
                      RealtimeSchemeCase{Environment::staging, "http", false},
                      RealtimeSchemeCase{Environment::production, "ftp", false},
                      RealtimeSchemeCase{Environment::development, "wss://x", false},
                      RealtimeSchemeCase{Environment::development, " HTTP: ", true}));

} // namespace kelvra::test
