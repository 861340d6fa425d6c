#pragma once
// Order entry at a cash point of the demo bistro: the container wired as the program wires it
// (session, database, offline engine, the loopback restaurant fake with the bistro's menu,
// floor and orders), the floor loaded, and recording preparation and document services so a
// send prints nothing. `ui` collects what the screen would have shown.

#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/state/restaurant_offline_till_fixture.h"
#include "foundation/router/router.h"
#include "support/fake_restaurant_printing.h"

#include <QtCore/QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra::test {

class OrderEntryFixture : public RestaurantOfflineTillFixture {
protected:
    OrderEntryFixture()
    {
        store->set(QStringLiteral("auth_token_restaurant"),
                   QString::fromLatin1(kDemoRestaurantToken));
        store->set(QStringLiteral("selected_restaurant_id"), bistroId());
        container.overrideProvider(
            restaurantPreparationPrintServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantPreparationPrintService> {
                return tickets;
            });
        container.overrideProvider(
            restaurantDocumentServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantDocumentService> { return documents; });
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
        await(container.notifier(floorPlanProvider)->loadFloorPlans());
    }

    std::optional<TableModel> floorTable(const QString &name)
    {
        for (const TableModel &table : container.read(floorPlanProvider).tables)
            if (table.name() == name)
                return table;
        ADD_FAILURE() << "no table " << name.toStdString() << " on the bistro's floor";
        return std::nullopt;
    }
    std::optional<MenuItemModel> menuItem(const QString &name)
    {
        for (const MenuItemModel &item : container.read(restaurantMenuProvider).items)
            if (item.name() == name)
                return item;
        ADD_FAILURE() << "no menu item " << name.toStdString();
        return std::nullopt;
    }
    CurrentOrderState current() { return container.read(currentOrderProvider); }
    // A router at "/" that knows the order screen's route, and `more`.
    static std::unique_ptr<Router> orderEntryRouter(std::vector<Route> more = {})
    {
        RouterSettings settings;
        settings.routes = {
            Route::screen(QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("Home")),
            Route::screen(QStringLiteral("/restaurant/order/:tableId"),
                          QStringLiteral("restaurantOrderEntry"),
                          QStringLiteral("TableOrderScreen"))};
        for (Route &route : more)
            settings.routes.push_back(std::move(route));
        settings.initialLocation = QStringLiteral("/");
        return std::make_unique<Router>(settings);
    }

    // The callbacks of a screen that records what it is asked; dialogs answer from the queues.
    OrderEntryState::Ui recordingUi()
    {
        OrderEntryState::Ui ui;
        ui.changed = [this] { ++changes; };
        ui.showError = [this](const QString &text) { errors.append(text); };
        ui.showMessage = [this](const QString &text, std::chrono::milliseconds) {
            messages.append(text);
        };
        ui.chooseModifiers =
            [this](MenuItemModel, QList<ModifierGroupModel>,
                   QString) -> QCoro::Task<std::optional<QList<OrderItemModifier>>> {
            ++modifierDialogs;
            std::optional<QList<OrderItemModifier>> answer;
            if (!modifierAnswers.empty()) {
                answer = modifierAnswers.front();
                modifierAnswers.pop_front();
            }
            co_return answer;
        };
        ui.scanCode = [this]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> code;
            if (!scannedCodes.empty()) {
                code = scannedCodes.front();
                scannedCodes.pop_front();
            }
            co_return code;
        };
        ui.confirmScannedItem = [this](QString name) -> QCoro::Task<bool> {
            confirmations.append(name);
            co_return confirmScan;
        };
        return ui;
    }

    std::unique_ptr<OrderEntryState> openEntry(RestaurantOrderEntryArgs args)
    {
        auto state = std::make_unique<OrderEntryState>(container, std::move(args), recordingUi());
        await(state->initializeOrder());
        EXPECT_TRUE(waitUntil([this] {
            return !container.read(restaurantMenuProvider).isLoading &&
                   !container.read(restaurantMenuProvider).items.isEmpty();
        }));
        return state;
    }

    std::shared_ptr<RecordingPreparationTickets> tickets =
        std::make_shared<RecordingPreparationTickets>();
    std::shared_ptr<RecordingRestaurantDocuments> documents =
        std::make_shared<RecordingRestaurantDocuments>();
    int changes = 0;
    int modifierDialogs = 0;
    std::deque<std::optional<QList<OrderItemModifier>>> modifierAnswers;
    std::deque<QString> scannedCodes;
    bool confirmScan = true;
    QStringList errors;
    QStringList messages;
    QStringList confirmations;
};

} // namespace kelvra::test
