// The kitchen records: the station and ticket normalisers that bring the backend's shapes to
// the canonical keys, the strict readers behind them, the writers that read back equal, the
// modifier's display and a ticket's age.

#include "data/models/restaurant/kitchen_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace kelvra {
namespace {

using test::fieldOf;

const QDateTime kKitchenNow(QDate(2026, 12, 15), QTime(19, 30), Qt::LocalTime);

Json kitchenStation(Json extra)
{
    Json station{{"id", "ks-1"}, {"name", "Grill"}};
    station.update(extra);
    return station;
}

Json kitchenTicket(Json extra)
{
    Json ticket{{"id", "t1"},
                {"order_id", "o1"},
                {"station_id", "ks-1"},
                {"created_at", "2026-12-15T19:00:00"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().is_null())
            ticket.erase(it.key());
        else
            ticket[it.key()] = it.value();
    }
    return ticket;
}

} // namespace

TEST(KitchenModelTest, StationNormaliserFillsTheCanonicalKeysFromTheOtherShapes)
{
    struct Case {
        Json extra;
        QString storeId;
        std::int64_t sortOrder;
        QStringList printerIds;
        KitchenStationType type;
    };
    const Case cases[] = {
        {Json::object(), "", 0, {}, KitchenStationType::general},
        {{{"restaurant_id", "21"}, {"position", 3}, {"printer_id", "p1"}, {"type", "grill"}},
         "21",
         3,
         {"p1"},
         KitchenStationType::grill},
        {{{"store_id", "7"}, {"restaurant_id", "21"}, {"sort_order", 2}, {"position", 9}},
         "7",
         2,
         {},
         KitchenStationType::general},
        {{{"printer_id", ""}, {"type", "Grill"}}, "", 0, {}, KitchenStationType::general},
        {{{"printer_ids", Json::array({"a", "b"})}, {"printer_id", "p"}, {"type", "sushi"}},
         "",
         0,
         {"a", "b"},
         KitchenStationType::sushi},
        {{{"printer_ids", "a"}, {"printer_id", "p"}, {"type", 4}},
         "",
         0,
         {"p"},
         KitchenStationType::general},
    };
    for (const Case &c : cases) {
        const KitchenStationModel station = KitchenStationModel::fromJson(kitchenStation(c.extra));
        EXPECT_EQ(station.storeId(), c.storeId) << c.extra.dump();
        EXPECT_EQ(station.sortOrder(), c.sortOrder) << c.extra.dump();
        EXPECT_EQ(station.printerIds(), c.printerIds) << c.extra.dump();
        EXPECT_EQ(station.type(), c.type) << c.extra.dump();
    }
    const Json raw = kitchenStation({{"restaurant_id", "21"}});
    KitchenStationModel::_normalizeStationJson(raw);
    EXPECT_FALSE(raw.contains("store_id")) << "the raw map is never changed";
}

TEST(KitchenModelTest, StationShowsOnTheDisplayUnlessItIsPrinterOnly)
{
    struct Case {
        Json outputMode;
        QString read;
        bool shows;
    };
    const Case cases[] = {
        {nullptr, "kds_only", true},
        {"printer_only", "printer_only", false},
        {"kds_and_printer", "kds_and_printer", true},
        {"PRINTER_ONLY", "PRINTER_ONLY", true},
    };
    for (const Case &c : cases) {
        const KitchenStationModel station =
            KitchenStationModel::fromJson(kitchenStation({{"output_mode", c.outputMode}}));
        EXPECT_EQ(station.outputMode(), c.read);
        EXPECT_EQ(station.showsOnKds(), c.shows) << c.read.toStdString();
    }
}

TEST(KitchenModelTest, StationReaderIsStrictAboutTypes)
{
    EXPECT_EQ(KitchenStationModel::fromJson(kitchenStation({{"warning_threshold_seconds", "120"}}))
                  .warningThresholdSeconds(),
              QString("120"));
    const std::function<void()> failing[] = {
        [] {
            KitchenStationModel::fromJson(kitchenStation({{"warning_threshold_seconds", 120}}));
        },
        [] {
            KitchenStationModel::fromJson(Json{{"name", "Grill"}});
        },
        [] {
            KitchenStationModel::fromJson(kitchenStation({{"sort_order", "2"}}));
        },
        [] {
            KitchenStationModel::fromJson(kitchenStation({{"is_active", "true"}}));
        },
        [] {
            KitchenStationModel::fromJson(kitchenStation({{"printer_ids", {1}}}));
        },
        [] { KitchenStationModel::fromJson(Json::array()); },
    };
    for (const auto &read : failing)
        EXPECT_THROW(read(), RecordFormatException);
}

TEST(KitchenModelTest, TicketStatusIsMappedOrFails)
{
    struct Case {
        Json status;
        KitchenTicketStatus read;
    };
    const Case cases[] = {
        {nullptr, KitchenTicketStatus::newTicket},
        {"pending", KitchenTicketStatus::newTicket},
        {"bumped", KitchenTicketStatus::served},
        {"READY", KitchenTicketStatus::newTicket},
        {"whatever", KitchenTicketStatus::newTicket},
        {"in_progress", KitchenTicketStatus::inProgress},
        {"recalled", KitchenTicketStatus::recalled},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KitchenTicketModel::fromJson(kitchenTicket({{"status", c.status}})).status(),
                  c.read)
            << c.status.dump();
    EXPECT_THROW(KitchenTicketModel::fromJson(kitchenTicket({{"status", 2}})),
                 RecordFormatException);
    for (const Json &unknown : {Json{{"order_type", "room_service"}}, Json{{"course", "Main"}}}) {
        try {
            KitchenTicketModel::fromJson(kitchenTicket(unknown));
            ADD_FAILURE() << unknown.dump();
        } catch (const std::invalid_argument &error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(unknown.begin().value().get<std::string>()), std::string::npos)
                << what;
            EXPECT_NE(what.find("accepted"), std::string::npos) << what;
        }
    }
}

TEST(KitchenModelTest, TicketNormaliserTakesNestedAndFlatShapes)
{
    using T = KitchenTicketModel;
    struct Case {
        const char *name;
        Json extra;
        std::function<void(const T &)> check;
    };
    const Case cases[] = {
        {"kitchen station id",
         {{"station_id", nullptr}, {"kitchen_station_id", "ks-9"}},
         [](const T &t) { EXPECT_EQ(t.stationId(), "ks-9"); }},
        {"defaults", Json::object(),
         [](const T &t) {
             EXPECT_EQ(t.orderNumber(), "t1");
             EXPECT_EQ(t.orderType(), RestaurantOrderType::dineIn);
             EXPECT_EQ(t.stationName(), "Kitchen");
             EXPECT_EQ(t.guestCount(), 1);
             EXPECT_EQ(t.priority(), 5);
             EXPECT_FALSE(t.isRush());
             EXPECT_FALSE(t.isVIP());
             EXPECT_TRUE(t.items().isEmpty());
         }},
        {"nested order, table, server and station",
         {{"ticket_number", "T-2"},
          {"order",
           {{"order_number", "A-1"},
            {"type", "takeout"},
            {"table", {{"id", "tb1"}, {"name", "T1"}}},
            {"server", {{"full_name", "Ann"}}},
            {"server_name", "Not Ann"},
            {"guest_count", 3}}},
          {"station", {{"display_name", "Hot"}, {"name", "Grill"}}}},
         [](const T &t) {
             EXPECT_EQ(t.orderNumber(), "A-1");
             EXPECT_EQ(t.orderType(), RestaurantOrderType::takeout);
             EXPECT_EQ(t.tableId(), QString("tb1"));
             EXPECT_EQ(t.tableName(), QString("T1"));
             EXPECT_EQ(t.serverName(), QString("Ann"));
             EXPECT_EQ(t.guestCount(), 3);
             EXPECT_EQ(t.stationName(), "Hot");
         }},
        {"an order that is not an object counts as absent",
         {{"order", "o1"}, {"ticket_number", "T-2"}},
         [](const T &t) {
             EXPECT_EQ(t.orderNumber(), "T-2");
             EXPECT_EQ(t.orderType(), RestaurantOrderType::dineIn);
         }},
        {"rush at priority 10",
         {{"priority", 10}},
         [](const T &t) {
             EXPECT_TRUE(t.isRush());
             EXPECT_EQ(t.priority(), 10);
         }},
        {"no rush at 9", {{"priority", 9}}, [](const T &t) { EXPECT_FALSE(t.isRush()); }},
        {"bumped by an object",
         {{"bumped_by", {{"id", "s1"}, {"full_name", "Bo"}}}},
         [](const T &t) {
             EXPECT_EQ(t.bumpedBy(), QString("s1"));
             EXPECT_EQ(t.bumpedByName(), QString("Bo"));
         }},
        {"bumped by id beside the object",
         {{"bumped_by", {{"id", "s1"}, {"name", "Cy"}}}, {"bumped_by_id", "s2"}},
         [](const T &t) {
             EXPECT_EQ(t.bumpedBy(), QString("s2"));
             EXPECT_EQ(t.bumpedByName(), QString("Cy"));
         }},
        {"allergy notes",
         {{"has_allergy", true}, {"allergy_notes", "nuts"}},
         [](const T &t) { EXPECT_EQ(t.alerts(), QStringList{"nuts"}); }},
        {"empty allergy notes",
         {{"has_allergy", true}, {"allergy_notes", ""}},
         [](const T &t) { EXPECT_TRUE(t.alerts().isEmpty()); }},
        {"allergy flag as text",
         {{"has_allergy", "true"}, {"allergy_notes", "nuts"}},
         [](const T &t) { EXPECT_TRUE(t.alerts().isEmpty()); }},
        {"other names",
         {{"is_vip", true}, {"notes", "birthday"}, {"ready_at", "2026-12-15T19:20:00Z"}},
         [](const T &t) {
             EXPECT_TRUE(t.isVIP());
             EXPECT_EQ(t.ticketNotes(), QString("birthday"));
             EXPECT_EQ(t.completedAt(), QDateTime(QDate(2026, 12, 15), QTime(19, 20), Qt::UTC));
         }},
        {"negative elapsed",
         {{"elapsed_seconds", -5}},
         [](const T &t) { EXPECT_EQ(t.elapsedSeconds(), 0); }},
        {"fractional elapsed",
         {{"elapsed_seconds", 12.9}},
         [](const T &t) { EXPECT_EQ(t.elapsedSeconds(), 12); }},
        {"printed at",
         {{"created_at", nullptr}, {"printed_at", "2026-12-15T18:00:00"}},
         [](const T &t) {
             EXPECT_EQ(t.createdAt(), QDateTime(QDate(2026, 12, 15), QTime(18, 0), Qt::LocalTime));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(KitchenTicketModel::fromJson(kitchenTicket(c.extra)));
    }
}

TEST(KitchenModelTest, TicketReaderRefusesWhatItCannotRead)
{
    const Json failing[] = {
        kitchenTicket({{"station_id", nullptr}}),
        kitchenTicket({{"ticket_number", 7}}),
        kitchenTicket({{"order_id", 5}}),
        kitchenTicket({{"created_at", "yesterday"}}),
        kitchenTicket({{"items", {{{"name", "Soup"}}}}}),
        kitchenTicket(
            {{"items", {{{"id", "l1"}, {"modifiers", {{{"name", "X"}, {"quantity", "2"}}}}}}}}),
    };
    for (const Json &ticket : failing)
        EXPECT_THROW(KitchenTicketModel::fromJson(ticket), RecordFormatException) << ticket.dump();
}

TEST(KitchenModelTest, TicketLinesComeFromTheOrderThenTheTicketThenItsText)
{
    const Json orderLine{{"id", "oi-1"}, {"name", "Burger"}};
    const Json ownLine{{"id", "oi-2"}, {"name", "Fries"}};
    struct Case {
        const char *name;
        Json extra;
        QStringList orderItemIds;
    };
    const Case cases[] = {
        {"order wins", {{"order", {{"items", {orderLine}}}}, {"items", {ownLine}}}, {"oi-1"}},
        {"empty order list",
         {{"order", {{"items", Json::array()}}}, {"items", {ownLine, 3}}},
         {"oi-2"}},
        {"text of lines", {{"items", Json(Json::array({ownLine}).dump())}}, {"oi-2"}},
        {"text that is not JSON", {{"items", "[{oops"}}, {}},
    };
    for (const Case &c : cases) {
        const KitchenTicketModel ticket = KitchenTicketModel::fromJson(kitchenTicket(c.extra));
        QStringList ids;
        for (const KitchenTicketItemModel &line : ticket.items())
            ids << line.orderItemId();
        EXPECT_EQ(ids, c.orderItemIds) << c.name;
    }
}

TEST(KitchenModelTest, LineNormaliserFillsIdsNamesAndProgressFromTheOtherKeys)
{
    const Json lines = Json::array({
        {{"id", "oi-1"},
         {"short_name", "Burg"},
         {"name", "Burger"},
         {"status", "preparing"},
         {"seat", 2},
         {"allergens", {"nuts"}}},
        {{"order_item_id", "oi-2"}, {"display_name", "Fries"}, {"status", "ready"}},
        {{"id", "oi-3"}, {"name", "Soup"}, {"status", "ready"}, {"is_completed", false}},
        {{"id", "oi-4"}, {"name", "Tea"}, {"status", "voided"}},
    });
    const QList<KitchenTicketItemModel> items =
        KitchenTicketModel::fromJson(kitchenTicket({{"items", lines}})).items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].id(), "oi-1");
    EXPECT_EQ(items[0].orderItemId(), "oi-1");
    EXPECT_EQ(items[0].name(), "Burger");
    EXPECT_EQ(items[0].displayName(), "Burg");
    EXPECT_EQ(items[0].seatNumber(), 2);
    EXPECT_TRUE(items[0].isStarted());
    EXPECT_FALSE(items[0].isCompleted());
    EXPECT_EQ(items[0].allergyAlerts(), QStringList{"nuts"});
    EXPECT_TRUE(items[0].isAllergy());

    EXPECT_EQ(items[1].id(), "oi-2");
    EXPECT_EQ(items[1].orderItemId(), "oi-2");
    EXPECT_EQ(items[1].name(), "Fries");
    EXPECT_EQ(items[1].displayName(), "Fries");
    EXPECT_TRUE(items[1].isCompleted());
    EXPECT_FALSE(items[1].isAllergy());

    EXPECT_FALSE(items[2].isCompleted()) << "an explicit flag beats the status";
    EXPECT_TRUE(items[3].isVoided());
    EXPECT_FALSE(items[3].isStarted());
}

TEST(KitchenModelTest, ModifierNormaliserTakesItsNameFromAnyKeyAndDropsTheNameless)
{
    const Json line{{"id", "oi-1"},
                    {"name", "Burger"},
                    {"modifiers",
                     {{{"option_name", "Bacon"}, {"add", true}},
                      {{"quantity", 2}},
                      "cheese",
                      {{"short_name", "Onion"}, {"remove", true}, {"quantity", 1.7}},
                      {{"modifier_option_name", "Rice"},
                       {"display_name", "Brown rice"},
                       {"is_substitute", true},
                       {"substitute", false}}}}};
    const QList<TicketModifierModel> modifiers =
        KitchenTicketModel::fromJson(kitchenTicket({{"items", {line}}})).items().at(0).modifiers();
    ASSERT_EQ(modifiers.size(), 3);
    EXPECT_EQ(modifiers[0].name(), "Bacon");
    EXPECT_EQ(modifiers[0].displayName(), "Bacon");
    EXPECT_TRUE(modifiers[0].isAdd());
    EXPECT_EQ(modifiers[0].quantity(), 1);
    EXPECT_EQ(modifiers[0].fullDisplay(), "ADD Bacon");
    EXPECT_EQ(modifiers[1].name(), "Onion");
    EXPECT_EQ(modifiers[1].quantity(), 1);
    EXPECT_EQ(modifiers[1].fullDisplay(), "NO Onion");
    EXPECT_EQ(modifiers[2].name(), "Rice");
    EXPECT_EQ(modifiers[2].fullDisplay(), "SUB Brown rice");
}

TEST(KitchenModelTest, ModifierFullDisplayPutsTheFirstFlagFirst)
{
    struct Case {
        bool add, remove, substitute, side;
        QString shown;
    };
    const Case cases[] = {
        {false, false, false, false, "Extra cheese"},
        {true, false, false, false, "ADD Extra cheese"},
        {true, true, false, false, "NO Extra cheese"},
        {false, false, true, true, "SUB Extra cheese"},
        {true, false, false, true, "SIDE Extra cheese"},
    };
    for (const Case &c : cases) {
        const TicketModifierModel modifier({.name = "Cheese",
                                            .displayName = "Extra cheese",
                                            .isAdd = c.add,
                                            .isRemove = c.remove,
                                            .isSubstitute = c.substitute,
                                            .isSide = c.side});
        EXPECT_EQ(modifier.fullDisplay(), c.shown);
    }
}

TEST(KitchenModelTest, TicketAgeRunsFromFiringOrCreationAndColoursAtFiveAndTenMinutes)
{
    struct Case {
        const char *name;
        std::optional<QDateTime> firedAt;
        QDateTime createdAt;
        std::optional<std::int64_t> elapsed;
        std::int64_t age;
        QString shown;
        bool warning, critical;
    };
    const Case cases[] = {
        {"fired 65 s ago", kKitchenNow.addSecs(-65), kKitchenNow.addSecs(-900), std::nullopt, 65,
         "1:05", false, false},
        {"elapsed beats age", std::nullopt, kKitchenNow.addSecs(-10), 400, 400, "6:40", true,
         false},
        {"age beats elapsed", std::nullopt, kKitchenNow.addSecs(-300), 20, 300, "5:00", true,
         false},
        {"599 s", std::nullopt, kKitchenNow.addMSecs(-599'999), std::nullopt, 599, "9:59", true,
         false},
        {"600 s", std::nullopt, kKitchenNow.addSecs(-600), std::nullopt, 600, "10:00", true, true},
        {"an hour", std::nullopt, kKitchenNow.addSecs(-3725), std::nullopt, 3725, "62:05", true,
         true},
        {"stamped ahead of this clock", kKitchenNow.addSecs(5), kKitchenNow, std::nullopt, 0,
         "0:00", false, false},
    };
    for (const Case &c : cases) {
        const KitchenTicketModel ticket(
            {.createdAt = c.createdAt, .firedAt = c.firedAt, .elapsedSeconds = c.elapsed});
        EXPECT_EQ(ticket.ageSeconds(kKitchenNow), c.age) << c.name;
        EXPECT_EQ(ticket.timeDisplay(kKitchenNow), c.shown) << c.name;
        EXPECT_EQ(ticket.isWarning(kKitchenNow), c.warning) << c.name;
        EXPECT_EQ(ticket.isCritical(kKitchenNow), c.critical) << c.name;
    }

    // A ticket with no time of its own was made as it was read.
    const Json normalized = KitchenTicketModel::_normalizeTicketJson(
        kitchenTicket({{"created_at", nullptr}}), kKitchenNow);
    const KitchenTicketModel fresh = KitchenTicketModel::fromJson(normalized);
    EXPECT_EQ(fresh.createdAt(), kKitchenNow);
    EXPECT_EQ(fresh.ageSeconds(kKitchenNow), 0);
    EXPECT_LE(KitchenTicketModel::fromJson(kitchenTicket({{"created_at", nullptr}})).ageSeconds(),
              1);
}

TEST(KitchenModelTest, WritersEmitTheCanonicalKeysAndReadBackEqual)
{
    const Json stationRaw = kitchenStation({{"restaurant_id", "21"},
                                            {"type", "pastry"},
                                            {"printer_id", "p1"},
                                            {"output_mode", "printer_only"},
                                            {"auto_advance_seconds", 30},
                                            {"critical_threshold_seconds", "600"},
                                            {"created_at", "2026-12-15T08:00:00.250Z"}});
    const KitchenStationModel station = KitchenStationModel::fromJson(stationRaw);
    const Json stationJson = station.toJson();
    EXPECT_EQ(stationJson.size(), 21u);
    EXPECT_EQ(stationJson.begin().key(), "id");
    EXPECT_EQ(fieldOf(stationJson, "created_at"), "2026-12-15T08:00:00.250Z");
    EXPECT_EQ(fieldOf(stationJson, "display_device_id"), nullptr);
    EXPECT_EQ(KitchenStationModel::fromJson(stationJson), station);

    const Json ticketRaw = kitchenTicket(
        {{"kitchen_station_id", "ks-2"},
         {"status", "bumped"},
         {"course", "main"},
         {"is_fired", true},
         {"fired_at", "2026-12-15T19:05:00"},
         {"bumped_by", {{"id", "s1"}, {"name", "Bo"}}},
         {"elapsed_seconds", 42},
         {"items",
          {{{"id", "oi-1"},
            {"name", "Burger"},
            {"started_at", "2026-12-15T19:06:00Z"},
            {"modifiers", {{{"name", "Bacon"}, {"is_add", true}, {"quantity", 2}}}}}}}});
    const KitchenTicketModel ticket = KitchenTicketModel::fromJson(ticketRaw);
    const Json ticketJson = ticket.toJson();
    EXPECT_EQ(ticketJson.size(), 32u);
    EXPECT_EQ(fieldOf(ticketJson, "status"), "served");
    EXPECT_EQ(fieldOf(ticketJson, "is_v_i_p"), false);
    EXPECT_EQ(fieldOf(ticketJson, "fired_at"), "2026-12-15T19:05:00.000");
    EXPECT_EQ(fieldOf(ticketJson, "items")[0].size(), 15u);
    EXPECT_EQ(fieldOf(fieldOf(ticketJson, "items")[0], "modifiers")[0].size(), 7u);
    EXPECT_EQ(KitchenTicketModel::fromJson(ticketJson), ticket);
    EXPECT_EQ(qHash(KitchenTicketModel::fromJson(ticketJson)), qHash(ticket));
    EXPECT_TRUE(ticket.toString().startsWith(
        "KitchenTicketModel(id: t1, orderId: o1, orderNumber: t1, stationId: ks-1"))
        << ticket.toString().toStdString();
    EXPECT_TRUE(ticket.toString().contains("status: KitchenTicketStatus.served"));

    const KdsSummaryModel summary(
        {.pendingTickets = 3,
         .longestWaitSeconds = 610,
         .lastUpdated = QDateTime(QDate(2026, 12, 15), QTime(19, 0), Qt::UTC)});
    EXPECT_EQ(json::dump(summary.toJson()),
              R"({"pending_tickets":3,"in_progress_tickets":0,"ready_tickets":0,)"
              R"("completed_today":0,"average_ticket_time_seconds":0,"longest_wait_seconds":610,)"
              R"("last_updated":"2026-12-15T19:00:00.000Z"})");
}

TEST(KitchenModelTest, CopyWithTellsNotGivenFromCleared)
{
    const KitchenTicketModel ticket = KitchenTicketModel::fromJson(kitchenTicket(
        {{"started_at", "2026-12-15T19:10:00"}, {"recalled_at", "2026-12-15T19:12:00"}}));
    const KitchenTicketModel started = ticket.copyWith({.status = KitchenTicketStatus::inProgress});
    EXPECT_EQ(started.startedAt(), ticket.startedAt());
    EXPECT_EQ(started.status(), KitchenTicketStatus::inProgress);
    EXPECT_NE(started, ticket);
    const KitchenTicketModel requeued =
        ticket.copyWith({.startedAt = std::nullopt, .recalledAt = std::nullopt});
    EXPECT_FALSE(requeued.startedAt());
    EXPECT_FALSE(requeued.recalledAt());
    EXPECT_EQ(
        requeued.copyWith({.startedAt = ticket.startedAt(), .recalledAt = ticket.recalledAt()}),
        ticket);
}

TEST(KitchenModelTest, AllDayCountsKeepTheirObjectsAndRefuseTextCounts)
{
    const AllDayCount counts = AllDayCount::fromJson(
        Json{{"items",
              {{{"name", "Burger"}, {"total_quantity", 4.8}, {"menu_item_id", 9}},
               "x",
               {{"name", 5}},
               {{"total_quantity", nullptr}}}},
             {"total_items", 9}});
    ASSERT_EQ(counts.items.size(), 3);
    EXPECT_EQ(counts.items[0].name, "Burger");
    EXPECT_EQ(counts.items[0].totalQuantity, 4);
    EXPECT_EQ(counts.items[1].name, "5");
    EXPECT_EQ(counts.items[2].name, "");
    EXPECT_EQ(counts.items[2].totalQuantity, 0);
    EXPECT_TRUE(AllDayCount::fromJson(Json{{"items", "none"}}).items.isEmpty());
    EXPECT_THROW(AllDayCount::fromJson(Json{{"items", {{{"total_quantity", "3"}}}}}),
                 RecordFormatException);
    EXPECT_THROW(AllDayCount::fromJson(Json{{"total_orders", "3"}}), RecordFormatException);
}

} // namespace kelvra
