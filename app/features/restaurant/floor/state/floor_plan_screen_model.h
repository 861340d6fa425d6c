#pragma once
// What the floor plan screen and its grid show, without their widgets: the status filter
// entries, the screen's status colours and pill labels, the floor figures and header text,
// the filters and which tables pass them, section colours, the grid's groups, columns and card
// height, a section's server, and the texts of a table card. Colours given by value are fixed;
// those the theme gives by role are left to the widgets (an empty colour below).

#include "data/models/restaurant/floor_plan_model.h"
// The wide form's threshold is the table actions' one (kFloorWideMinWidth).
#include "features/restaurant/floor/state/floor_table_actions_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <chrono>
#include <optional>

namespace kelvra {

struct FloorPlanState;

enum class FloorViewMode { grid, layout };

// Nothing read yet: no plan load has run, none is running and none failed, as with a holder made
// anew by the clear-all of a staff switch. Its empty plan list says nothing of the server's, so
// the screen loads it and shows the loading page, never "No floor plans yet".
bool floorNeedsFirstLoad(const FloorPlanState &state);

// One status filter choice; no status is "All statuses".
struct FloorStatusChipEntry {
    std::optional<TableStatus> status;
    QString label;

    bool operator==(const FloorStatusChipEntry &) const = default;
};

// The seven choices every status filter offers, in order; cleaning and blocked have none.
const QList<FloorStatusChipEntry> &floorStatusChipEntries();
// The entry's label for a status, as a compact filter chip names it ("Seated" for occupied).
QString floorStatusChipLabel(TableStatus status);

// One colour per service state, the same in the layout, the grid, the chips and the legend, each
// of its own hue so that a glance tells them apart on a light or a dark surface.
inline constexpr QRgb kFloorAvailableRgb = 0xFF43A047;
inline constexpr QRgb kFloorSeatedRgb = 0xFF1E88E5;
inline constexpr QRgb kFloorOrderedRgb = 0xFF8E24AA;
inline constexpr QRgb kFloorCheckRgb = 0xFFD81B60;
inline constexpr QRgb kFloorReservedRgb = 0xFFFFA000;
inline constexpr QRgb kFloorFoodReadyRgb = 0xFFE64A19;
inline constexpr QRgb kFloorDirtyRgb = 0xFF795548;
inline constexpr QRgb kFloorCleaningRgb = 0xFFC0CA33;
inline constexpr QRgb kFloorBlockedRgb = 0xFF9E9E9E;

QColor floorStatusColor(TableStatus status);
// "Available", "Seated", "Ordered", "Check presented", ...
QString floorStatusPillLabel(TableStatus status);

// Seated, ordered or with its check presented.
bool floorStatusInService(TableStatus status);
// The other table of `table`'s combination (the same combination id, or joined by id either
// way) that is in service while `table` is not; none otherwise.
std::optional<TableModel> floorServingPartner(const TableModel &table,
                                              const QList<TableModel> &tables);
// The state `table` stands in among `tables` (its floor): that of its serving partner, else its
// own. A server seats a joined group at its primary and leaves the others as they were, but
// T8 joined to a seated T7 is taken by that party, never free. Every list of tables shows it.
TableStatus floorShownStatus(const TableModel &table, const QList<TableModel> &tables);

// Food-ready orange for a table whose order is ready, else the colour of its shown status
// among `tables` (none given: its own).
QColor floorTableColor(const TableModel &table, const QList<TableModel> &tables = {});
// "FOOD READY" for a table whose order is ready, else its shown status's pill label.
QString floorTablePillLabel(const TableModel &table, const QList<TableModel> &tables = {});

// Over every table of the plan, whatever the filters, each by its shown status.
struct FloorCounts {
    int available = 0;
    // Seated, ordered or check presented.
    int inService = 0;
    int reserved = 0;
    int dirty = 0;
    int foodReady = 0;

    bool operator==(const FloorCounts &) const = default;
};
FloorCounts floorCounts(const QList<TableModel> &tables);
// "3 available · 5 in service", then " · 2 food ready" while any table is food ready.
QString floorCompactHeaderText(const FloorCounts &counts);

struct FloorFilters {
    std::optional<QString> sectionId;
    std::optional<TableStatus> status;
    // Trimmed on every change.
    QString search;

    bool operator==(const FloorFilters &) const = default;
};

// The table's name, a space and its server's name, lower-cased, holds the query lower-cased;
// an empty query matches every table.
bool floorTableMatchesSearch(const TableModel &table, const QString &query);
// The status filter by the table's shown status among `tables` (none given: its own).
bool floorTablePassesFilters(const TableModel &table, const FloorFilters &filters,
                             const QList<TableModel> &tables = {});
// In the order given.
QList<TableModel> floorVisibleTables(const QList<TableModel> &tables, const FloorFilters &filters);
// One each for a section filter, a status filter and a search: 0 to 3.
int floorActiveFilterCount(const FloorFilters &filters);
// Tables whose shown status is the status, or all of them for none.
int floorStatusCount(const QList<TableModel> &tables, std::optional<TableStatus> status);
// "Available (3)", counted over every table given.
QString floorStatusChipCountLabel(const FloorStatusChipEntry &entry,
                                  const QList<TableModel> &tables);

// A section colour: every "#" dropped, then 6 hex digits as RRGGBB (opaque) or 8 as AARRGGBB;
// anything else, or nothing, gives none and the caller's fallback.
std::optional<QColor> parseFloorColor(const std::optional<QString> &text);

// The plan still has a section with this id.
bool floorPlanHasSection(const FloorPlanModel &plan, const QString &sectionId);
// The section of the plan with this id; none for an empty id or one the plan lacks.
std::optional<FloorSectionModel> floorSectionOf(const FloorPlanModel &plan,
                                                const QString &sectionId);
// The plan selector's note after the default plan's name.
QString floorPlanEntryNote(const FloorPlanModel &plan);

inline constexpr const char *kFloorNoSectionKey = "_none";

// One group of the grid: a section of the plan (none for the tables without a section).
struct FloorGridGroup {
    QString key;
    std::optional<FloorSectionModel> section;
    QList<TableModel> tables;
};
// The plan's sections in plan order that have a visible table, then "_none" for the visible
// tables with an empty section id. A table whose section the plan lacks is in no group.
QList<FloorGridGroup> floorGridGroups(const FloorPlanModel &plan,
                                      const QList<TableModel> &visibleTables);

inline constexpr int kFloorGridMargin = 16;
inline constexpr int kFloorGridGap = 12;
inline constexpr int kFloorGridBottomCompact = 88;
inline constexpr int kFloorGridBottomWide = 24;
// The floor is wide from this width of its own on: the side panel instead of the bottom
// sheet, the full header and filter bar instead of the dock.
inline constexpr int kFloorWideMinWidth = 1000;
inline bool floorIsCompactWidth(int width)
{
    return width < kFloorWideMinWidth;
}
inline constexpr int kFloorSectionWideMinWidth = 600;

// By the grid's width: 2 below 500, 3 below 780, 4 below 1080, 5 below 1440, else 6; with
// text scaled above 1.4 as many 180-unit (scaled) cards as fit beside the margins, at least 1.
int floorGridColumns(double width, double textScale);
// 148 by the text scale held to 1 … 2.5.
double floorCardHeight(double textScale);

// The server name of the first table of the section (in the given order, every table of the
// plan) that has a non-empty one; none otherwise.
std::optional<QString> floorSectionServerName(const FloorSectionModel &section,
                                              const QList<TableModel> &tables);

// How long the guests have sat, as the seated time's colour tells it.
enum class FloorDwellTone {
    // No seated time: the muted text colour.
    none,
    // Up to an hour: the normal text colour.
    normal,
    // 61 to 90 minutes.
    long_,
    // Past 90 minutes.
    overdue,
};
inline constexpr QRgb kFloorDwellLongRgb = 0xFFF57C00;
inline constexpr QRgb kFloorDwellOverdueRgb = 0xFFE53935;
// By whole minutes seated.
FloorDwellTone floorDwellTone(std::optional<std::chrono::milliseconds> seated);
// The fixed colour of a tone; an invalid colour for none and normal (the theme's).
QColor floorDwellColor(FloorDwellTone tone);

// "4" for an available table; otherwise guests (0 when unknown), "/", seats: "2/4".
QString floorSeatsText(const TableModel &table);
// The store's currency, "MVR" without one.
QString floorCurrencyCode(const std::optional<QString> &currency);
// "MVR 58" for a total of 57.6; none unless the total is above 0.
std::optional<QString> floorCardTotalText(const TableModel &table, const QString &currencyCode);

// What one table card shows.
struct FloorTableCardContent {
    QString name;
    QString pillText;
    bool foodReady = false;
    // The card's own colour: food-ready orange or the status colour.
    QColor color;
    // The section's colour; invalid for the theme's primary.
    QColor dotColor;
    bool selected = false;
    bool checkMark = false;
    TableShape shape = TableShape::square;
    QString seatsText;
    std::optional<QString> seatedText;
    FloorDwellTone dwell = FloorDwellTone::none;
    std::optional<QString> serverName;
    std::optional<QString> totalText;

    bool operator==(const FloorTableCardContent &) const = default;
};
// Selected: the table is the selected one or in the combine selection; the check mark only in
// combine mode. The last line (server, total) is left out when both are. The pill and colour
// tell the table's shown status among `floorTables`; the seats are its own.
FloorTableCardContent floorTableCardContent(const TableModel &table,
                                            const std::optional<FloorSectionModel> &section,
                                            const std::optional<QString> &selectedTableId,
                                            bool combineMode, const QStringList &combineSelection,
                                            const QString &currencyCode, const QDateTime &now,
                                            const QList<TableModel> &floorTables = {});
// Corner radius by shape: round and oval 20, square 10, rectangle 6.
int floorCardRadius(TableShape shape);

// Texts of the screen.
QString floorNoTablesTitle(const QString &planName);
QString floorMoveFailedText(const QString &tableName, const QString &errorText);
QString floorResizeFailedText(const QString &tableName, const QString &errorText);

} // namespace kelvra
