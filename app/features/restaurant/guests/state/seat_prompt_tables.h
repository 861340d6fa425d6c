#pragma once
// The tables the seat prompt offers: those of the floor state's selected plan, grouped by the
// plan's section names ("Other" for a table whose section the plan does not name), the groups
// in plain text order, the tables of a group in the floor state's order.

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/floor/state/floor_plan_provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct SeatPromptGroup {
    QString name;
    QList<TableModel> tables;
};

QList<SeatPromptGroup> seatPromptGroups(const FloorPlanState &floor);

// "Seats 4", with " · too small" when the table seats fewer than the party.
QString seatPromptSeatsText(const TableModel &table, std::int64_t partySize);

} // namespace kelvra
