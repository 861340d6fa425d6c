#include "features/restaurant/guests/state/seat_prompt_tables.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

using namespace Qt::StringLiterals;

namespace kelvra {

QList<SeatPromptGroup> seatPromptGroups(const FloorPlanState &floor)
{
    QHash<QString, QString> sectionNames;
    if (const std::optional<FloorPlanModel> plan = floor.selectedFloorPlan()) {
        for (const FloorSectionModel &section : plan->sections())
            sectionNames.insert(section.id(), section.name());
    }
    // QMap orders its keys by character code, capitals before lower case.
    QMap<QString, QList<TableModel>> grouped;
    for (const TableModel &table : floor.tables)
        grouped[sectionNames.value(table.sectionId(), u"Other"_s)].append(table);
    QList<SeatPromptGroup> out;
    for (auto it = grouped.cbegin(); it != grouped.cend(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

QString seatPromptSeatsText(const TableModel &table, std::int64_t partySize)
{
    QString text = u"Seats "_s + QString::number(table.seats());
    if (table.seats() < partySize)
        text += u" · too small"_s;
    return text;
}

} // namespace kelvra
