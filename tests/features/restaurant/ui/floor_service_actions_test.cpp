// The floor's table actions offscreen over the real session, floor state holder and the
// restaurant client on loopback, on a plain host standing in for the floor screen: a tap
// opens the sheet only below 1000 wide and the sheet follows the live table; each action
// sends its request and says its outcome (or "Something went wrong: …"); the status, seat,
// transfer and assign dialogs; combining in choice order and splitting; and results that come
// after the screen went are dropped.

#include "features/restaurant/floor/ui/floor_service_actions.h"

#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "features/restaurant/floor/ui/floor_combine_bar.h"
#include "features/restaurant/floor/ui/floor_table_details_panel.h"
#include "features/restaurant/floor/ui/floor_table_dialogs.h"
#include "features/restaurant/floor/ui/reservation_booking_dialog.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kFloorTestTablesPath = u"/api/v1/tables"_s;
const char *const kFloorTestServerA = "0b6f1c9e-3d7a-4e2b-9c1d-5a8e7f6b4c3a";
const char *const kFloorTestServerB = "7e2d4c1b-8a9f-4b3e-a6d5-1c2b3a4d5e6f";

Json floorTestTable(const char *id, const char *status = "available")
{
    return Json{{"id", id},         {"name", id},         {"floor_plan_id", "F1"},
                {"status", status}, {"section_id", "S1"}, {"max_capacity", 4}};
}

Json floorTestOrder(const char *id, const char *tableId)
{
    return Json{{"id", id},
                {"store_id", "21"},
                {"order_number", "1001"},
                {"created_at", "2026-12-17T18:00:00Z"},
                {"order_type", "dine_in"},
                {"status", "open"},
                {"table_id", tableId}};
}

Json floorTestStaff(const char *id, const char *first, const char *role,
                    const char *status = "active")
{
    return Json{{"id", id}, {"first_name", first}, {"role", role}, {"status", status}};
}

class FloorServiceActionsTest : public SessionHolderFixture {
protected:
    FloorServiceActionsTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        // As a build without order entry, until a test asks for it.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens(QSet<QString>{}); });
        restaurant.onJson("GET", u"/api/v1/floor-plans"_s, Json::parse(R"({"data": [
            {"id": "F1", "name": "Main", "restaurant_id": "21", "is_default": true,
             "sections": [{"id": "S1", "name": "Terrace", "floor_plan_id": "F1"}]}]})"));
        restaurant.onJson("GET", u"/api/v1/sections"_s, Json::parse(R"({"data": [
            {"id": "S1", "name": "Terrace", "floor_plan_id": "F1"}]})"));
        restaurant.on("GET", kFloorTestTablesPath,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", tables}});
                      });
        restaurant.on("PUT", u"/api/v1/tables/:id/status"_s,
                      [this](const RecordedRequest &request, const RouteParams &params) {
                          Json &table = tableJson(params.value(u"id"_s));
                          table["status"] = request.json()["status"];
                          return FakeResponse::json(200, Json{{"data", table}});
                      });
        restaurant.on("POST", u"/api/v1/tables/:id/bus"_s,
                      [this](const RecordedRequest &, const RouteParams &params) {
                          Json &table = tableJson(params.value(u"id"_s));
                          table["status"] = "available";
                          return FakeResponse::json(200, Json{{"data", table}});
                      });
        restaurant.on(
            "POST", u"/api/v1/tables/:id/seat"_s,
            [this](const RecordedRequest &request, const RouteParams &params) {
                if (seatStatus != 200)
                    return FakeResponse::json(seatStatus, Json{{"message", "Table is taken"}});
                Json &table = tableJson(params.value(u"id"_s));
                table["status"] = "seated";
                table["guest_count"] = request.json()["guest_count"];
                return FakeResponse::json(200, Json{{"data", table}});
            });
        restaurant.onJson("POST", u"/api/v1/tables/combine"_s, Json{{"success", true}});
        restaurant.onJson("POST", u"/api/v1/tables/split"_s, Json{{"success", true}});
        restaurant.on("GET", u"/api/v1/staff"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          return FakeResponse::json(200, Json{{"data", staff}});
                      });
        restaurant.on(
            "PUT", u"/api/v1/sections/:id/assign"_s,
            [this](const RecordedRequest &, const RouteParams &) {
                if (assignStatus != 200)
                    return FakeResponse::json(assignStatus, Json{{"message", "Not on shift"}});
                return FakeResponse::json(
                    200, Json{{"data",
                               Json{{"id", "S1"}, {"name", "Terrace"}, {"floor_plan_id", "F1"}}}});
            });
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Reef"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~FloorServiceActionsTest() override
    {
        actions.reset();
        host.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    Json &tableJson(const QString &id)
    {
        for (Json &table : tables) {
            if (table["id"] == id.toStdString())
                return table;
        }
        static Json missing;
        missing = Json::object();
        return missing;
    }

    // The host screen at `width`, the floor loaded, the actions on it.
    void open(int width = 1200)
    {
        host = std::make_unique<QWidget>();
        host->setObjectName(u"floorTestHost"_s);
        host->resize(width, 760);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        QWidget *screen = host.get();
        actions = std::make_unique<FloorServiceActions>(container, router.get(), screen, [screen] {
            return floorIsCompactWidth(screen->width());
        });
        actions->onChanged = [this] { ++changes; };
        const auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(
            waitUntil([&] { return connectivity->currentStatus() == ConnectivityStatus::online; }));
        auto loading = container.notifier(floorPlanProvider)->loadFloorPlans();
        EXPECT_TRUE(waitUntil([&] { return loading.isReady(); }));
        EXPECT_FALSE(floor().tables.isEmpty()) << floor().error.value_or(QString()).toStdString();
    }

    FloorPlanState floor() { return container.read(floorPlanProvider); }
    TableModel table(const char *id)
    {
        for (const TableModel &shown : floor().tables) {
            if (shown.id() == QString::fromUtf8(id))
                return shown;
        }
        ADD_FAILURE() << "no table " << id;
        return {};
    }
    void reload()
    {
        auto refreshing = container.notifier(floorPlanProvider)->refresh();
        EXPECT_TRUE(waitUntil([&] { return refreshing.isReady(); }));
    }
    bool settled()
    {
        return waitUntil([&] { return actions->tasks().isIdle(); });
    }
    QString snack() { return shownSnack(host.get()); }
    // The body of the last request to the route; null when there was none.
    Json lastBody(const QByteArray &method, const QString &pattern)
    {
        const QList<RecordedRequest> sent = restaurant.requests(method, pattern);
        return sent.isEmpty() ? Json() : sent.last().json();
    }
    template<typename Dialog> Dialog *dialog()
    {
        Dialog *shown = nullptr;
        waitUntil([&] {
            for (Dialog *candidate : host->findChildren<Dialog *>()) {
                if (candidate->isVisible())
                    shown = candidate;
            }
            return shown != nullptr;
        });
        return shown;
    }
    void withOrderEntry()
    {
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens({u"TableOrderScreen"_s}); });
        RouterSettings settings;
        settings.routes.push_back(Route::screen(u"/"_s, u"home"_s, u"Home"_s));
        settings.routes.push_back(Route::screen(u"/restaurant/order/:tableId"_s,
                                                u"restaurantOrderEntry"_s, u"TableOrderScreen"_s));
        router = std::make_unique<Router>(std::move(settings));
    }

    Json tables = Json::array({floorTestTable("T1"), floorTestTable("T2"), floorTestTable("T3")});
    Json staff = Json::array({floorTestStaff(kFloorTestServerA, "Ann", "server"),
                              floorTestStaff(kFloorTestServerB, "Ben", "manager"),
                              floorTestStaff("S-cook", "Cid", "cook")});
    int seatStatus = 200;
    int assignStatus = 200;
    int changes = 0;
    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<FloorServiceActions> actions;

private:
    QString m_sheet;
};

TEST_F(FloorServiceActionsTest, TapOpensTheSheetOnlyBelowTheWideWidth)
{
    open(999);
    actions->onTableTap(table("T2"));
    EXPECT_EQ(floor().selectedTableId, u"T2"_s);
    ASSERT_NE(actions->tableSheet(), nullptr) << "999 wide is compact";
    EXPECT_TRUE(actions->tableSheet()->isVisible());
    ASSERT_NE(actions->sheetDetails()->panel(), nullptr);
    EXPECT_EQ(actions->sheetDetails()->panel()->closeButton(), nullptr)
        << "the sheet has no close button of its own";
    actions->tableSheet()->reject();
    drainEvents();

    host->resize(1000, 760);
    actions->onTableTap(table("T3"));
    EXPECT_EQ(floor().selectedTableId, u"T3"_s);
    EXPECT_EQ(actions->tableSheet(), nullptr) << "1000 wide shows the side panel instead";

    QWidget *side = actions->createDetailsPanel(table("T3"), host.get());
    side->setGeometry(host->width() - 340, 0, 340, host->height());
    side->show();
    EXPECT_EQ(side->width(), 340);
    auto *details = side->findChild<FloorTableDetailsPanel *>();
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details->closeButton(), nullptr);
    EXPECT_EQ(details->closeButton()->toolTip(), u"Close"_s);
    saveSnapshot(host.get(), u"floor_table_panel_side"_s);
    details->closeButton()->click();
    EXPECT_FALSE(floor().selectedTableId.has_value());
}

TEST_F(FloorServiceActionsTest, SheetFollowsTheLiveTableAndEmptiesWhenItGoes)
{
    open(800);
    actions->onTableTap(table("T2"));
    ASSERT_NE(actions->sheetDetails(), nullptr);
    EXPECT_TRUE(actions->sheetDetails()->panel()->rowTexts().filter(u"Guests"_s).isEmpty());

    tableJson(u"T2"_s)["status"] = "seated";
    tableJson(u"T2"_s)["guest_count"] = 5;
    tableJson(u"T2"_s)["server_name"] = "<b>Mira</b>";
    tableJson(u"T2"_s)["current_order_id"] = "O2";
    tableJson(u"T2"_s)["current_total"] = 48.25;
    tableJson(u"T2"_s)["seated_at"] = "2026-12-17T17:20:00Z";
    clock.setNow(QDateTime(QDate(2026, 12, 17), QTime(18, 5), Qt::UTC));
    reload();
    FloorTableDetailsPanel *panel = actions->sheetDetails()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->statusLabel()->text(), u"Seated"_s);
    EXPECT_TRUE(panel->rowTexts().contains(u"Guests: 5"_s));
    EXPECT_TRUE(panel->rowTexts().contains(u"Server: <b>Mira</b>"_s));
    EXPECT_TRUE(panel->rowTexts().contains(u"Seated: 45m"_s));
    EXPECT_TRUE(panel->rowTexts().contains(u"Current total: MVR 48.25"_s));
    EXPECT_EQ(panel->actionTexts(), QStringList{u"Transfer order"_s});
    for (QLabel *label : panel->findChildren<QLabel *>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    saveSnapshot(actions->tableSheet()->panel(), u"floor_table_panel_sheet"_s);

    tables.erase(1);
    reload();
    EXPECT_EQ(actions->sheetDetails()->panel(), nullptr) << "a table gone leaves the sheet empty";
    EXPECT_TRUE(actions->tableSheet()->isVisible());
}

// A server seats a joined group at its primary: the partner's panel reads the group's state,
// as its card does, so no host takes it for a free table.
TEST_F(FloorServiceActionsTest, AJoinedTablesPanelReadsTheStateOfItsGroupInService)
{
    tableJson(u"T1"_s)["status"] = "seated";
    tableJson(u"T1"_s)["guest_count"] = 6;
    for (const char *id : {"T1", "T2"}) {
        tableJson(QString::fromLatin1(id))["is_combined"] = true;
        tableJson(QString::fromLatin1(id))["combination_id"] = "comb-1";
    }
    tableJson(u"T1"_s)["combined_table_ids"] = Json::array({"T2"});
    tableJson(u"T2"_s)["combined_table_ids"] = Json::array({"T1"});
    open(800);
    ASSERT_EQ(table("T2").status(), TableStatus::available) << "as the server keeps it";
    actions->onTableTap(table("T2"));
    ASSERT_NE(actions->sheetDetails(), nullptr);
    FloorTableDetailsPanel *panel = actions->sheetDetails()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->statusLabel()->text(), u"Seated"_s);
}

TEST_F(FloorServiceActionsTest, PanelHidesOrderEntryUntilItsScreenIsBuilt)
{
    tableJson(u"T1"_s)["status"] = "ordered";
    tableJson(u"T1"_s)["current_order_id"] = "O1";
    tableJson(u"T1"_s)["current_total"] = 12.5;
    tableJson(u"T2"_s)["current_total"] = 0;
    open();
    QWidget *side = actions->createDetailsPanel(table("T1"), host.get());
    auto *details = side->findChild<FloorTableDetailsPanel *>();
    EXPECT_EQ(details->actionTexts(), (QStringList{u"Present check"_s, u"Transfer order"_s}));
    EXPECT_TRUE(details->rowTexts().contains(u"Current total: MVR 12.50"_s));
    EXPECT_NE(details->changeStatusButton(), nullptr);
    delete side;

    QWidget *other = actions->createDetailsPanel(table("T2"), host.get());
    EXPECT_TRUE(other->findChild<FloorTableDetailsPanel *>()
                    ->rowTexts()
                    .filter(u"Current total"_s)
                    .isEmpty());
    delete other;
}

TEST_F(FloorServiceActionsTest, StatusDialogOffersTheChoicesAndSaysTheNewStatus)
{
    tableJson(u"T2"_s)["status"] = "cleaning";
    tableJson(u"T3"_s)["status"] = "seated";
    open();
    actions->showStatusDialog(table("T3"));
    EXPECT_EQ(snack(), u"Use the order workflow to change an occupied table"_s);
    actions->showStatusDialog(table("T2"));
    drainEvents();
    EXPECT_EQ(host->findChild<FloorStatusDialog *>(), nullptr) << "cleaning offers nothing";

    actions->showStatusDialog(table("T1"));
    auto *asking = dialog<FloorStatusDialog>();
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->titleLabel()->text(), u"Change status — T1"_s);
    ASSERT_EQ(asking->choiceButtons().size(), 3);
    EXPECT_EQ(asking->choiceButtons().at(0)->text(), u"Dirty"_s);
    saveOverHost(host.get(), asking, u"floor_dialog_status"_s);
    asking->cancelButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("PUT", u"/api/v1/tables/:id/status"_s), 0) << "dismissed: nothing";

    actions->showStatusDialog(table("T1"));
    asking = dialog<FloorStatusDialog>();
    ASSERT_NE(asking, nullptr);
    asking->choiceButtons().at(0)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastBody("PUT", u"/api/v1/tables/T1/status"_s), (Json{{"status", "dirty"}}));
    EXPECT_EQ(snack(), u"T1 is now Dirty"_s);
    EXPECT_EQ(table("T1").status(), TableStatus::dirty);
}

TEST_F(FloorServiceActionsTest, SeatDialogReadsThePartySizeAndTheServer)
{
    tableJson(u"T3"_s)["guest_count"] = 4;
    open();
    auto staffLoad = container.notifier(staffProvider)->loadStaff();
    ASSERT_TRUE(waitUntil([&] { return staffLoad.isReady(); }));

    actions->openSeatDialog(table("T3"));
    auto *seat = dialog<FloorSeatDialog>();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->partySizeField()->text(), u"4"_s);
    EXPECT_EQ(seat->seatButton()->text(), u"Seat"_s) << "no order entry in this build";
    seat->cancelButton()->click();
    ASSERT_TRUE(settled());
    actions->openSeatDialog(table("T2"));
    seat = dialog<FloorSeatDialog>();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->partySizeField()->text(), u"2"_s) << "no guest count: 2";
    seat->cancelButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tables/:id/seat"_s), 0);

    struct Case {
        const char *typed;
        int serverIndex;
        Json expected;
    };
    const QList<Case> cases{
        {"abc", 0, Json{{"guest_count", 1}}},
        {"", 0, Json{{"guest_count", 1}}},
        {" 6 ", 2, Json{{"guest_count", 6}, {"server_id", kFloorTestServerB}}},
    };
    for (const Case &c : cases) {
        actions->openSeatDialog(table("T1"));
        seat = dialog<FloorSeatDialog>();
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->titleLabel()->text(), u"Seat guests at T1"_s);
        EXPECT_EQ(seat->focusWidget(), seat->partySizeField());
        ASSERT_EQ(seat->serverBox()->count(), 3) << "no server, then the two who may serve";
        EXPECT_EQ(seat->serverBox()->itemText(0), u"— No server —"_s);
        EXPECT_EQ(seat->serverBox()->itemText(2), u"Ben · Manager"_s);
        if (c.serverIndex == 2)
            saveOverHost(host.get(), seat, u"floor_dialog_seat"_s);
        seat->partySizeField()->setText(QString::fromUtf8(c.typed));
        seat->serverBox()->setCurrentIndex(c.serverIndex);
        seat->seatButton()->click();
        ASSERT_TRUE(settled());
        EXPECT_EQ(lastBody("POST", u"/api/v1/tables/T1/seat"_s), c.expected) << c.typed;
        EXPECT_TRUE(snack().isEmpty()) << "seating says nothing of its own";
    }

    tableJson(u"T2"_s)["status"] = "reserved";
    reload();
    const int seats = restaurant.count("POST", u"/api/v1/tables/:id/seat"_s);
    actions->openSeatDialog(table("T2"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"This reserved table has no linked reservation"_s);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tables/:id/seat"_s), seats);

    tableJson(u"T2"_s)["reservation_id"] = "R1";
    reload();
    actions->runAction(FloorTableActionKind::seatReservation, table("T2"));
    seat = dialog<FloorSeatDialog>();
    ASSERT_NE(seat, nullptr);
    seat->seatButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastBody("POST", u"/api/v1/tables/T2/seat"_s),
              (Json{{"guest_count", 2}, {"reservation_id", "R1"}}))
        << "a reserved table is seated with its reservation";

    seatStatus = 409;
    actions->openSeatDialog(table("T3"));
    seat = dialog<FloorSeatDialog>();
    ASSERT_NE(seat, nullptr);
    seat->seatButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(snack().startsWith(u"Something went wrong: "_s)) << snack().toStdString();
    EXPECT_TRUE(snack().contains(u"Table is taken"_s)) << snack().toStdString();
}

TEST_F(FloorServiceActionsTest, OrderEntryOpensWhereItIsBuilt)
{
    tableJson(u"T2"_s)["status"] = "ordered";
    tableJson(u"T2"_s)["current_order_id"] = "O2";
    withOrderEntry();
    open();
    std::unique_ptr<QWidget> side(actions->createDetailsPanel(table("T2"), host.get()));
    auto *details = side->findChild<FloorTableDetailsPanel *>();
    EXPECT_EQ(details->actionTexts().value(0), u"View / edit order"_s);
    details->actionButton(FloorTableActionKind::viewEditOrder)->click();
    EXPECT_EQ(router->location(), u"/restaurant/order/T2"_s);
    const auto *opened = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->table.id(), u"T2"_s);
    EXPECT_EQ(opened->orderId, u"O2"_s);
    router->pop();

    actions->openSeatDialog(table("T1"));
    auto *seat = dialog<FloorSeatDialog>();
    ASSERT_NE(seat, nullptr);
    // Shown as written: the "&" is no keyboard mnemonic.
    EXPECT_EQ(seat->seatButton()->text(), u"Seat && start order"_s);
    EXPECT_TRUE(QKeySequence::mnemonic(seat->seatButton()->text()).isEmpty());
    seat->seatButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(router->location(), u"/restaurant/order/T1"_s);
    const auto *args = std::any_cast<RestaurantOrderEntryArgs>(&router->state().extra);
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->table.status(), TableStatus::occupied);
    EXPECT_EQ(args->table.guestCount(), 2);
}

TEST_F(FloorServiceActionsTest, TransferAppliesWhatCameBackAndReloadsForTheRest)
{
    tableJson(u"T1"_s)["status"] = "ordered";
    tableJson(u"T1"_s)["current_order_id"] = "O1";
    tableJson(u"T3"_s)["status"] = "dirty";
    restaurant.on("POST", u"/api/v1/orders/:id/transfer"_s,
                  [this](const RecordedRequest &, const RouteParams &) {
                      Json &target = tableJson(u"T2"_s);
                      target["status"] = "ordered";
                      target["current_order_id"] = "O1";
                      return FakeResponse::json(
                          200, Json{{"data", Json{{"order", floorTestOrder("O1", "T2")},
                                                  {"table", target}}}});
                  });
    open();
    actions->openTransferDialog(table("T2"));
    EXPECT_EQ(snack(), u"This table has no active order to transfer"_s);

    actions->openTransferDialog(table("T1"));
    auto *transfer = dialog<FloorTransferDialog>();
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->titleLabel()->text(), u"Transfer order from T1"_s);
    ASSERT_EQ(transfer->targetBox()->count(), 1) << "T3 is dirty, T1 is the source";
    EXPECT_EQ(transfer->targetBox()->itemText(0), u"T2  ·  4 seats"_s);
    saveOverHost(host.get(), transfer, u"floor_dialog_transfer"_s);
    const int loads = restaurant.count("GET", kFloorTestTablesPath);
    // The server moved the order; the source's new record comes with the reload.
    tableJson(u"T1"_s)["status"] = "dirty";
    tableJson(u"T1"_s).erase("current_order_id");
    transfer->transferButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/orders/:id/transfer"_s).value(0).json(),
              (Json{{"table_id", "T2"}}));
    EXPECT_EQ(snack(), u"Order transferred"_s);
    EXPECT_EQ(table("T2").currentOrderId(), u"O1"_s);
    EXPECT_GT(restaurant.count("GET", kFloorTestTablesPath), loads)
        << "without the source table the floor is read again";
    EXPECT_EQ(table("T1").status(), TableStatus::dirty);

    tableJson(u"T2"_s)["status"] = "dirty";
    reload();
    actions->openTransferDialog(table("T2"));
    EXPECT_EQ(snack(), u"No available tables to transfer to"_s);
}

TEST_F(FloorServiceActionsTest, AssignServerPicksTheFirstCandidateAndSaysOnlyWhatHappened)
{
    tableJson(u"T2"_s)["server_name"] = "Mira";
    FloorSectionModel::Fields terraceFields;
    terraceFields.id = u"S1"_s;
    terraceFields.name = u"Terrace"_s;
    terraceFields.floorPlanId = u"F1"_s;
    const FloorSectionModel terrace(terraceFields);
    open();
    actions->showAssignServerDialog(terrace);
    EXPECT_EQ(snack(), u"No staff members configured for this restaurant."_s)
        << "the staff list is not loaded yet";

    auto staffLoad = container.notifier(staffProvider)->loadStaff();
    ASSERT_TRUE(waitUntil([&] { return staffLoad.isReady(); }));
    actions->showAssignServerDialog(terrace);
    auto *assign = dialog<FloorAssignServerDialog>();
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->titleLabel()->text(), u"Assign server — Terrace"_s);
    EXPECT_EQ(assign->holderLabel()->text(), u"Currently assigned: Mira"_s);
    EXPECT_EQ(assign->serverBox()->currentText(), u"Ann · Server"_s);
    saveOverHost(host.get(), assign, u"floor_dialog_assign"_s);
    assign->assignButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastBody("PUT", u"/api/v1/sections/S1/assign"_s),
              (Json{{"server_id", kFloorTestServerA}}));
    EXPECT_EQ(snack(), u"Server assigned to Terrace"_s);

    assignStatus = 422;
    actions->showAssignServerDialog(terrace);
    assign = dialog<FloorAssignServerDialog>();
    ASSERT_NE(assign, nullptr);
    assign->assignButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(snack().startsWith(u"Something went wrong: "_s)) << snack().toStdString();
    EXPECT_FALSE(snack().contains(u"Server assigned"_s));
}

TEST_F(FloorServiceActionsTest, CombineSendsTheTablesInTheOrderTheyWereChosen)
{
    open();
    actions->runAction(FloorTableActionKind::combineWith, table("T1"));
    EXPECT_EQ(snack(), u"Tap the tables to combine with T1, then press Combine."_s);
    EXPECT_TRUE(actions->combineMode());
    actions->onTableTap(table("T1"));
    EXPECT_FALSE(actions->combineMode()) << "tapping the first table again ends combine mode";

    actions->runAction(FloorTableActionKind::combineWith, table("T1"));
    std::unique_ptr<QWidget> bar(actions->createCombineBar(host.get()));
    EXPECT_FALSE(static_cast<FloorCombineBar *>(bar.get())->combineButton()->isEnabled());
    actions->onTableTap(table("T3"));
    actions->onTableTap(table("T2"));
    EXPECT_EQ(floor().selectedTableId, std::nullopt) << "taps in combine mode select nothing";
    EXPECT_EQ(actions->combineSelection(), (QStringList{u"T1"_s, u"T3"_s, u"T2"_s}));
    EXPECT_EQ(changes, 5);
    bar.reset(actions->createCombineBar(host.get()));
    auto *combineBar = static_cast<FloorCombineBar *>(bar.get());
    EXPECT_EQ(combineBar->countLabel()->text(), u"Combining · 3 selected"_s);
    ASSERT_TRUE(combineBar->combineButton()->isEnabled());
    bar->resize(520, bar->sizeHint().height());
    saveSnapshot(bar.get(), u"floor_combine_bar"_s);

    combineBar->combineButton()->click();
    auto *question = dialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(
        u"Combine T1, T2, T3 into one dining group? The primary table will hold the shared "
        "order."_s));
    saveOverHost(host.get(), question, u"floor_dialog_combine"_s);
    question->cancelButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(actions->combineMode()) << "a cancelled question keeps the selection";
    EXPECT_EQ(actions->combineSelection().size(), 3);
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tables/combine"_s), 0);

    actions->confirmCombineTables();
    question = dialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastBody("POST", u"/api/v1/tables/combine"_s),
              (Json{{"table_ids", {"T1", "T3", "T2"}}}));
    EXPECT_EQ(snack(), u"Tables combined"_s);
    EXPECT_FALSE(actions->combineMode());

    // One table: the holder refuses before sending, and combine mode still ends.
    actions->runAction(FloorTableActionKind::combineWith, table("T2"));
    actions->confirmCombineTables();
    question = dialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"Something went wrong: Select at least two tables"_s);
    EXPECT_FALSE(actions->combineMode());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tables/combine"_s), 1);
}

TEST_F(FloorServiceActionsTest, SplitNeedsTheCombinationId)
{
    for (const char *id : {"T1", "T2"}) {
        tableJson(QString::fromUtf8(id))["is_combined"] = true;
        tableJson(QString::fromUtf8(id))["is_combination_primary"] = true;
    }
    tableJson(u"T2"_s)["combination_id"] = "G1";
    open();
    actions->splitCombined(table("T1"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"This table group is missing its combination ID"_s);
    EXPECT_EQ(host->findChild<ConfirmDialog *>(), nullptr);

    actions->runAction(FloorTableActionKind::splitCombined, table("T2"));
    auto *question = dialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(
        u"Break T2 back into individual tables? This does not close the current order."_s));
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/tables/split"_s), 1);
    EXPECT_EQ(restaurant.requests("POST", u"/api/v1/tables/split"_s).value(0).json(),
              (Json{{"combination_id", "G1"}}));
    EXPECT_EQ(snack(), u"Tables split"_s);
}

TEST_F(FloorServiceActionsTest, ActionsSendTheirRequestAndSayTheOutcome)
{
    tableJson(u"T2"_s)["status"] = "dirty";
    tableJson(u"T3"_s)["status"] = "blocked";
    open();
    struct Case {
        FloorTableActionKind kind;
        const char *table;
        QByteArray method;
        QString path;
        QString said;
    };
    const QList<Case> cases{
        {FloorTableActionKind::markDirty, "T1", "PUT", u"/api/v1/tables/T1/status"_s,
         u"T1 marked as dirty"_s},
        {FloorTableActionKind::markCleanAndAvailable, "T2", "POST", u"/api/v1/tables/T2/bus"_s,
         u"T2 ready"_s},
        {FloorTableActionKind::unblockTable, "T3", "PUT", u"/api/v1/tables/T3/status"_s,
         u"T3 available"_s},
        {FloorTableActionKind::blockTable, "T3", "PUT", u"/api/v1/tables/T3/status"_s,
         u"T3 blocked"_s},
    };
    for (const Case &c : cases) {
        const int sent = restaurant.count(c.method, c.path);
        actions->runAction(c.kind, table(c.table));
        ASSERT_TRUE(settled());
        EXPECT_EQ(restaurant.count(c.method, c.path), sent + 1) << c.path.toStdString();
        EXPECT_EQ(snack(), c.said);
    }

    const int before = restaurant.requests().size();
    actions->runAction(FloorTableActionKind::cancelReservation, table("T1"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"Something went wrong: No linked reservation was found"_s);
    EXPECT_EQ(restaurant.requests().size(), before) << "nothing is sent without a reservation";

    restaurant.onJson("DELETE", u"/api/v1/reservations/:id"_s, Json{{"success", true}});
    tableJson(u"T1"_s)["status"] = "reserved";
    tableJson(u"T1"_s)["reservation_id"] = "R7";
    reload();
    actions->runAction(FloorTableActionKind::cancelReservation, table("T1"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("DELETE", u"/api/v1/reservations/R7"_s), 1);
    EXPECT_EQ(snack(), u"Reservation cancelled"_s);
}

TEST_F(FloorServiceActionsTest, OrderCallsApplyTheReturnedTable)
{
    tableJson(u"T1"_s)["status"] = "ordered";
    tableJson(u"T1"_s)["current_order_id"] = "O1";
    tableJson(u"T2"_s)["current_order_id"] = "O2";
    tableJson(u"T2"_s)["current_order_status"] = "paid";
    restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", Json::object()}});
    restaurant.on(
        "POST", u"/api/v1/orders/O2/close"_s, [this](const RecordedRequest &, const RouteParams &) {
            Json released = tableJson(u"T2"_s);
            released["status"] = "dirty";
            released.erase("current_order_id");
            released.erase("current_order_status");
            return FakeResponse::json(200, Json{{"data", Json{{"order", floorTestOrder("O2", "T2")},
                                                              {"table", released}}}});
        });
    open();
    actions->runAction(FloorTableActionKind::presentCheck, table("T1"));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(snack().startsWith(u"Something went wrong: "_s));
    EXPECT_TRUE(snack().contains(u"The backend did not return a check ID"_s))
        << snack().toStdString();

    actions->runAction(FloorTableActionKind::releaseSettledTable, table("T2"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(snack(), u"Table released for cleaning"_s);
    EXPECT_EQ(table("T2").status(), TableStatus::dirty);
    EXPECT_FALSE(table("T2").currentOrderId().has_value());
}

TEST_F(FloorServiceActionsTest, ASecondPressWhileTheWriteIsOnItsWaySendsNothing)
{
    tableJson(u"T2"_s)["current_order_id"] = "O2";
    tableJson(u"T2"_s)["current_order_status"] = "paid";
    restaurant.on(
        "POST", u"/api/v1/orders/O2/close"_s, [this](const RecordedRequest &, const RouteParams &) {
            Json released = tableJson(u"T2"_s);
            released["status"] = "dirty";
            released.erase("current_order_id");
            released.erase("current_order_status");
            return FakeResponse::json(200, Json{{"data", Json{{"order", floorTestOrder("O2", "T2")},
                                                              {"table", released}}}})
                .withDelay(200ms);
        });
    open();
    container.notifier(floorPlanProvider)->selectTable(u"T2"_s);
    std::unique_ptr<QWidget> panel(actions->createDetailsPanel(table("T2"), host.get()));
    auto releaseButton = [&]() -> QPushButton * {
        auto *details = panel->findChild<FloorLiveTableDetails *>();
        return details && details->panel()
                   ? details->panel()->actionButton(FloorTableActionKind::releaseSettledTable)
                   : nullptr;
    };
    ASSERT_NE(releaseButton(), nullptr);
    EXPECT_TRUE(releaseButton()->isEnabled());

    actions->runAction(FloorTableActionKind::releaseSettledTable, table("T2"));
    EXPECT_TRUE(
        waitUntil([&] { return restaurant.count("POST", u"/api/v1/orders/O2/close"_s) == 1; }));
    ASSERT_NE(releaseButton(), nullptr);
    EXPECT_FALSE(releaseButton()->isEnabled()) << "the panel waits for the answer";
    actions->runAction(FloorTableActionKind::releaseSettledTable, table("T2"));
    clock.advance(200ms);
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/orders/O2/close"_s), 1);
    EXPECT_EQ(snack(), u"Table released for cleaning"_s);
    EXPECT_EQ(table("T2").status(), TableStatus::dirty);
}

TEST_F(FloorServiceActionsTest, AResultAfterTheScreenWentIsDropped)
{
    restaurant.on("POST", u"/api/v1/tables/:id/bus"_s,
                  FakeResponse::json(200, Json{{"data", floorTestTable("T1")}}).withDelay(200ms));
    tableJson(u"T1"_s)["status"] = "dirty";
    open();
    actions->runAction(FloorTableActionKind::markCleanAndAvailable, table("T1"));
    EXPECT_TRUE(
        waitUntil([&] { return restaurant.count("POST", u"/api/v1/tables/:id/bus"_s) == 1; }));
    // The actions go with the screen they belong to.
    QPointer<FloorServiceActions> gone = actions.release();
    host.reset();
    EXPECT_TRUE(gone.isNull());
    clock.advance(200ms);
    EXPECT_TRUE(waitUntil([&] { return restaurant.pendingResponses() == 0; }));
    EXPECT_TRUE(waitUntil([] { return runningBackgroundTasks() == 0; }));
    EXPECT_EQ(table("T1").status(), TableStatus::available) << "the holder still takes the answer";
}

} // namespace

TEST_F(FloorServiceActionsTest, ReserveBooksThroughTheDialogThenRefreshesAndSaysIt)
{
    open();
    EXPECT_TRUE(actions->reach().reservationBooking);
    const Json booking{{"id", "res-9"},
                       {"store_id", "7"},
                       {"guest_name", "Ana"},
                       {"party_size", 2},
                       {"reservation_date", "2026-12-15"},
                       {"reservation_time", "10:00:00"},
                       {"table_id", "T1"},
                       {"table_name", "T1"}};
    restaurant.onJson("GET", u"/api/v1/reservations/availability"_s,
                      Json{{"data",
                            {{"selected_table_available", true},
                             {"available_tables", Json::array()},
                             {"conflicts", Json::array()},
                             {"nearby_times", Json::array()}}}});
    restaurant.onJson("POST", u"/api/v1/reservations"_s, Json{{"data", booking}}, 201);
    Json confirmed = booking;
    confirmed["status"] = "confirmed";
    restaurant.onJson("POST", u"/api/v1/reservations/:id/confirm"_s, Json{{"data", confirmed}});
    const int loads = restaurant.count("GET", kFloorTestTablesPath);

    actions->runAction(FloorTableActionKind::reserveAnotherTime, table("T1"));
    ReservationBookingDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<ReservationBookingDialog *>(top);
                shown && shown->isVisible())
                dialog = shown;
        return dialog && dialog->saveButton()->isEnabled();
    }));
    dialog->guestField()->setText(u"Ana"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/reservations"_s), 1);
    EXPECT_GT(restaurant.count("GET", kFloorTestTablesPath), loads);
    EXPECT_EQ(snack(), u"T1 reserved for Ana"_s);
}

} // namespace kelvra::test
