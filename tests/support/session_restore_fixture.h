#pragma once
// The real session holder as the container builds it (restore included), on the three loopback
// backends, an asynchronous in-memory secure store (so nothing completes inside the holder's
// constructor), a fake network that is always up and the database in the test's home.

#include "features/auth/state/auth_provider.h"
#include "features/notifications/state/notification_provider.h"
#include "foundation/config/env_config_provider.h"
#include "services/connectivity_service.h"
#include "services/notification_poller.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/fake_network_state_source.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

#include <initializer_list>
#include <memory>
#include <utility>

namespace kelvra::test {

class SessionRestoreFixture : public BackendSessionFixture {
protected:
    SessionRestoreFixture()
    {
        store->setAsync(true);
        container.overrideProvider(
            networkStateSourceProvider,
            [this](Ref &) -> std::shared_ptr<NetworkStateSource> { return network; });
        container.overrideProvider(connectivityProbeProvider,
                                   [](Ref &) -> ConnectivityService::Probe {
                                       return []() -> QCoro::Task<bool> { co_return true; };
                                   });
    }

    void seed(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        for (const auto &[key, value] : values)
            store->set(QString::fromUtf8(key), QString::fromUtf8(value));
    }

    // A stored restaurant session at "r1" with its staff member signed in by PIN.
    void seedRestaurant()
    {
        seed({{"auth_token", "tok"},
              {"store_id", "r1"},
              {"store_name", "Lagoon Grill"},
              {"store_currency", "USD"},
              {"store_currency_symbol", "$"},
              {"store_timezone", "Indian/Maldives"},
              {"selected_store_backend", "restaurant"},
              {"user_id", "u1"},
              {"user_name", "Mina"},
              {"user_email", "mina@example.com"}});
    }
    static constexpr const char *kRestaurantStaffSession =
        R"({"restaurant_id":"r1","token":"staff-token","staff":{"id":"st9",)"
        R"("first_name":"Aisha","last_name":"","email":"aisha@example.com","role":"manager"}})";

    // An origin where nothing listens: requests there fail at once with a refused connection.
    static QString deadOrigin()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
        server.close();
        return origin;
    }
    // Before anything is read: the chosen backends stop answering.
    void takeDown(bool retailDown, bool restaurantDown, bool authDown)
    {
        container.overrideProvider(envConfigProvider, [=, this](Ref &) {
            EnvConfig config;
            config.apiBaseUrl = retailDown ? deadOrigin() : retail.baseUrl().toString();
            config.restaurantApiBaseUrl =
                restaurantDown ? deadOrigin() : restaurant.baseUrl().toString();
            config.authBaseUrl = authDown ? deadOrigin() : auth.baseUrl().toString();
            return config;
        });
    }

    // Builds the holder (which starts its restore) and waits until the restore and what it
    // started have ended.
    std::shared_ptr<AuthNotifier> restoredHolder()
    {
        auto holder = container.notifier(authProvider);
        settle();
        return holder;
    }
    AuthState restoredState() { return restoredHolder()->state(); }

    void settle()
    {
        const auto holder = container.notifier(authProvider);
        EXPECT_TRUE(waitUntil([&] {
            return holder->state().status() != AuthStatus::initial && holder->tasks().isIdle() &&
                   (!container.exists(notificationPollerProvider) ||
                    container.read(notificationPollerProvider)->tasks().isIdle());
        }));
    }

    std::shared_ptr<FakeNetworkStateSource> network =
        std::make_shared<FakeNetworkStateSource>(QList<ConnectionKind>{ConnectionKind::wired});
};

} // namespace kelvra::test
