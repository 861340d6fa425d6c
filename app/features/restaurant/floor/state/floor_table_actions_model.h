#pragma once
// What the floor's table actions show and decide, without their widgets: the one label, icon
// and colour of each table status, the capacity and reservation texts, the detail rows, the
// actions a table's state allows (as data, so the panel and the sheet draw the same list), the
// status dialog's refusals and choices, the server and transfer candidates, the party size
// typed in the seat dialog, the combine selection and the texts of the combine and split
// confirmations.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/staff_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>

namespace kelvra {

inline constexpr int kFloorDetailsPanelWidth = 340;
inline constexpr int kFloorDialogWidth = 380;

// The picture of a status; the widgets draw each one.
enum class FloorStatusIcon {
    checkCircle,
    knifeAndFork,
    longReceipt,
    requestQuote,
    calendarEvent,
    cleaningSpray,
    washing,
    blocked,
};

struct FloorStatusLook {
    QString label;
    FloorStatusIcon icon = FloorStatusIcon::checkCircle;
    // 0xAARRGGBB.
    std::uint32_t argb = 0;

    bool operator==(const FloorStatusLook &) const = default;
};

FloorStatusLook floorStatusLook(TableStatus status);

// "6 seats", "2–4 seats"; a combined table counts its group's capacity when it has one.
QString floorCapacityText(const TableModel &table);

// The linked order's status texts that mean it is over, and of those the ones paid for.
bool isFinishedOrderStatus(const std::optional<QString> &status);
bool isSettledOrderStatus(const std::optional<QString> &status);
// An order id with a finished status: the closed-order case of the actions.
bool hasFinishedLinkedOrder(const TableModel &table);

// The details' reservation row: "Reservation" on a reserved table, else "Next reservation";
// the guest (or "Guest"), "<n> guests", and the local date and time, joined by " · ".
QString floorReservationRowLabel(const TableModel &table);
QString floorReservationRowText(const TableModel &table);

enum class FloorDetailIcon { capacity, reservation, guests, server, seated, total, combined };

struct FloorDetailRow {
    FloorDetailIcon icon = FloorDetailIcon::capacity;
    QString label;
    QString value;
    bool emphasised = false;
    bool stacked = false;

    bool operator==(const FloorDetailRow &) const = default;
};

// The rows under the header, in order. `currency` is the selected restaurant's (none: "MVR").
QList<FloorDetailRow> floorDetailRows(const TableModel &table, const QDateTime &now,
                                      const std::optional<QString> &currency);

enum class FloorTableActionKind {
    viewClosedOrder,
    releaseSettledTable,
    seatGuests,
    reserve,
    markDirty,
    blockTable,
    combineWith,
    seatCombinedGroup,
    splitCombined,
    startOrder,
    viewEditOrder,
    presentCheck,
    transferOrder,
    reserveAnotherTime,
    seatReservation,
    cancelReservation,
    markCleanAndAvailable,
    unblockTable,
};

// One line of the "Actions" block: a control, or a note (no kind) of plain text.
struct FloorTableAction {
    std::optional<FloorTableActionKind> kind;
    QString text;
    bool primary = false;
    bool destructive = false;

    bool isNote() const { return !kind.has_value(); }
    bool operator==(const FloorTableAction &) const = default;
};

// The screens the actions lead to that this build has; an entry whose screen is missing is left
// out, never offered as a control that does nothing.
struct FloorActionReach {
    bool orderEntry = false;
    bool reservationBooking = false;
    // The floor plan editor, where a table is made reservable.
    bool floorSetup = false;
};

// The first matching case decides: a finished linked order, then the table's status.
QList<FloorTableAction> floorTableActions(const TableModel &table, const FloorActionReach &reach);

// The message after an action that runs without a dialog of its own; empty for the others.
QString floorActionSuccessText(FloorTableActionKind kind, const TableModel &table);

// Change status by hand: a refusal message, or the statuses offered (possibly none).
struct FloorStatusChoices {
    std::optional<QString> refusal;
    QList<TableStatus> choices;

    bool operator==(const FloorStatusChoices &) const = default;
};

FloorStatusChoices floorStatusChoices(const TableModel &table);
QString floorStatusDialogTitle(const TableModel &table);
// "T4 is now Dirty".
QString floorStatusChangedText(const TableModel &table, TableStatus status);

// Active members whose role may hold a table (server, bartender, host, manager, owner), in the
// list's order.
QList<RestaurantStaffModel> floorServerCandidates(const QList<RestaurantStaffModel> &staff);
// "<full name> · <role label>".
QString floorStaffEntryText(const RestaurantStaffModel &member);

// The seat dialog's starting party size: the table's guest count, else 2.
std::int64_t floorSeatStartPartySize(const TableModel &table);
// The whole number typed, blanks around it ignored; 1 for anything else.
std::int64_t floorPartySize(const QString &typed);

// Active, available tables other than `source` that are single or the primary of their group,
// in the floor's order.
QList<TableModel> floorTransferCandidates(const QList<TableModel> &floorTables,
                                          const TableModel &source);
// "<name>  ·  <capacity text>".
QString floorTransferEntryText(const TableModel &table);

// The tables gathered for a group, in the order they were chosen. Combine mode is on exactly
// while the selection is not empty.
class FloorCombineSelection {
public:
    bool isActive() const { return m_active; }
    const QStringList &ids() const { return m_ids; }
    bool contains(const QString &tableId) const { return m_ids.contains(tableId); }
    // At least two tables: the bar's "Combine" is offered.
    bool canCombine() const { return m_ids.size() >= 2; }

    // On, with only this table.
    void startFrom(const QString &tableId);
    // On; the table out when it was in, else appended; off when nothing is left.
    void toggle(const QString &tableId);
    void exit();

private:
    bool m_active = false;
    QStringList m_ids;
};

QString floorCombineHintText(const TableModel &table);
// "Combining · 3 selected".
QString floorCombineBarText(qsizetype selected);
// The names of the floor's tables among `ids`, in the floor's table order.
QString floorCombineConfirmText(const QList<TableModel> &floorTables, const QStringList &ids);
QString floorSplitConfirmText(const TableModel &table);

} // namespace kelvra
