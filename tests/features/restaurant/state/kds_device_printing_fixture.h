#pragma once
// A kitchen display device of restaurant 7 as the program wires it: its session, a real SQLite
// cache in a temporary folder, the restaurant backend on loopback answering each station's
// waiting tickets from `waiting`, and a network preparation printer on loopback that keeps
// every byte. The transport notes the journal as it stood when each ticket went out.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "features/restaurant/common/state/kds_device_printing.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "session/auth_state.h"
#include "support/backend_session_fixture.h"
#include "support/raw_tcp_fake.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QTemporaryDir>

#include <map>
#include <memory>
#include <ostream>

namespace kelvra {

// For test messages: "{ids} busy message".
inline void PrintTo(const KdsDevicePrintState &state, std::ostream *out)
{
    QStringList ids(state.enabledStationIds().cbegin(), state.enabledStationIds().cend());
    ids.sort();
    *out << "{" << ids.join(u',').toStdString() << "}" << (state.busy() ? " busy" : "") << " "
         << state.message().value_or(QStringLiteral("(no message)")).toStdString();
}

} // namespace kelvra

namespace kelvra::test {

inline AuthState kdsDeviceSession(const char *storeId = "7")
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .user = UserModel({.id = "1001", .name = "Aisha"}),
                      .selectedStore = StoreModel({.id = storeId, .name = "Reef Bistro"}),
                      .selectedStoreBackend = StoreBackend::restaurant});
}

inline KitchenStationModel kdsStation(const char *id, const char *name, const char *mode,
                                      bool active = true, const char *storeId = "7")
{
    return KitchenStationModel::fromJson(Json{{"id", id},
                                              {"name", name},
                                              {"restaurant_id", storeId},
                                              {"output_mode", mode},
                                              {"is_active", active}});
}

// Lines are "oi-<n>" (item "ti-<ticket>-<n>"); a trailing "!" makes the line voided.
inline Json kdsTicketJson(const QString &id, const QString &stationId, const QString &stationName,
                          const QStringList &lines, const char *status = "new")
{
    Json items = Json::array();
    for (QString line : lines) {
        const bool voided = line.endsWith(u'!');
        line.remove(u'!');
        items.push_back(Json{{"id", ("ti-" + id + "-" + line).toStdString()},
                             {"order_item_id", ("oi-" + line).toStdString()},
                             {"name", ("Dish " + line).toStdString()},
                             {"quantity", 1},
                             {"is_voided", voided}});
    }
    return Json{{"id", id.toStdString()},
                {"order_id", ("o-" + id).toStdString()},
                {"order_number", ("10" + id.right(1)).toStdString()},
                {"station_id", stationId.toStdString()},
                {"station_name", stationName.toStdString()},
                {"status", status},
                {"order_type", "dine_in"},
                {"created_at", "2026-12-18T09:00:00"},
                {"items", std::move(items)}};
}

inline KitchenTicketModel kdsTicket(const QString &id, const QString &stationId,
                                    const QString &stationName, const QStringList &lines,
                                    const char *status = "new")
{
    return KitchenTicketModel::fromJson(kdsTicketJson(id, stationId, stationName, lines, status));
}

// The network transport, noting the journal's newest job each time a ticket is handed over.
class KdsJournalPeekTransport final : public RestaurantPreparationPrintTransport {
public:
    KdsJournalPeekTransport(Clock &clock, std::shared_ptr<AppDatabase> database)
        : m_network(clock)
        , m_database(std::move(database))
    {}
    QCoro::Task<void> send(PreparationPrinterDestination destination, QByteArray bytes,
                           std::function<void()> onWriteStarted) override
    {
        auto reading = preparation_journal_store::documentText(*m_database, QStringLiteral("7"));
        const QList<PreparationPrintJob> jobs =
            preparationJobsFromDocument(co_await std::move(reading));
        if (!jobs.isEmpty())
            handedOver.append(jobs.last());
        auto sending =
            m_network.send(std::move(destination), std::move(bytes), std::move(onWriteStarted));
        co_await std::move(sending);
    }
    QCoro::Task<void> probe(PreparationPrinterDestination destination) override
    {
        return m_network.probe(std::move(destination));
    }

    QList<PreparationPrintJob> handedOver;

private:
    NetworkRestaurantPreparationPrintTransport m_network;
    std::shared_ptr<AppDatabase> m_database;
};

class KdsDevicePrintingFixture : public BackendSessionFixture {
protected:
    KdsDevicePrintingFixture()
    {
        store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("account-t"));
        store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("7"));
        session = overrideAuth(container, kdsDeviceSession());
        container.overrideProvider(databaseProvider, [this](Ref &) { return database; });
        container.overrideProvider(restaurantPreparationPrintTransportProvider, [this](Ref &) {
            return std::static_pointer_cast<RestaurantPreparationPrintTransport>(transport);
        });
        restaurant.on("GET", QStringLiteral("/api/v1/kitchen/tickets/station/:station"),
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json tickets = Json::array();
                          for (const Json &ticket : waiting[params.value("station")])
                              tickets.push_back(ticket);
                          return FakeResponse::json(200, Json{{"data", std::move(tickets)}});
                      });
    }
    ~KdsDevicePrintingFixture() override
    {
        drainEvents();
        database->close();
    }

    std::shared_ptr<KdsDevicePrinting> holder()
    {
        return container.notifier(kdsDevicePrintingProvider);
    }
    KdsDevicePrintState printState() { return container.read(kdsDevicePrintingProvider); }

    PreparationPrinterDestination printerFor(const char *stationId, const char *stationName,
                                             quint16 port = 0)
    {
        PreparationPrinterDestination destination;
        destination.stationId = QString::fromLatin1(stationId);
        destination.stationName = QString::fromLatin1(stationName);
        destination.address = QStringLiteral("127.0.0.1");
        destination.port = port ? port : printer.port();
        return destination;
    }
    void storePrinters(const QList<PreparationPrinterDestination> &destinations)
    {
        await(database->cacheDao().set(cache_keys::restaurantPrintProfilePreparation("7"),
                                       preparationDestinationsDocument(destinations)));
    }
    // The device profile as the settings store it: station id to (enabled, baseline).
    void storeProfile(const Json &profile)
    {
        await(database->cacheDao().set(cache_keys::restaurantPrintProfileKds("7"),
                                       QString::fromUtf8(json::dump(profile))));
    }
    Json storedProfile()
    {
        const std::optional<QString> text =
            await(database->cacheDao().get(cache_keys::restaurantPrintProfileKds("7")));
        return text ? json::parse(*text) : Json();
    }
    QList<PreparationPrintJob> journal()
    {
        return preparationJobsFromDocument(
            await(preparation_journal_store::documentText(*database, QStringLiteral("7"))));
    }
    void pass(const QList<KitchenStationModel> &stations, const QList<KitchenTicketModel> &tickets)
    {
        await(holder()->process(stations, tickets));
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("kds.sqlite")));
    RawTcpFake printer;
    std::shared_ptr<KdsJournalPeekTransport> transport =
        std::make_shared<KdsJournalPeekTransport>(clock, database);
    std::shared_ptr<TestAuthNotifier> session;
    // Station id to the tickets the backend answers for it.
    std::map<QString, QList<Json>> waiting;
};

} // namespace kelvra::test
