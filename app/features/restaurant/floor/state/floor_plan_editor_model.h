#pragma once
// The floor plan editor's rules without widgets: colours of sections, the table rows' labels
// and badges, the tables pane's filter and grouping, the texts of its confirmations, the
// sections grid, and the drafts its dialogs edit with what each one sends.

#include "data/api/restaurant/floor_plan_api.h"
#include "data/models/restaurant/floor_plan_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <cstdint>
#include <optional>

namespace kelvra {

// The ten section colours in the order the section dialog offers them.
const QStringList &floorEditorPalette();
// What a new section, and a section without a colour, starts with.
QString floorEditorDefaultColor();

// "#0EA5E9" and "0ea5e9" are the same opaque colour; eight digits carry their own alpha; other
// lengths that read as hexadecimal give what their bytes say; anything else none.
std::optional<QColor> floorEditorParseColor(const std::optional<QString> &text);

// "2–6 seats" when the minimum is above 0 and differs from the maximum, else "6 seats".
QString floorEditorCapacityLabel(const TableModel &table);

// A table row's status pill, in the floor's colour of the state; no colour means the theme's
// error colour.
struct FloorEditorStatusLook {
    QString label;
    std::optional<QColor> color;
};
FloorEditorStatusLook floorEditorStatusLook(TableStatus status);

// Corner radius of a table row's shape badge.
int floorEditorShapeRadius(TableShape shape);

// The section named "Unassigned" that heads tables of no section of the plan.
FloorSectionModel floorEditorUnassignedSection();

// One group of the tables list: a section of the plan (known) or the fallback section.
struct FloorEditorTableGroup {
    FloorSectionModel section;
    bool known = false;
    QList<TableModel> tables;
};

// Tables that pass the section filter and the (already trimmed) query, grouped: the plan's
// sections in their order first, then groups of other section ids in the order their first
// table comes.
QList<FloorEditorTableGroup> floorEditorTableGroups(const QList<TableModel> &tables,
                                                    const QList<FloorSectionModel> &sections,
                                                    const QString &query,
                                                    const std::optional<QString> &sectionFilter);

// Tables of `sectionId` and their seats.
struct FloorEditorSectionLoad {
    int tables = 0;
    std::int64_t seats = 0;
};
FloorEditorSectionLoad floorEditorSectionLoad(const QList<TableModel> &tables,
                                              const QString &sectionId);

// Confirmation texts.
QString floorEditorDeletePlanTitle(const QString &planName);
QString floorEditorDeletePlanMessage();
QString floorEditorDeleteSectionTitle(const QString &sectionName);
QString floorEditorDeleteSectionMessage(int tableCount);
QString floorEditorDeleteTableTitle(const QString &tableName);
QString floorEditorDeleteTableMessage();

// A plan as the narrow layout's drop-down lists it.
QString floorEditorPlanChoiceLabel(const FloorPlanModel &plan);

// Columns and card width of the sections grid in a pane `paneWidth` wide.
struct FloorEditorSectionGrid {
    int columns = 1;
    double cardWidth = 0;
};
FloorEditorSectionGrid floorEditorSectionGrid(int paneWidth);

// The digits of a typed integer, or `fallback` when it does not read.
std::int64_t floorEditorInteger(const QString &text, std::int64_t fallback);

// One key per dialog: the same while what it sends stays the same (a retry after a time-out
// is the same write), a fresh one once the user changed the form.
class FloorEditorWriteKey {
public:
    QString keyFor(const Json &body);

private:
    QString m_key;
    Json m_body;
};

// ---- the dialogs' drafts ----

struct FloorPlanDraft {
    QString name;
    QString description;
    bool isActive = true;

    static FloorPlanDraft forPlan(const std::optional<FloorPlanModel> &existing);
    // None when the name is blank: the dialog closes and nothing is saved.
    std::optional<QString> trimmedName() const;
    // Trimmed, none when empty.
    std::optional<QString> sentDescription() const;
};

struct FloorSectionDraft {
    QString name;
    QString color;
    bool isActive = true;

    static FloorSectionDraft forSection(const std::optional<FloorSectionModel> &existing);
    std::optional<QString> trimmedName() const;
    // Trimmed, none when empty.
    std::optional<QString> sentColor() const;
    // The palette entry the colour marks, ignoring letter case; -1 for none.
    int markedSwatch() const;
};

struct FloorTableDraft {
    QString name;
    QString number;
    QString maxCapacity = QStringLiteral("4");
    QString minCapacity = QStringLiteral("1");
    TableShape shape = TableShape::square;
    QString sectionId;
    bool isActive = true;
    bool isReservable = true;

    // A new table: the plan's first section; an existing one keeps its own section, or takes
    // the first when it has none.
    static FloorTableDraft forTable(const std::optional<TableModel> &existing,
                                    const QList<FloorSectionModel> &sections);
    std::optional<QString> trimmedName() const;
    // None when the name is blank.
    std::optional<TableCreateFields> createFields(const QString &floorPlanId) const;
    std::optional<TableUpdateFields> updateFields() const;
};

// A copy of `table` named "<name> (copy)", in its section, with its capacities, shape and
// flags; no number, place or size.
TableCreateFields floorEditorDuplicateFields(const TableModel &table, const QString &floorPlanId);

struct FloorBulkAddDraft {
    QString prefix = QStringLiteral("Table");
    QString start;
    QString count = QStringLiteral("5");
    QString seats = QStringLiteral("4");
    QString sectionId;
    TableShape shape = TableShape::square;

    // Starts numbering after the plan's tables.
    static FloorBulkAddDraft forPlan(const QList<TableModel> &tables,
                                     const QList<FloorSectionModel> &sections);
    // The prefix is not blank, the count above 0 and a section chosen.
    bool isRunnable() const;
    // The tables to create in order ("Patio 7", "Patio 8", …); empty unless the prefix is not
    // blank, the count above 0 and a section chosen.
    QList<TableCreateFields> tablesToCreate(const QString &floorPlanId) const;
};

} // namespace kelvra
