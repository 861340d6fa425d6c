#include "features/restaurant/guests/state/seat_prompt_tables.h"

#include "data/repositories/restaurant/floor_plan_repository.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/background_task.h"
#include "session/entries/floor_plan_repository_provider.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Free first, then reserved, then the tables that cannot take a party now.
int seatPromptRank(const SeatPromptTile &tile)
{
    if (!tile.offered)
        return 2;
    return tile.shownStatus == TableStatus::reserved ? 1 : 0;
}

} // namespace

SeatPromptTile seatPromptTile(const TableModel &table, const QList<TableModel> &tables)
{
    SeatPromptTile tile{table, true, table.status(), QString()};
    // The floor's own reading of a joined table: taken with the group in service.
    if (const std::optional<TableModel> partner = floorServingPartner(table, tables)) {
        tile.offered = false;
        tile.shownStatus = partner->status();
        tile.mark = u"Combined with "_s + partner->name() + u" · "_s +
                    floorStatusPillLabel(partner->status());
        return tile;
    }
    switch (table.status()) {
    case TableStatus::available:
        break;
    case TableStatus::reserved:
        tile.mark = floorStatusPillLabel(table.status());
        break;
    default:
        tile.offered = false;
        tile.mark = floorStatusPillLabel(table.status());
        break;
    }
    return tile;
}

QList<SeatPromptGroup> seatPromptGroups(const FloorPlanState &floor)
{
    QHash<QString, QString> sectionNames;
    if (const std::optional<FloorPlanModel> plan = floor.selectedFloorPlan()) {
        for (const FloorSectionModel &section : plan->sections())
            sectionNames.insert(section.id(), section.name());
    }
    // QMap orders its keys by character code, capitals before lower case.
    QMap<QString, QList<SeatPromptTile>> grouped;
    for (const TableModel &table : floor.tables)
        grouped[sectionNames.value(table.sectionId(), u"Other"_s)].append(
            seatPromptTile(table, floor.tables));
    QList<SeatPromptGroup> out;
    for (auto it = grouped.begin(); it != grouped.end(); ++it) {
        QList<SeatPromptTile> tiles = it.value();
        std::stable_sort(tiles.begin(), tiles.end(),
                         [](const SeatPromptTile &a, const SeatPromptTile &b) {
                             return seatPromptRank(a) < seatPromptRank(b);
                         });
        SeatPromptGroup group{it.key(), {}, tiles};
        for (const SeatPromptTile &tile : tiles)
            group.tables.append(tile.table);
        out.append(std::move(group));
    }
    return out;
}

QString seatPromptSeatsText(const TableModel &table, std::int64_t partySize)
{
    QString text = u"Seats "_s + QString::number(table.seats());
    if (table.seats() < partySize)
        text += u" · too small"_s;
    return text;
}

QString seatPromptTableName(const FloorPlanState &floor, const QString &answer)
{
    for (const TableModel &table : floor.tables) {
        if (table.id() == answer)
            return table.name();
    }
    return answer;
}

QString seatPromptSeatedText(const QString &guestName, const FloorPlanState &floor,
                             const QString &answer)
{
    return u"Seated "_s + guestName + u" at "_s + seatPromptTableName(floor, answer);
}

void reloadFloorAfterSeating(ProviderContainer &container)
{
    // A floor nobody has read yet reads the server when it is first shown.
    if (!container.exists(floorPlanProvider))
        return;
    const std::shared_ptr<FloorPlanNotifier> floor = container.notifier(floorPlanProvider);
    const std::optional<QString> shown = floor->state().selectedFloorPlanId;
    if (floor->isDisposed() || !shown)
        return;
    // The floor's repository, whose memory would answer with the tables as they stood.
    container.read(floorPlanRepositoryProvider)->forgetTables();
    startDetached(
        [](std::shared_ptr<FloorPlanNotifier> holder, QString floorPlanId) -> QCoro::Task<> {
            try {
                auto loading = holder->loadTables(std::move(floorPlanId));
                co_await std::move(loading);
            } catch (...) {
                // The floor shows its own error; the seat stands either way.
            }
        }(floor, *shown),
        u"[Guests] floor after a seat"_s);
}

} // namespace kelvra
