#pragma once
// The tables the seat prompt offers: those of the floor state's selected plan, grouped by the
// plan's section names ("Other" for a table whose section the plan does not name), the groups
// in plain text order. In a group the free tables come first, then the reserved ones (a booking
// may sit at its own), then those that cannot take a party now, each in the floor state's order;
// every tile wears the floor's colour of its state.

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

class ProviderContainer;

struct SeatPromptTile {
    TableModel table;
    // Available or reserved, and not joined to a table in service.
    bool offered = true;
    // The state its colour and mark tell: its own, or that of the table in service it is
    // joined to.
    TableStatus shownStatus = TableStatus::available;
    // Empty for a free table; else "Reserved", "Seated", "Dirty", ..., or for a table joined
    // to one in service "Combined with T7 · Seated".
    QString mark;
};

struct SeatPromptGroup {
    QString name;
    // The group's tables in the order shown.
    QList<TableModel> tables;
    QList<SeatPromptTile> tiles;
};

QList<SeatPromptGroup> seatPromptGroups(const FloorPlanState &floor);
// How `table` is offered among `tables` (the floor it stands on).
SeatPromptTile seatPromptTile(const TableModel &table, const QList<TableModel> &tables);

// "Seats 4", with " · too small" when the table seats fewer than the party.
QString seatPromptSeatsText(const TableModel &table, std::int64_t partySize);
// The prompt's answer as a person reads it: the name of the floor's table with that id, else
// the typed text itself.
QString seatPromptTableName(const FloorPlanState &floor, const QString &answer);
// "Seated Mariyam Nuha at T7".
QString seatPromptSeatedText(const QString &guestName, const FloorPlanState &floor,
                             const QString &answer);

// After a party was seated from the host stand (a booking, a waiting party): the shown floor's
// tables read from the server again, past the floor repository's memory, so the floor never
// offers a seated table as free. Started without waiting; a failure stays the floor's own error.
void reloadFloorAfterSeating(ProviderContainer &container);

} // namespace kelvra
