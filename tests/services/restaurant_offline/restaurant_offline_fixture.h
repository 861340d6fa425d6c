#pragma once
// The restaurant offline cash engine as a cash point of the demo bistro uses it: a real
// database file in a temporary folder, the loopback restaurant fake serving the bistro's demo
// routes (its offline configuration among them), and a fake clock. What the engine asks its
// session for (the token, this device's cash terminal, whether the session is still the one it
// was made for) are plain members a test changes; the revision bumps are counted.

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/daos/restaurant_order_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra::test {

class RestaurantOfflineFixture : public BackendSessionFixture {
protected:
    // The demo account 1001 with the bistro's first PIN holder signed in.
    static QString staffScopeOf(int staffNumber = 601)
    {
        return QStringLiteral("1001_") + demo::bistroStaffId(staffNumber);
    }
    static QString bistroId() { return QString::fromLatin1(demo::kBistroId); }
    static constexpr const char *kDemoRestaurantToken = "demo-restaurant.1001";
    static constexpr const char *kDrawerSession = "cds-bistro-1";

    RestaurantOfflineFixture()
    {
        registerDemoRestaurantRoutes(restaurant);
        database->setClock(clock);
        engine = makeEngine();
    }
    ~RestaurantOfflineFixture() override
    {
        engine.reset();
        database->close();
    }

    // An engine of the bistro (or `restaurantId`) for `staffScope`, reading this fixture's
    // token, terminal and scope flag at each call.
    std::shared_ptr<RestaurantOfflineSales> makeEngine(QString restaurantId = bistroId(),
                                                       QString staffScope = staffScopeOf())
    {
        RestaurantOfflineSalesSetup setup;
        setup.database = database;
        setup.client = restaurantClient();
        setup.restaurantId = std::move(restaurantId);
        setup.staffScope = std::move(staffScope);
        setup.scopeCheck = [this] { return inScope; };
        setup.revisionBump = [this] { ++revision; };
        setup.tokenSource = [this]() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(token);
        };
        setup.terminalSource = [this]() -> QCoro::Task<std::optional<QString>> {
            if (onTerminalRead)
                onTerminalRead();
            if (terminalFailure)
                std::rethrow_exception(terminalFailure);
            co_return std::optional<QString>(terminal);
        };
        setup.preparationRecovery = [this]() -> QCoro::Task<> {
            ++recoveries;
            co_return;
        };
        return std::make_shared<RestaurantOfflineSales>(std::move(setup), clock);
    }

    // ---- the configuration download -----------------------------------------------------------

    // What the demo bistro serves for this fixture's terminal.
    Json demoConfig() const { return demoBistroOfflineConfig(terminal); }
    // The configuration route answers {"data": data} from now on.
    void serveConfig(Json data)
    {
        restaurant.onJson("GET", QStringLiteral("/api/v1/offline-sales/config"),
                          Json{{"data", std::move(data)}});
    }
    void serveConfigAnswer(FakeResponse answer)
    {
        restaurant.on("GET", QStringLiteral("/api/v1/offline-sales/config"), std::move(answer));
    }
    // Downloads for this fixture's terminal.
    Json prepare() { return await(engine->prepare(terminal)); }
    // `data` served, then downloaded.
    Json prepareWith(Json data)
    {
        serveConfig(std::move(data));
        return prepare();
    }

    // ---- the key-value cache, read and written directly ------------------------------------

    std::optional<Json> cached(const QString &key)
    {
        const std::optional<QString> text = await(database->cacheDao().get(key));
        if (!text)
            return std::nullopt;
        return json::parse(*text);
    }
    void cache(const QString &key, const Json &value)
    {
        await(database->cacheDao().set(key, QString::fromUtf8(json::dump(value))));
    }
    std::optional<Json> storedContext() { return cached(engine->contextKey()); }
    void storeContext(const Json &context) { cache(engine->contextKey(), context); }
    std::optional<Json> record(const QString &orderId)
    {
        return cached(engine->recordKey(orderId));
    }
    void storeRecord(const QString &orderId, const Json &record)
    {
        cache(engine->recordKey(orderId), record);
    }
    // A time as the engine stamps it: UTC, milliseconds, a trailing "Z".
    static QString stamp(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

    // ---- orders --------------------------------------------------------------------------------

    // A new local order of the bistro in MVR, made now, with no lines.
    RestaurantOrderModel newOrder(RestaurantOrderType type = RestaurantOrderType::takeout,
                                  std::optional<QString> tableId = std::nullopt,
                                  std::int64_t guests = 2)
    {
        ++m_orders;
        return RestaurantOrderModel({.id = QStringLiteral("local-order-%1").arg(m_orders),
                                     .storeId = bistroId(),
                                     .orderNumber = QStringLiteral("OFF-%1").arg(m_orders),
                                     .createdAt = clock.now(),
                                     .orderType = type,
                                     .status = RestaurantOrderStatus::pending,
                                     .tableId = std::move(tableId),
                                     .guestCount = guests,
                                     .currency = QStringLiteral("MVR")});
    }
    // A line to seed: {"menu_item_id", "quantity", "modifiers": [{"modifier_option_id",
    // "quantity"}]} (no modifiers member when there are none).
    static Json seedLine(const char *menuItemId, int quantity,
                         std::initializer_list<std::pair<const char *, int>> modifiers = {})
    {
        Json line{{"menu_item_id", menuItemId}, {"quantity", quantity}};
        if (modifiers.size() > 0) {
            Json chosen = Json::array();
            for (const auto &[optionId, count] : modifiers)
                chosen.push_back(Json{{"modifier_option_id", optionId}, {"quantity", count}});
            line["modifiers"] = std::move(chosen);
        }
        return line;
    }
    // Opens the order's draft and seeds it with `lines`; gives the priced order.
    RestaurantOrderModel openAndSeed(const RestaurantOrderModel &order, Json lines)
    {
        await(engine->startDraft(order));
        return await(engine->seed(order, std::move(lines)));
    }
    // The order with every line fired and sent, as after a kitchen send.
    static RestaurantOrderModel sent(const RestaurantOrderModel &order)
    {
        QList<RestaurantOrderItemModel> lines;
        for (const RestaurantOrderItemModel &line : order.items())
            lines << line.copyWith({.status = OrderItemStatus::sent, .isFired = true});
        return order.copyWith({.items = lines});
    }

    // ---- failures ------------------------------------------------------------------------------

    // The sentence of the RestaurantOfflineStateError the task fails with; what it failed with
    // otherwise ("succeeded" when it did not fail).
    template<typename T> static QString stateError(QCoro::Task<T> task)
    {
        return errorText<RestaurantOfflineStateError>(std::move(task));
    }
    // The text of the FormatException the task fails with, as stateError.
    template<typename T> static QString formatError(QCoro::Task<T> task)
    {
        return errorText<FormatException>(std::move(task));
    }

    std::optional<QString> token = QString::fromLatin1(kDemoRestaurantToken);
    std::optional<QString> terminal;
    // Thrown by the terminal source instead of answering, when set.
    std::exception_ptr terminalFailure;
    // Run by the terminal source before it answers: what happens while the engine reads it.
    std::function<void()> onTerminalRead;
    bool inScope = true;
    int revision = 0;
    int recoveries = 0;
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(QStringLiteral("restaurant_offline.sqlite")));
    std::shared_ptr<RestaurantOfflineSales> engine;

private:
    template<typename E, typename T> static QString errorText(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const E &error) {
            return error.message();
        } catch (const std::exception &error) {
            return QStringLiteral("other failure: ") + QString::fromUtf8(error.what());
        }
        return QStringLiteral("succeeded");
    }

    int m_orders = 0;
};

} // namespace kelvra::test
