#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"

#include "foundation/utils/format/formatting.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<FloorStatusChipEntry> &floorStatusChipEntries()
{
    static const QList<FloorStatusChipEntry> entries{
        {std::nullopt, u"All statuses"_s},         {TableStatus::available, u"Available"_s},
        {TableStatus::occupied, u"Seated"_s},      {TableStatus::ordered, u"Ordered"_s},
        {TableStatus::checkPresented, u"Check"_s}, {TableStatus::reserved, u"Reserved"_s},
        {TableStatus::dirty, u"Dirty"_s},
    };
    return entries;
}

QString floorStatusChipLabel(TableStatus status)
{
    for (const FloorStatusChipEntry &entry : floorStatusChipEntries()) {
        if (entry.status == status)
            return entry.label;
    }
    // No filter entry: a chip can never name it, but the pill label reads right.
    return floorStatusPillLabel(status);
}

bool floorNeedsFirstLoad(const FloorPlanState &state)
{
    return !state.isLoading && !state.error && !state.lastUpdated && state.floorPlans.isEmpty();
}

QColor floorStatusColor(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return QColor::fromRgba(kFloorAvailableRgb);
    case TableStatus::occupied:
        return QColor::fromRgba(kFloorSeatedRgb);
    case TableStatus::ordered:
        return QColor::fromRgba(kFloorOrderedRgb);
    case TableStatus::checkPresented:
        return QColor::fromRgba(kFloorCheckRgb);
    case TableStatus::reserved:
        return QColor::fromRgba(kFloorReservedRgb);
    case TableStatus::dirty:
        return QColor::fromRgba(kFloorDirtyRgb);
    case TableStatus::cleaning:
        return QColor::fromRgba(kFloorCleaningRgb);
    case TableStatus::blocked:
        break;
    }
    return QColor::fromRgba(kFloorBlockedRgb);
}

QString floorStatusPillLabel(TableStatus status)
{
    switch (status) {
    case TableStatus::available:
        return u"Available"_s;
    case TableStatus::occupied:
        return u"Seated"_s;
    case TableStatus::ordered:
        return u"Ordered"_s;
    case TableStatus::checkPresented:
        return u"Check presented"_s;
    case TableStatus::reserved:
        return u"Reserved"_s;
    case TableStatus::dirty:
        return u"Dirty"_s;
    case TableStatus::cleaning:
        return u"Cleaning"_s;
    case TableStatus::blocked:
        break;
    }
    return u"Blocked"_s;
}

bool floorStatusInService(TableStatus status)
{
    return status == TableStatus::occupied || status == TableStatus::ordered ||
           status == TableStatus::checkPresented;
}

std::optional<TableModel> floorServingPartner(const TableModel &table,
                                              const QList<TableModel> &tables)
{
    if (!table.isCombined() || floorStatusInService(table.status()))
        return std::nullopt;
    const std::optional<QString> &combination = table.combinationId();
    for (const TableModel &other : tables) {
        if (other.id() == table.id() || !floorStatusInService(other.status()))
            continue;
        const bool joined =
            (combination && !combination->isEmpty() && other.combinationId() == combination) ||
            table.combinedTableIds().contains(other.id()) ||
            other.combinedTableIds().contains(table.id());
        if (joined)
            return other;
    }
    return std::nullopt;
}

TableStatus floorShownStatus(const TableModel &table, const QList<TableModel> &tables)
{
    const std::optional<TableModel> partner = floorServingPartner(table, tables);
    return partner ? partner->status() : table.status();
}

QColor floorTableColor(const TableModel &table, const QList<TableModel> &tables)
{
    return table.isFoodReady() ? QColor::fromRgba(kFloorFoodReadyRgb)
                               : floorStatusColor(floorShownStatus(table, tables));
}

QString floorTablePillLabel(const TableModel &table, const QList<TableModel> &tables)
{
    return table.isFoodReady() ? u"FOOD READY"_s
                               : floorStatusPillLabel(floorShownStatus(table, tables));
}

FloorCounts floorCounts(const QList<TableModel> &tables)
{
    FloorCounts counts;
    for (const TableModel &table : tables) {
        switch (floorShownStatus(table, tables)) {
        case TableStatus::available:
            ++counts.available;
            break;
        case TableStatus::occupied:
        case TableStatus::ordered:
        case TableStatus::checkPresented:
            ++counts.inService;
            break;
        case TableStatus::reserved:
            ++counts.reserved;
            break;
        case TableStatus::dirty:
            ++counts.dirty;
            break;
        case TableStatus::cleaning:
        case TableStatus::blocked:
            break;
        }
        if (table.isFoodReady())
            ++counts.foodReady;
    }
    return counts;
}

QString floorCompactHeaderText(const FloorCounts &counts)
{
    QString text = QString::number(counts.available) + u" available · "_s +
                   QString::number(counts.inService) + u" in service"_s;
    if (counts.foodReady > 0)
        text += u" · "_s + QString::number(counts.foodReady) + u" food ready"_s;
    return text;
}

bool floorTableMatchesSearch(const TableModel &table, const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString haystack =
        (table.name() + u' ' + table.serverName().value_or(QString())).toLower();
    return haystack.contains(query.toLower());
}

bool floorTablePassesFilters(const TableModel &table, const FloorFilters &filters,
                             const QList<TableModel> &tables)
{
    if (filters.sectionId && table.sectionId() != *filters.sectionId)
        return false;
    if (filters.status && floorShownStatus(table, tables) != *filters.status)
        return false;
    return floorTableMatchesSearch(table, filters.search);
}

QList<TableModel> floorVisibleTables(const QList<TableModel> &tables, const FloorFilters &filters)
{
    QList<TableModel> visible;
    for (const TableModel &table : tables) {
        if (floorTablePassesFilters(table, filters, tables))
            visible.append(table);
    }
    return visible;
}

int floorActiveFilterCount(const FloorFilters &filters)
{
    return (filters.sectionId ? 1 : 0) + (filters.status ? 1 : 0) +
           (filters.search.isEmpty() ? 0 : 1);
}

int floorStatusCount(const QList<TableModel> &tables, std::optional<TableStatus> status)
{
    if (!status)
        return int(tables.size());
    return int(std::count_if(tables.begin(), tables.end(), [&](const TableModel &table) {
        return floorShownStatus(table, tables) == *status;
    }));
}

QString floorStatusChipCountLabel(const FloorStatusChipEntry &entry,
                                  const QList<TableModel> &tables)
{
    return entry.label + u" ("_s + QString::number(floorStatusCount(tables, entry.status)) + u')';
}

std::optional<QColor> parseFloorColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    digits.remove(u'#');
    if (digits.size() == 6)
        digits.prepend(u"FF"_s);
    if (digits.size() != 8)
        return std::nullopt;
    bool ok = false;
    const uint argb = digits.toUInt(&ok, 16);
    // toUInt takes a sign or spaces; only hex digits may stand here.
    const bool allHex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    if (!ok || !allHex)
        return std::nullopt;
    return QColor::fromRgba(argb);
}

bool floorPlanHasSection(const FloorPlanModel &plan, const QString &sectionId)
{
    return floorSectionOf(plan, sectionId).has_value();
}

std::optional<FloorSectionModel> floorSectionOf(const FloorPlanModel &plan,
                                                const QString &sectionId)
{
    if (sectionId.isEmpty())
        return std::nullopt;
    for (const FloorSectionModel &section : plan.sections()) {
        if (section.id() == sectionId)
            return section;
    }
    return std::nullopt;
}

QString floorPlanEntryNote(const FloorPlanModel &plan)
{
    return plan.isDefault() ? u"· default"_s : QString();
}

QList<FloorGridGroup> floorGridGroups(const FloorPlanModel &plan,
                                      const QList<TableModel> &visibleTables)
{
    QList<FloorGridGroup> groups;
    for (const FloorSectionModel &section : plan.sections()) {
        FloorGridGroup group{section.id(), section, {}};
        for (const TableModel &table : visibleTables) {
            if (table.sectionId() == section.id())
                group.tables.append(table);
        }
        if (!group.tables.isEmpty())
            groups.append(std::move(group));
    }
    FloorGridGroup unassigned{QString::fromLatin1(kFloorNoSectionKey), std::nullopt, {}};
    for (const TableModel &table : visibleTables) {
        if (table.sectionId().isEmpty())
            unassigned.tables.append(table);
    }
    if (!unassigned.tables.isEmpty())
        groups.append(std::move(unassigned));
    return groups;
}

int floorGridColumns(double width, double textScale)
{
    if (textScale > 1.4)
        return std::max(1, int(std::floor((width - 32) / (180 * textScale))));
    if (width < 500)
        return 2;
    if (width < 780)
        return 3;
    if (width < 1080)
        return 4;
    if (width < 1440)
        return 5;
    return 6;
}

double floorCardHeight(double textScale)
{
    return 148 * std::clamp(textScale, 1.0, 2.5);
}

std::optional<QString> floorSectionServerName(const FloorSectionModel &section,
                                              const QList<TableModel> &tables)
{
    for (const TableModel &table : tables) {
        if (table.sectionId() == section.id() && table.serverName() &&
            !table.serverName()->isEmpty())
            return table.serverName();
    }
    return std::nullopt;
}

FloorDwellTone floorDwellTone(std::optional<std::chrono::milliseconds> seated)
{
    if (!seated)
        return FloorDwellTone::none;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(*seated).count();
    if (minutes > 90)
        return FloorDwellTone::overdue;
    if (minutes > 60)
        return FloorDwellTone::long_;
    return FloorDwellTone::normal;
}

QColor floorDwellColor(FloorDwellTone tone)
{
    switch (tone) {
    case FloorDwellTone::overdue:
        return QColor::fromRgba(kFloorDwellOverdueRgb);
    case FloorDwellTone::long_:
        return QColor::fromRgba(kFloorDwellLongRgb);
    case FloorDwellTone::none:
    case FloorDwellTone::normal:
        break;
    }
    return QColor();
}

QString floorSeatsText(const TableModel &table)
{
    if (table.status() == TableStatus::available)
        return QString::number(table.seats());
    return QString::number(table.guestCount().value_or(0)) + u'/' + QString::number(table.seats());
}

QString floorCurrencyCode(const std::optional<QString> &currency)
{
    return currency && !currency->isEmpty() ? *currency : QString::fromLatin1(kDefaultCurrency);
}

std::optional<QString> floorCardTotalText(const TableModel &table, const QString &currencyCode)
{
    if (!table.currentTotalCents() || *table.currentTotalCents() <= 0)
        return std::nullopt;
    return formatMoneyWholeCents(*table.currentTotalCents(), currencyCode);
}

FloorTableCardContent floorTableCardContent(const TableModel &table,
                                            const std::optional<FloorSectionModel> &section,
                                            const std::optional<QString> &selectedTableId,
                                            bool combineMode, const QStringList &combineSelection,
                                            const QString &currencyCode, const QDateTime &now,
                                            const QList<TableModel> &floorTables)
{
    FloorTableCardContent content;
    content.name = table.displayName();
    content.foodReady = table.isFoodReady();
    content.pillText = floorTablePillLabel(table, floorTables);
    content.color = floorTableColor(table, floorTables);
    if (section)
        content.dotColor = parseFloorColor(section->color()).value_or(QColor());
    content.selected = selectedTableId == table.id() || combineSelection.contains(table.id());
    content.checkMark = combineMode && content.selected;
    content.shape = table.shape();
    content.seatsText = floorSeatsText(table);
    content.seatedText = table.seatedDurationFormatted(now);
    content.dwell = floorDwellTone(table.seatedDuration(now));
    if (table.serverName() && !table.serverName()->isEmpty())
        content.serverName = table.serverName();
    content.totalText = floorCardTotalText(table, currencyCode);
    return content;
}

int floorCardRadius(TableShape shape)
{
    switch (shape) {
    case TableShape::round:
    case TableShape::oval:
        return 20;
    case TableShape::rectangle:
        return 6;
    case TableShape::square:
        break;
    }
    return 10;
}

QString floorNoTablesTitle(const QString &planName)
{
    return u"No tables in "_s + planName;
}

QString floorMoveFailedText(const QString &tableName, const QString &errorText)
{
    return u"Couldn’t save "_s + tableName + u": "_s + errorText;
}

QString floorResizeFailedText(const QString &tableName, const QString &errorText)
{
    return u"Couldn’t resize "_s + tableName + u": "_s + errorText;
}

} // namespace kelvra
