#pragma once
// The till's side of an offline cash sale: the container wired as the program wires it for a
// cash point of the demo bistro (its session, this fixture's database and engine), and a
// network receipt printer on loopback that keeps every byte it is sent.

#include "services/restaurant_offline/restaurant_offline_cash_fixture.h"

#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "services/connectivity_service.h"
#include "services/printing/esc_pos_generator.h"
#include "session/auth_state.h"
#include "support/fake_network_state_source.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"

namespace kelvra::test {

// Signed in with a PIN at `storeId` (the bistro) on the restaurant backend.
inline AuthState restaurantTillSession(const char *storeId = demo::kBistroId)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .user = UserModel({.id = "1001", .name = "Aisha"}),
                      .selectedStore = StoreModel({.id = storeId, .name = "Kelvra Demo Bistro"}),
                      .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath"}),
                      .selectedStoreBackend = StoreBackend::restaurant});
}

// The number of drawer kicks in `bytes`.
inline int drawerKicksIn(const QByteArray &bytes)
{
    const QByteArray kick = EscPosGenerator().openCashDrawer();
    int kicks = 0;
    for (qsizetype at = bytes.indexOf(kick); at >= 0; at = bytes.indexOf(kick, at + kick.size()))
        ++kicks;
    return kicks;
}

inline ThermalPrinterConfig restaurantTillPrinter(quint16 port, bool openDrawerOnPrint)
{
    ThermalPrinterConfig config;
    config.name = QStringLiteral("Bar printer");
    config.address = QStringLiteral("127.0.0.1");
    config.port = port;
    config.openDrawerOnPrint = openDrawerOnPrint;
    return config;
}

class RestaurantOfflineTillFixture : public RestaurantOfflineCashFixture {
protected:
    RestaurantOfflineTillFixture()
    {
        printer.hang();
        session = overrideAuth(container, restaurantTillSession());
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(restaurantOfflineSalesProvider,
                                   [this](Ref &) { return engine; });
        container.overrideProvider(networkStateSourceProvider, [](Ref &) {
            return std::static_pointer_cast<NetworkStateSource>(
                std::make_shared<FakeNetworkStateSource>(
                    QList<ConnectionKind>{ConnectionKind::wired}));
        });
        container.overrideProvider(connectivityProbeProvider, [](Ref &) {
            return ConnectivityService::Probe([]() -> QCoro::Task<bool> { co_return true; });
        });
    }

    // The receipt printer this device has stored, as the settings screen stores it.
    void storePrinter(ThermalPrinterConfig config)
    {
        await(storeReceiptPrinter(container, std::move(config), false));
    }
    void storeLoopbackPrinter(bool openDrawerOnPrint)
    {
        storePrinter(restaurantTillPrinter(printer.port(), openDrawerOnPrint));
    }
    int drawerKicks() const { return drawerKicksIn(printer.receivedBytes()); }
    std::optional<QString> notice() { return container.read(restaurantHardwareNoticeProvider); }
    std::optional<QString> drawerJournal(const QString &operationId)
    {
        return await(
            database->cacheDao().get(cache_keys::restaurantOfflineDrawer(bistroId(), operationId)));
    }
    QCoro::Task<> openDrawer(const QString &operationId, bool noSale = false)
    {
        return container.read(restaurantDrawerServiceProvider)
            ->openAfterRecordedCash(operationId, noSale);
    }

    RawTcpFake printer;
    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace kelvra::test
