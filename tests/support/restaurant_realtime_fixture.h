#pragma once
// The realtime client's world on loopback: a fake realtime server, the restaurant backend's
// fake answering the broadcasting authorisation, a fake clock, and realtime settings pointing
// at the server (a development build, so the unencrypted "ws" is allowed). A test changes
// `config` before the first service or entry is made.

#include "services/restaurant_realtime/restaurant_realtime_service.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/fake_realtime_server.h"

#include <memory>

namespace kelvra::test {

inline const QString kRealtimeTestKey = QStringLiteral("test-app-key");
inline const QString kRealtimeTestSignature =
    QStringLiteral("test-app-key:9c1d2e6f0b7a4d3c8e5f1a2b3c4d5e6f");

class RestaurantRealtimeFixture : public BackendSessionFixture {
protected:
    RestaurantRealtimeFixture()
    {
        config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
        config.environment = Environment::development;
        config.reverbAppKey = kRealtimeTestKey;
        config.reverbHost = QStringLiteral("127.0.0.1");
        config.reverbPort = server.port();
        config.reverbScheme = QStringLiteral("ws");
        container.overrideProvider(envConfigProvider, [this](Ref &) { return config; });
        restaurant.onJson("POST", authPath(), {{"auth", kRealtimeTestSignature.toStdString()}});
    }

    static QString authPath()
    {
        return QString::fromLatin1(RestaurantRealtimeService::kAuthorizationPath);
    }

    std::unique_ptr<RestaurantRealtimeService> makeService()
    {
        return std::make_unique<RestaurantRealtimeService>(restaurantClient(), config, clock);
    }

    bool waitForConnections(int count)
    {
        return waitUntil([&] { return server.connectionCount() >= count; });
    }

    // "pusher:connection_established" with its data as JSON text, as Reverb sends it.
    void establish(int connection, const QString &socketId)
    {
        const Json data{{"socket_id", socketId.toStdString()}, {"activity_timeout", 30}};
        server.sendJson(connection, {{"event", "pusher:connection_established"},
                                     {"data", json::dump(data).toStdString()}});
    }

    FakeRealtimeServer server;
    EnvConfig config;
};

} // namespace kelvra::test
