// The floor's table actions as data, from plain records: the actions a table's state allows
// (first matching case, hidden entries while their screens are missing), the status dialog's
// refusals and choices, the capacity, reservation and detail rows, the server and transfer
// candidates, the typed party size, and the combine selection with its invariant.

#include "features/restaurant/floor/state/floor_table_actions_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TableModel::Fields floorActionsTable(TableStatus status = TableStatus::available)
{
    TableModel::Fields fields;
    fields.id = u"T1"_s;
    fields.name = u"T1"_s;
    fields.floorPlanId = u"F1"_s;
    fields.status = status;
    return fields;
}

TableModel floorActionsTableWith(TableStatus status,
                                 const std::function<void(TableModel::Fields &)> &change = {})
{
    TableModel::Fields fields = floorActionsTable(status);
    if (change)
        change(fields);
    return TableModel(fields);
}

// Each entry as "label" for a control, "label*" primary, "label!" destructive, "~text" a note.
QStringList floorActionTexts(const QList<FloorTableAction> &actions)
{
    QStringList out;
    for (const FloorTableAction &action : actions) {
        if (action.isNote())
            out << u'~' + action.text;
        else
            out << action.text + (action.primary ? u"*"_s : QString()) +
                       (action.destructive ? u"!"_s : QString());
    }
    return out;
}

constexpr FloorActionReach kFloorReachAll{true, true, true};
constexpr FloorActionReach kFloorReachNone{};

RestaurantStaffModel floorStaff(const char *id, const char *first, RestaurantStaffRole role,
                                StaffStatus status = StaffStatus::active)
{
    RestaurantStaffModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.firstName = QString::fromUtf8(first);
    fields.role = role;
    fields.status = status;
    return RestaurantStaffModel(fields);
}

} // namespace

TEST(FloorTableActionsModelTest, ActionsFollowTheFirstMatchingCase)
{
    struct Case {
        const char *name;
        TableModel table;
        FloorActionReach reach;
        QStringList expected;
    };
    const auto order = [](const char *status) {
        return [status](TableModel::Fields &f) {
            f.currentOrderId = u"O1"_s;
            f.currentOrderStatus = QString::fromUtf8(status);
        };
    };
    const QList<Case> cases{
        {"settled order on any status",
         floorActionsTableWith(TableStatus::ordered, order("paid")),
         kFloorReachAll,
         {u"~A closed order is still linked to this table."_s, u"View closed order"_s,
          u"Release settled table*"_s}},
        {"completed order",
         floorActionsTableWith(TableStatus::available, order("completed")),
         kFloorReachAll,
         {u"~A closed order is still linked to this table."_s, u"View closed order"_s,
          u"Release settled table*"_s}},
        {"closed order",
         floorActionsTableWith(TableStatus::blocked, order("closed")),
         kFloorReachNone,
         {u"~A closed order is still linked to this table."_s, u"Release settled table*"_s}},
        {"cancelled order is finished, not settled",
         floorActionsTableWith(TableStatus::occupied, order("cancelled")),
         kFloorReachAll,
         {u"~A closed order is still linked to this table."_s, u"View closed order"_s}},
        {"voided order",
         floorActionsTableWith(TableStatus::occupied, order("voided")),
         kFloorReachNone,
         {u"~A closed order is still linked to this table."_s}},
        {"finished status without an order id is no closed order",
         floorActionsTableWith(TableStatus::blocked,
                               [](TableModel::Fields &f) { f.currentOrderStatus = u"paid"_s; }),
         kFloorReachAll,
         {u"Unblock table*"_s}},
        {"available, everything built",
         floorActionsTableWith(TableStatus::available),
         kFloorReachAll,
         {u"Seat guests*"_s, u"Reserve"_s, u"Mark dirty"_s, u"Block table!"_s, u"Combine with…"_s}},
        {"available, nothing built",
         floorActionsTableWith(TableStatus::available),
         kFloorReachNone,
         {u"Seat guests*"_s, u"Mark dirty"_s, u"Block table!"_s, u"Combine with…"_s}},
        {"available, not reservable",
         floorActionsTableWith(TableStatus::available,
                               [](TableModel::Fields &f) { f.isReservable = false; }),
         kFloorReachAll,
         {u"Seat guests*"_s,
          u"~Reservations are disabled for this table. Enable Reservable in Floor Plan Setup."_s,
          u"Mark dirty"_s, u"Block table!"_s, u"Combine with…"_s}},
        {"available, not reservable, no editor",
         floorActionsTableWith(TableStatus::available,
                               [](TableModel::Fields &f) { f.isReservable = false; }),
         {true, true, false},
         {u"Seat guests*"_s, u"Mark dirty"_s, u"Block table!"_s, u"Combine with…"_s}},
        {"available primary of a group",
         floorActionsTableWith(TableStatus::available,
                               [](TableModel::Fields &f) {
                                   f.isCombined = true;
                                   f.isCombinationPrimary = true;
                               }),
         kFloorReachAll,
         {u"Seat guests at combined group*"_s, u"Split combined tables"_s}},
        {"available secondary of a group",
         floorActionsTableWith(TableStatus::available,
                               [](TableModel::Fields &f) { f.isCombined = true; }),
         kFloorReachAll,
         {u"~Seat this group from its primary table."_s}},
        {"occupied without order",
         floorActionsTableWith(TableStatus::occupied),
         kFloorReachAll,
         {u"Start order*"_s}},
        {"occupied without order, no order entry",
         floorActionsTableWith(TableStatus::occupied),
         kFloorReachNone,
         {}},
        {"occupied with order",
         floorActionsTableWith(TableStatus::occupied, order("open")),
         kFloorReachAll,
         {u"View / edit order*"_s, u"Transfer order"_s}},
        {"ordered with order",
         floorActionsTableWith(TableStatus::ordered, order("sent")),
         kFloorReachAll,
         {u"View / edit order*"_s, u"Present check"_s, u"Transfer order"_s}},
        {"ordered with order, no order entry",
         floorActionsTableWith(TableStatus::ordered, order("sent")),
         kFloorReachNone,
         {u"Present check"_s, u"Transfer order"_s}},
        {"ordered without order",
         floorActionsTableWith(TableStatus::ordered),
         kFloorReachAll,
         {u"Start order*"_s}},
        {"check presented",
         floorActionsTableWith(TableStatus::checkPresented, order("open")),
         kFloorReachAll,
         {u"View / edit order*"_s, u"Transfer order"_s}},
        {"reserved",
         floorActionsTableWith(TableStatus::reserved),
         kFloorReachAll,
         {u"Reserve another time"_s, u"Seat reservation*"_s, u"Cancel reservation!"_s}},
        {"reserved, no booking",
         floorActionsTableWith(TableStatus::reserved),
         kFloorReachNone,
         {u"Seat reservation*"_s, u"Cancel reservation!"_s}},
        {"reserved combined",
         floorActionsTableWith(TableStatus::reserved,
                               [](TableModel::Fields &f) { f.isCombined = true; }),
         kFloorReachAll,
         {u"Seat reservation*"_s, u"Cancel reservation!"_s}},
        {"dirty",
         floorActionsTableWith(TableStatus::dirty),
         kFloorReachAll,
         {u"Mark clean & available*"_s}},
        {"dirty primary of a group",
         floorActionsTableWith(TableStatus::dirty,
                               [](TableModel::Fields &f) {
                                   f.isCombined = true;
                                   f.isCombinationPrimary = true;
                               }),
         kFloorReachAll,
         {u"Mark clean & available*"_s, u"Split combined tables"_s}},
        {"cleaning",
         floorActionsTableWith(TableStatus::cleaning),
         kFloorReachAll,
         {u"Mark clean & available*"_s}},
        {"blocked",
         floorActionsTableWith(TableStatus::blocked),
         kFloorReachAll,
         {u"Unblock table*"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorActionTexts(floorTableActions(c.table, c.reach)), c.expected) << c.name;
}

TEST(FloorTableActionsModelTest, StatusDialogRefusesOrOffersByStatus)
{
    struct Case {
        const char *name;
        TableModel table;
        FloorStatusChoices expected;
    };
    const QString occupiedRefusal = u"Use the order workflow to change an occupied table"_s;
    const QList<Case> cases{
        {"reserved first, even combined",
         floorActionsTableWith(TableStatus::reserved,
                               [](TableModel::Fields &f) { f.isCombined = true; }),
         {u"Cancel or seat the linked reservation to release this table"_s, {}}},
        {"combined",
         floorActionsTableWith(TableStatus::occupied,
                               [](TableModel::Fields &f) { f.isCombined = true; }),
         {u"Split the combined group before changing table status"_s, {}}},
        {"open order on an available table",
         floorActionsTableWith(TableStatus::available,
                               [](TableModel::Fields &f) { f.currentOrderId = u"O1"_s; }),
         {occupiedRefusal, {}}},
        {"occupied", floorActionsTableWith(TableStatus::occupied), {occupiedRefusal, {}}},
        {"ordered", floorActionsTableWith(TableStatus::ordered), {occupiedRefusal, {}}},
        {"check presented",
         floorActionsTableWith(TableStatus::checkPresented),
         {occupiedRefusal, {}}},
        {"available",
         floorActionsTableWith(TableStatus::available),
         {std::nullopt, {TableStatus::dirty, TableStatus::reserved, TableStatus::blocked}}},
        {"dirty",
         floorActionsTableWith(TableStatus::dirty),
         {std::nullopt, {TableStatus::blocked}}},
        {"blocked",
         floorActionsTableWith(TableStatus::blocked),
         {std::nullopt, {TableStatus::available, TableStatus::dirty}}},
        {"cleaning offers nothing", floorActionsTableWith(TableStatus::cleaning), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floorStatusChoices(c.table), c.expected) << c.name;

    const TableModel t4 = floorActionsTableWith(TableStatus::available,
                                                [](TableModel::Fields &f) { f.name = u"T4"_s; });
    EXPECT_EQ(floorStatusDialogTitle(t4), u"Change status — T4"_s);
    EXPECT_EQ(floorStatusChangedText(t4, TableStatus::dirty), u"T4 is now Dirty"_s);
    EXPECT_EQ(floorStatusChangedText(t4, TableStatus::checkPresented),
              u"T4 is now Check presented"_s);
}

TEST(FloorTableActionsModelTest, EveryStatusHasItsOneLook)
{
    const QList<std::pair<TableStatus, FloorStatusLook>> looks{
        {TableStatus::available, {u"Available"_s, FloorStatusIcon::checkCircle, 0xFF43A047}},
        {TableStatus::occupied, {u"Seated"_s, FloorStatusIcon::knifeAndFork, 0xFF1E88E5}},
        {TableStatus::ordered, {u"Ordered"_s, FloorStatusIcon::longReceipt, 0xFF8E24AA}},
        {TableStatus::checkPresented,
         {u"Check presented"_s, FloorStatusIcon::requestQuote, 0xFFD81B60}},
        {TableStatus::reserved, {u"Reserved"_s, FloorStatusIcon::calendarEvent, 0xFFFFA000}},
        {TableStatus::dirty, {u"Dirty"_s, FloorStatusIcon::cleaningSpray, 0xFF795548}},
        {TableStatus::cleaning, {u"Cleaning"_s, FloorStatusIcon::washing, 0xFFC0CA33}},
        {TableStatus::blocked, {u"Blocked"_s, FloorStatusIcon::blocked, 0xFF9E9E9E}},
    };
    for (const auto &[status, look] : looks)
        EXPECT_EQ(floorStatusLook(status), look) << tableStatusName(status).toStdString();
}

TEST(FloorTableActionsModelTest, CapacityTextUsesTheGroupsCapacityAndTheLowerFigure)
{
    struct Case {
        std::int64_t minSeats;
        std::int64_t seats;
        bool combined;
        std::optional<std::int64_t> combinedCapacity;
        QString expected;
    };
    const QList<Case> cases{
        {0, 4, false, std::nullopt, u"4 seats"_s},
        {4, 4, false, std::nullopt, u"4 seats"_s},
        {2, 4, false, std::nullopt, u"2–4 seats"_s},
        {2, 4, true, 10, u"2–10 seats"_s},
        {2, 4, true, std::nullopt, u"2–4 seats"_s},
        // A capacity of a group the table no longer belongs to is not counted.
        {0, 4, false, 10, u"4 seats"_s},
        {10, 4, true, 10, u"10 seats"_s},
    };
    for (const Case &c : cases) {
        const TableModel table =
            floorActionsTableWith(TableStatus::available, [&](TableModel::Fields &f) {
                f.minSeats = c.minSeats;
                f.seats = c.seats;
                f.isCombined = c.combined;
                f.combinedCapacity = c.combinedCapacity;
            });
        EXPECT_EQ(floorCapacityText(table), c.expected) << c.expected.toStdString();
    }
    EXPECT_EQ(floorTransferEntryText(floorActionsTableWith(TableStatus::available,
                                                           [](TableModel::Fields &f) {
                                                               f.name = u"T7"_s;
                                                               f.minSeats = 2;
                                                           })),
              u"T7  ·  2–4 seats"_s);
}

TEST(FloorTableActionsModelTest, DetailRowsShowOnlyWhatTheTableHolds)
{
    const QDateTime now(QDate(2026, 12, 17), QTime(20, 0), Qt::LocalTime);
    const TableModel bare = floorActionsTableWith(TableStatus::available, [](auto &f) {
        f.currentTotalCents = 0;
        f.guestCount = 0;
        f.reservationId = u"R1"_s;
    });
    const QList<FloorDetailRow> bareRows = floorDetailRows(bare, now, std::nullopt);
    ASSERT_EQ(bareRows.size(), 2) << "no guests, total or server rows for zero or none";
    EXPECT_EQ(bareRows.at(0),
              (FloorDetailRow{FloorDetailIcon::capacity, u"Capacity"_s, u"4 seats"_s}));
    EXPECT_EQ(bareRows.at(1), (FloorDetailRow{FloorDetailIcon::reservation, u"Next reservation"_s,
                                              u"Guest"_s, false, true}))
        << "a reservation without name, size or time shows only Guest";

    const TableModel busy = floorActionsTableWith(TableStatus::reserved, [&](auto &f) {
        f.reservationId = u"R1"_s;
        f.reservationGuestName = u"<b>Ali</b>"_s;
        f.reservationPartySize = 6;
        f.nextReservationAt = QDateTime(QDate(2026, 12, 18), QTime(19, 30), Qt::LocalTime);
        f.guestCount = 3;
        f.serverName = u"Mira"_s;
        f.seatedAt = now.addSecs(-125 * 60);
        f.currentTotalCents = 152050;
        f.isCombined = true;
        f.combinedTableIds = {u"T2"_s, u"T3"_s};
    });
    const QList<FloorDetailRow> rows = floorDetailRows(busy, now, u"USD"_s);
    const QList<FloorDetailRow> expected{
        {FloorDetailIcon::capacity, u"Capacity"_s, u"4 seats"_s},
        {FloorDetailIcon::reservation, u"Reservation"_s,
         u"<b>Ali</b> · 6 guests · 18 Dec 2026 19:30"_s, false, true},
        {FloorDetailIcon::guests, u"Guests"_s, u"3"_s},
        {FloorDetailIcon::server, u"Server"_s, u"Mira"_s},
        {FloorDetailIcon::seated, u"Seated"_s, u"2h 5m"_s},
        {FloorDetailIcon::total, u"Current total"_s, u"USD 1520.50"_s, true},
        {FloorDetailIcon::combined, u"Combined"_s, u"3 tables joined"_s},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(floorDetailRows(busy, now, std::nullopt).at(5).value, u"MVR 1520.50"_s);
    EXPECT_EQ(floorDetailRows(busy, now, u""_s).at(5).value, u"MVR 1520.50"_s);
}

TEST(FloorTableActionsModelTest, ServerCandidatesAreActiveTableRolesInListOrder)
{
    const QList<RestaurantStaffModel> staff{
        floorStaff("S1", "Cook", RestaurantStaffRole::cook),
        floorStaff("S2", "Ann", RestaurantStaffRole::owner),
        floorStaff("S3", "Ben", RestaurantStaffRole::server, StaffStatus::onLeave),
        floorStaff("S4", "Cid", RestaurantStaffRole::bartender),
        floorStaff("S5", "Dee", RestaurantStaffRole::host),
        floorStaff("S6", "Eve", RestaurantStaffRole::busser),
        floorStaff("S7", "Fay", RestaurantStaffRole::manager),
        floorStaff("S8", "Gus", RestaurantStaffRole::server),
        floorStaff("S9", "Hal", RestaurantStaffRole::supervisor),
        floorStaff("S10", "Ivy", RestaurantStaffRole::manager, StaffStatus::terminated),
    };
    QStringList ids;
    for (const RestaurantStaffModel &member : floorServerCandidates(staff))
        ids << member.id();
    EXPECT_EQ(ids, (QStringList{u"S2"_s, u"S4"_s, u"S5"_s, u"S7"_s, u"S8"_s}));
    EXPECT_TRUE(floorServerCandidates({staff.at(0), staff.at(2), staff.at(5)}).isEmpty());

    const QList<std::pair<RestaurantStaffRole, QString>> labels{
        {RestaurantStaffRole::owner, u"Owner"_s},
        {RestaurantStaffRole::server, u"Server"_s},
        {RestaurantStaffRole::dishwasher, u"Dishwasher"_s},
        {RestaurantStaffRole::prep, u"Prep Cook"_s},
        {RestaurantStaffRole::runner, u"Runner"_s},
    };
    for (const auto &[role, text] : labels)
        EXPECT_EQ(floorStaffEntryText(floorStaff("S", "Ann", role)), u"Ann · "_s + text);
    EXPECT_EQ(floorStaffEntryText(floorStaff("S", "", RestaurantStaffRole::host)),
              u"Staff Member · Host"_s);
}

TEST(FloorTableActionsModelTest, PartySizeIsTheTrimmedWholeNumberElseOne)
{
    const QList<std::pair<QString, std::int64_t>> cases{
        {u" 6 "_s, 6}, {u"6"_s, 6},        {u""_s, 1},    {u"   "_s, 1}, {u"abc"_s, 1},
        {u"4.5"_s, 1}, {u"6 guests"_s, 1}, {u"12"_s, 12}, {u"0"_s, 0},
    };
    for (const auto &[typed, size] : cases)
        EXPECT_EQ(floorPartySize(typed), size) << typed.toStdString();

    EXPECT_EQ(floorSeatStartPartySize(
                  floorActionsTableWith(TableStatus::available, [](auto &f) { f.guestCount = 4; })),
              4);
    EXPECT_EQ(floorSeatStartPartySize(floorActionsTableWith(TableStatus::available)), 2);
}

TEST(FloorTableActionsModelTest, TransferCandidatesAreFreeSingleOrPrimaryTables)
{
    const auto table = [](const char *id, TableStatus status,
                          const std::function<void(TableModel::Fields &)> &change = {}) {
        return floorActionsTableWith(status, [&](TableModel::Fields &f) {
            f.id = QString::fromUtf8(id);
            f.name = QString::fromUtf8(id);
            if (change)
                change(f);
        });
    };
    const TableModel source = table("T1", TableStatus::ordered);
    const QList<TableModel> floor{
        source,
        table("T2", TableStatus::available),
        table("T3", TableStatus::available, [](auto &f) { f.isActive = false; }),
        table("T4", TableStatus::dirty),
        table("T5", TableStatus::available, [](auto &f) { f.isCombined = true; }),
        table("T6", TableStatus::available,
              [](auto &f) {
                  f.isCombined = true;
                  f.isCombinationPrimary = true;
              }),
        table("T7", TableStatus::reserved),
        table("T8", TableStatus::available),
    };
    QStringList ids;
    for (const TableModel &candidate : floorTransferCandidates(floor, source))
        ids << candidate.id();
    EXPECT_EQ(ids, (QStringList{u"T2"_s, u"T6"_s, u"T8"_s}));
}

TEST(FloorTableActionsModelTest, CombineSelectionKeepsChoiceOrderAndItsInvariant)
{
    FloorCombineSelection selection;
    EXPECT_FALSE(selection.isActive());

    selection.startFrom(u"A"_s);
    EXPECT_TRUE(selection.isActive());
    EXPECT_EQ(selection.ids(), QStringList{u"A"_s});
    EXPECT_FALSE(selection.canCombine());
    selection.toggle(u"C"_s);
    selection.toggle(u"B"_s);
    EXPECT_EQ(selection.ids(), (QStringList{u"A"_s, u"C"_s, u"B"_s}));
    EXPECT_TRUE(selection.canCombine());
    selection.toggle(u"C"_s);
    EXPECT_EQ(selection.ids(), (QStringList{u"A"_s, u"B"_s}));

    selection.startFrom(u"B"_s);
    EXPECT_EQ(selection.ids(), QStringList{u"B"_s}) << "a new start forgets the old choice";
    selection.toggle(u"B"_s);
    EXPECT_FALSE(selection.isActive()) << "removing the last table ends combine mode";
    EXPECT_TRUE(selection.ids().isEmpty());

    selection.toggle(u"D"_s);
    EXPECT_TRUE(selection.isActive()) << "a long press starts combine mode";
    EXPECT_EQ(selection.ids(), QStringList{u"D"_s});
    selection.exit();
    EXPECT_FALSE(selection.isActive());
    EXPECT_TRUE(selection.ids().isEmpty());
}

TEST(FloorTableActionsModelTest, CombineAndSplitTextsNameTablesInFloorOrder)
{
    const auto named = [](const char *id, const char *name) {
        return floorActionsTableWith(TableStatus::available, [&](TableModel::Fields &f) {
            f.id = QString::fromUtf8(id);
            f.name = QString::fromUtf8(name);
        });
    };
    const QList<TableModel> floor{named("a", "T2"), named("b", "T3"), named("c", "T10"),
                                  named("d", "T11")};
    EXPECT_EQ(floorCombineConfirmText(floor, {u"c"_s, u"a"_s, u"b"_s, u"gone"_s}),
              u"Combine T2, T3, T10 into one dining group? The primary table will hold the "
              "shared order."_s);
    EXPECT_EQ(floorCombineHintText(floor.at(2)),
              u"Tap the tables to combine with T10, then press Combine."_s);
    EXPECT_EQ(floorCombineBarText(3), u"Combining · 3 selected"_s);
    EXPECT_EQ(floorSplitConfirmText(floor.at(0)),
              u"Break T2 back into individual tables? This does not close the current order."_s);
}

TEST(FloorTableActionsModelTest, SuccessTextsNameTheTable)
{
    const TableModel t4 = floorActionsTableWith(TableStatus::available,
                                                [](TableModel::Fields &f) { f.name = u"T4"_s; });
    using Kind = FloorTableActionKind;
    const QList<std::pair<Kind, QString>> cases{
        {Kind::markDirty, u"T4 marked as dirty"_s},
        {Kind::blockTable, u"T4 blocked"_s},
        {Kind::markCleanAndAvailable, u"T4 ready"_s},
        {Kind::unblockTable, u"T4 available"_s},
        {Kind::presentCheck, u"Check presented"_s},
        {Kind::releaseSettledTable, u"Table released for cleaning"_s},
        {Kind::cancelReservation, u"Reservation cancelled"_s},
        {Kind::seatGuests, QString()},
    };
    for (const auto &[kind, text] : cases)
        EXPECT_EQ(floorActionSuccessText(kind, t4), text);
}
