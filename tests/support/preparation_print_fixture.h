#pragma once
// The kitchen ticket service over real parts: a database file in a temporary folder, the
// restaurant fake on loopback for the kitchen's tickets and stations, the network transport
// on the fake clock, and printers on loopback. The helpers build the records a send hands
// over and read or plant the device's documents as they are stored.

#include "data/api/restaurant/kitchen_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/app_database.h"
#include "services/printing/restaurant/preparation_print_transport.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/stalled_printer.h"

#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelvra::test {

class PreparationPrintFixture : public BackendSessionFixture {
public:
    static inline const QString kRestaurant = QStringLiteral("r-17");
    static inline const QString kOrder = QStringLiteral("o-42");

    PreparationPrintFixture()
    {
        database->setClock(clock);
        store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("account-t"));
        store->set(QStringLiteral("selected_restaurant_id"), kRestaurant);
        kitchen = std::make_shared<KitchenApi>(restaurantClient());
        transport = std::make_shared<NetworkRestaurantPreparationPrintTransport>(clock);
        service = makeService();
    }
    ~PreparationPrintFixture() override { database->close(); }

protected:
    // A service over the fixture's parts; `transport` as it is when called.
    std::shared_ptr<RestaurantPreparationPrintService> makeService()
    {
        RestaurantPreparationPrintSetup setup;
        setup.restaurantId = [this] { return restaurantId; };
        setup.database = database;
        setup.kitchen = [this] { return kitchen; };
        setup.transport = transport;
        setup.orderErrors = [this] { return orderErrors; };
        setup.setOrderErrors = [this](QMap<QString, QString> errors) {
            orderErrors = std::move(errors);
        };
        setup.clock = &clock;
        return std::make_shared<RestaurantPreparationPrintService>(std::move(setup));
    }

public:
    // ---- records

    static KitchenStationModel preparationStation(const QString &id, const QString &name,
                                                  const QString &outputMode,
                                                  const QString &storeId = kRestaurant)
    {
        return KitchenStationModel::fromJson(Json{{"id", id.toStdString()},
                                                  {"name", name.toStdString()},
                                                  {"store_id", storeId.toStdString()},
                                                  {"type", "grill"},
                                                  {"output_mode", outputMode.toStdString()}});
    }

    // A pending line of the order; `modifiers` are order modifier objects (id, name, price,
    // quantity).
    static Json preparationLineJson(const QString &id, const QString &name, int quantity = 1,
                                    std::optional<QString> stationId = std::nullopt,
                                    std::optional<QString> notes = std::nullopt,
                                    Json modifiers = Json::array())
    {
        return Json{{"id", id.toStdString()},
                    {"order_id", kOrder.toStdString()},
                    {"menu_item_id", "m-" + id.toStdString()},
                    {"menu_item_name", name.toStdString()},
                    {"quantity", quantity},
                    {"unit_price", 4.5},
                    {"total_price", 4.5 * quantity},
                    {"created_at", "2026-12-15T08:00:05.000Z"},
                    {"modifiers", std::move(modifiers)},
                    {"notes", json::fromOptionalQString(notes)},
                    {"prep_station_id", json::fromOptionalQString(stationId)},
                    {"status", "pending"},
                    {"is_fired", false}};
    }
    static RestaurantOrderItemModel preparationLine(const QString &id, const QString &name,
                                                    int quantity = 1,
                                                    std::optional<QString> stationId = std::nullopt,
                                                    std::optional<QString> notes = std::nullopt,
                                                    Json modifiers = Json::array())
    {
        return RestaurantOrderItemModel::fromJson(
            preparationLineJson(id, name, quantity, stationId, notes, std::move(modifiers)));
    }

    static RestaurantOrderModel preparationOrder(const QList<RestaurantOrderItemModel> &lines,
                                                 std::optional<QString> notes = std::nullopt,
                                                 const QString &storeId = kRestaurant)
    {
        Json items = Json::array();
        for (const RestaurantOrderItemModel &line : lines)
            items.push_back(line.toJson());
        return RestaurantOrderModel::fromJson(Json{{"id", kOrder.toStdString()},
                                                   {"restaurant_id", storeId.toStdString()},
                                                   {"order_number", "1042"},
                                                   {"status", "open"},
                                                   {"order_type", "dine_in"},
                                                   {"created_at", "2026-12-15T08:00:00Z"},
                                                   {"currency", "MVR"},
                                                   {"notes", json::fromOptionalQString(notes)},
                                                   {"items", std::move(items)}});
    }

    // A network printer on loopback for the station, 32 characters to the line.
    static PreparationPrinterDestination preparationPrinter(const QString &stationId,
                                                            const QString &stationName,
                                                            quint16 port, bool autoCut = true)
    {
        PreparationPrinterDestination destination;
        destination.stationId = stationId;
        destination.stationName = stationName;
        destination.address = QStringLiteral("127.0.0.1");
        destination.port = port;
        destination.paperWidth = PaperWidth::mm58;
        destination.autoCut = autoCut;
        return destination;
    }

protected:
    // ---- the kitchen on the restaurant fake

    // One kitchen ticket of the order at `stationId`, one ticket line per order item id.
    static Json preparationKitchenTicket(const QString &stationId, const QStringList &itemIds,
                                         const QString &orderId = kOrder)
    {
        Json items = Json::array();
        for (const QString &itemId : itemIds)
            items.push_back(Json{{"id", "kti-" + itemId.toStdString()},
                                 {"order_item_id", itemId.toStdString()},
                                 {"name", "Dish"},
                                 {"quantity", 1}});
        return Json{{"id", "kt-" + orderId.toStdString() + "-" + stationId.toStdString()},
                    {"order_id", orderId.toStdString()},
                    {"order_number", "1042"},
                    {"station_id", stationId.toStdString()},
                    {"station_name", "Station"},
                    {"status", "new"},
                    {"order_type", "dine_in"},
                    {"created_at", "2026-12-15T08:00:10Z"},
                    {"items", std::move(items)}};
    }
    void serveKitchenTickets(const QList<Json> &tickets)
    {
        Json data = Json::array();
        for (const Json &ticket : tickets)
            data.push_back(ticket);
        restaurant.onJson("GET", QStringLiteral("/api/v1/kitchen/tickets"),
                          Json{{"data", std::move(data)}});
    }
    void serveKitchenStations(const QList<KitchenStationModel> &stations)
    {
        Json data = Json::array();
        for (const KitchenStationModel &station : stations)
            data.push_back(station.toJson());
        restaurant.onJson("GET", QStringLiteral("/api/v1/kitchen/stations"),
                          Json{{"data", std::move(data)}});
    }

    // ---- the device's documents, as stored

    void storeDestinations(const QList<PreparationPrinterDestination> &destinations)
    {
        storeText(cache_keys::restaurantPrintProfilePreparation(kRestaurant),
                  preparationDestinationsDocument(destinations));
    }
    std::optional<QString> destinationsText()
    {
        return await(
            database->cacheDao().get(cache_keys::restaurantPrintProfilePreparation(kRestaurant)));
    }
    // The journal's raw array, so a test can plant a record no writer would make.
    void storeJournal(const Json &jobs)
    {
        await(preparation_journal_store::replaceWithDocument(*database, kRestaurant,
                                                             QString::fromUtf8(json::dump(jobs))));
    }
    std::optional<QString> journalText()
    {
        return await(preparation_journal_store::documentText(*database, kRestaurant));
    }
    QList<PreparationPrintJob> journal() { return preparationJobsFromDocument(journalText()); }
    void storeText(const QString &key, const QString &text)
    {
        await(database->cacheDao().set(key, text));
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("preparation.sqlite")));
    std::optional<QString> restaurantId = kRestaurant;
    QMap<QString, QString> orderErrors;
    std::shared_ptr<KitchenApi> kitchen;
    std::shared_ptr<RestaurantPreparationPrintTransport> transport;
    std::shared_ptr<RestaurantPreparationPrintService> service;
};

} // namespace kelvra::test
