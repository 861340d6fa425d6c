// The floor plan editor's rules without widgets: section colours, capacity labels, the tables
// list's filter and grouping, the delete texts, the sections grid, what the table and bulk add
// drafts send, and the dialog key that changes only with the form.

#include "features/restaurant/floor/state/floor_plan_editor_model.h"

#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TableModel floorEditorTestTable(const char *id, const char *name, const char *section,
                                int seats = 4, int minSeats = 0, const char *shape = "square")
{
    return TableModel::fromJson(Json{{"id", id},
                                     {"name", name},
                                     {"floor_plan_id", "A"},
                                     {"section_id", *section ? Json(section) : Json(nullptr)},
                                     {"max_capacity", seats},
                                     {"min_capacity", minSeats},
                                     {"shape", shape},
                                     {"is_active", false},
                                     {"is_reservable", false}});
}

FloorSectionModel floorEditorTestSection(const char *id, const char *name)
{
    return FloorSectionModel::fromJson(Json{{"id", id}, {"name", name}, {"floor_plan_id", "A"}});
}

QStringList floorEditorTestNames(const QList<TableModel> &tables)
{
    QStringList names;
    for (const TableModel &t : tables)
        names << t.name();
    return names;
}

TEST(FloorPlanEditorModelTest, ColoursReadAsTheirHexBytes)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QRgb> argb;
    };
    const Case cases[] = {
        {u"#0EA5E9"_s, 0xFF0EA5E9},   {u"0ea5e9"_s, 0xFF0EA5E9},    {u"#800EA5E9"_s, 0x800EA5E9},
        {u"#abc"_s, 0x00000ABC},      {u"Bar"_s, std::nullopt},     {u""_s, std::nullopt},
        {std::nullopt, std::nullopt}, {u"#+12345"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<QColor> color = floorEditorParseColor(c.text);
        ASSERT_EQ(color.has_value(), c.argb.has_value()) << c.text.value_or(u"-"_s).toStdString();
        if (color) {
            EXPECT_EQ(color->rgba(), *c.argb) << c.text->toStdString();
        }
    }
}

TEST(FloorPlanEditorModelTest, CapacityLabelsShowARangeOnlyWhenItIsOne)
{
    EXPECT_EQ(floorEditorCapacityLabel(floorEditorTestTable("a", "a", "", 6, 0)), u"6 seats"_s);
    EXPECT_EQ(floorEditorCapacityLabel(floorEditorTestTable("a", "a", "", 6, 2)), u"2–6 seats"_s);
    EXPECT_EQ(floorEditorCapacityLabel(floorEditorTestTable("a", "a", "", 4, 4)), u"4 seats"_s);
}

TEST(FloorPlanEditorModelTest, TablesAreFilteredAndGroupedByThePlansSectionsFirst)
{
    const QList<FloorSectionModel> sections{floorEditorTestSection("S1", "Window"),
                                            floorEditorTestSection("S2", "Bar")};
    const QList<TableModel> tables{
        floorEditorTestTable("1", "Loose", ""),       floorEditorTestTable("2", "Bar 2", "S2"),
        floorEditorTestTable("3", "T1", "S1"),        floorEditorTestTable("4", "Old", "S9"),
        floorEditorTestTable("5", "Patio T12", "S2"), floorEditorTestTable("6", "Loose 2", "")};

    const QList<FloorEditorTableGroup> all =
        floorEditorTableGroups(tables, sections, QString(), std::nullopt);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].section.name(), u"Window"_s);
    EXPECT_EQ(all[1].section.name(), u"Bar"_s);
    EXPECT_EQ(floorEditorTestNames(all[1].tables), (QStringList{u"Bar 2"_s, u"Patio T12"_s}));
    // No section, then a section of no plan here: each its own "Unassigned" group, in the
    // order of their first table.
    EXPECT_FALSE(all[2].known);
    EXPECT_EQ(all[2].section.name(), u"Unassigned"_s);
    EXPECT_EQ(floorEditorTestNames(all[2].tables), (QStringList{u"Loose"_s, u"Loose 2"_s}));
    EXPECT_EQ(floorEditorTestNames(all[3].tables), (QStringList{u"Old"_s}));

    const QList<FloorEditorTableGroup> searched =
        floorEditorTableGroups(tables, sections, u"t1"_s, std::nullopt);
    QStringList found;
    for (const FloorEditorTableGroup &g : searched)
        found << floorEditorTestNames(g.tables);
    EXPECT_EQ(found, (QStringList{u"T1"_s, u"Patio T12"_s}));

    const QList<FloorEditorTableGroup> filtered =
        floorEditorTableGroups(tables, sections, QString(), u"S2"_s);
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered[0].section.id(), u"S2"_s);
}

TEST(FloorPlanEditorModelTest, StatusPillsWearTheFloorsColourOfEachState)
{
    // The set-up list, the floor, the seat prompt and the legend tell a state by one colour.
    for (const TableStatus status :
         {TableStatus::available, TableStatus::occupied, TableStatus::ordered,
          TableStatus::checkPresented, TableStatus::reserved, TableStatus::dirty,
          TableStatus::cleaning, TableStatus::blocked}) {
        SCOPED_TRACE(static_cast<int>(status));
        const FloorEditorStatusLook look = floorEditorStatusLook(status);
        ASSERT_TRUE(look.color.has_value());
        EXPECT_EQ(*look.color, floorStatusColor(status));
    }
}

TEST(FloorPlanEditorModelTest, DeleteTextsCountTheSectionsTables)
{
    EXPECT_EQ(floorEditorDeleteSectionMessage(0),
              u"This section will be removed. This cannot be undone."_s);
    EXPECT_EQ(floorEditorDeleteSectionMessage(1),
              u"1 table belong to this section. Delete anyway?"_s);
    EXPECT_EQ(floorEditorDeleteSectionMessage(3),
              u"3 tables belong to this section. Delete anyway?"_s);
    EXPECT_EQ(floorEditorDeletePlanTitle(u"Main"_s), u"Delete \"Main\"?"_s);
    EXPECT_EQ(floorEditorDeleteTableTitle(u"T4"_s), u"Delete table T4?"_s);
}

TEST(FloorPlanEditorModelTest, SectionGridKeepsCardsAtLeast280WideInUpToThreeColumns)
{
    struct Case {
        int width;
        int columns;
        double cardWidth;
    };
    const Case cases[] = {
        {200, 1, 168}, {312, 1, 280}, {603, 1, 571}, {604, 2, 280}, {1400, 3, 448}};
    for (const Case &c : cases) {
        const FloorEditorSectionGrid grid = floorEditorSectionGrid(c.width);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_DOUBLE_EQ(grid.cardWidth, c.cardWidth) << c.width;
    }
}

TEST(FloorPlanEditorModelTest, TableDraftsSendTheirDefaultsAndKeepWhatTheyDoNotOffer)
{
    const QList<FloorSectionModel> sections{floorEditorTestSection("S1", "Window"),
                                            floorEditorTestSection("S2", "Bar")};
    FloorTableDraft fresh = FloorTableDraft::forTable(std::nullopt, sections);
    fresh.name = u"  T9 "_s;
    fresh.maxCapacity.clear();
    fresh.minCapacity.clear();
    const TableCreateFields created = *fresh.createFields(u"A"_s);
    EXPECT_EQ(created.name, u"T9"_s);
    EXPECT_EQ(created.maxCapacity, 4);
    EXPECT_EQ(created.minCapacity, 1);
    EXPECT_EQ(created.sectionId, u"S1"_s);
    EXPECT_EQ(created.number, std::nullopt);

    // An oval table outside the plan's sections stays so when neither is touched.
    const TableModel oval = floorEditorTestTable("7", "Old", "S9", 6, 2, "oval");
    const TableUpdateFields kept = *FloorTableDraft::forTable(oval, sections).updateFields();
    EXPECT_EQ(kept.shape, TableShape::oval);
    EXPECT_EQ(kept.sectionId, u"S9"_s);
    // A table of no section moves into the first.
    EXPECT_EQ(FloorTableDraft::forTable(floorEditorTestTable("8", "L", ""), sections)
                  .updateFields()
                  ->sectionId,
              u"S1"_s);
    FloorTableDraft blank = FloorTableDraft::forTable(oval, sections);
    blank.name = u"   "_s;
    EXPECT_FALSE(blank.updateFields().has_value());
}

TEST(FloorPlanEditorModelTest, DuplicateCopiesTheTableButNotItsNumberOrPlace)
{
    const TableCreateFields copy =
        floorEditorDuplicateFields(floorEditorTestTable("5", "T5", "S2", 6, 2, "round"), u"A"_s);
    EXPECT_EQ(copy.name, u"T5 (copy)"_s);
    EXPECT_EQ(copy.sectionId, u"S2"_s);
    EXPECT_EQ(copy.maxCapacity, 6);
    EXPECT_EQ(copy.minCapacity, 2);
    EXPECT_EQ(copy.shape, TableShape::round);
    EXPECT_EQ(copy.isActive, false);
    EXPECT_EQ(copy.isReservable, false);
    EXPECT_EQ(copy.number, std::nullopt);
    EXPECT_FALSE(floorEditorDuplicateFields(floorEditorTestTable("6", "L", ""), u"A"_s).sectionId);
}

TEST(FloorPlanEditorModelTest, BulkAddNumbersOnFromTheStart)
{
    QList<TableModel> twelve;
    for (int i = 0; i < 12; ++i)
        twelve << floorEditorTestTable(std::to_string(i).c_str(), "t", "S1");
    const QList<FloorSectionModel> sections{floorEditorTestSection("S1", "Window")};
    FloorBulkAddDraft draft = FloorBulkAddDraft::forPlan(twelve, sections);
    EXPECT_EQ(draft.start, u"13"_s);
    EXPECT_EQ(draft.sectionId, u"S1"_s);

    draft.prefix = u" Patio "_s;
    draft.start = u"7"_s;
    draft.count = u"3"_s;
    draft.seats.clear();
    const QList<TableCreateFields> creates = draft.tablesToCreate(u"A"_s);
    QStringList names;
    for (const TableCreateFields &f : creates) {
        names << f.name;
        EXPECT_EQ(f.maxCapacity, 4);
        EXPECT_EQ(f.sectionId, u"S1"_s);
        EXPECT_FALSE(f.minCapacity || f.isActive || f.isReservable || f.number);
    }
    EXPECT_EQ(names, (QStringList{u"Patio 7"_s, u"Patio 8"_s, u"Patio 9"_s}));

    for (const auto &[prefix, count] :
         {std::pair{u" "_s, u"3"_s}, std::pair{u"P"_s, u"0"_s}, std::pair{u"P"_s, u""_s}}) {
        FloorBulkAddDraft idle = draft;
        idle.prefix = prefix;
        idle.count = count;
        EXPECT_FALSE(idle.isRunnable());
        EXPECT_TRUE(idle.tablesToCreate(u"A"_s).isEmpty());
    }
}

TEST(FloorPlanEditorModelTest, DialogKeyChangesOnlyWithWhatItSends)
{
    FloorEditorWriteKey key;
    const QString first = key.keyFor(Json{{"name", "Patio"}});
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(key.keyFor(Json{{"name", "Patio"}}), first) << "a retry is the same write";
    const QString changed = key.keyFor(Json{{"name", "Patio 2"}});
    EXPECT_NE(changed, first);
}

TEST(FloorPlanEditorModelTest, SectionDialogMarksItsSwatchIgnoringCase)
{
    FloorSectionModel::Fields fields;
    fields.id = u"S1"_s;
    fields.name = u"Window"_s;
    fields.color = u"#0ea5e9"_s;
    EXPECT_EQ(FloorSectionDraft::forSection(FloorSectionModel(fields)).markedSwatch(), 1);
    fields.color = u""_s;
    EXPECT_EQ(FloorSectionDraft::forSection(FloorSectionModel(fields)).color, u"#4F46E5"_s);
    fields.color = u"Bar"_s;
    EXPECT_EQ(FloorSectionDraft::forSection(FloorSectionModel(fields)).markedSwatch(), -1);
}

} // namespace
