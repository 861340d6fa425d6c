#include "features/restaurant/floor/state/floor_plan_editor_model.h"

#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include "data/api/uncertain_outcome.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kFloorEditorGridMargin = 16;
constexpr int kFloorEditorGridGap = 12;
constexpr int kFloorEditorGridStep = 292;
constexpr int kFloorEditorGridMaxColumns = 3;

std::optional<QString> floorEditorTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

const QStringList &floorEditorPalette()
{
    static const QStringList palette{u"#4F46E5"_s, u"#0EA5E9"_s, u"#10B981"_s, u"#F59E0B"_s,
                                     u"#EF4444"_s, u"#EC4899"_s, u"#8B5CF6"_s, u"#14B8A6"_s,
                                     u"#F97316"_s, u"#64748B"_s};
    return palette;
}

QString floorEditorDefaultColor()
{
    return floorEditorPalette().first();
}

std::optional<QColor> floorEditorParseColor(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    if (digits.size() == 6)
        digits.prepend(u"FF"_s);
    // Only hexadecimal digits: toUInt would also take a sign or surrounding spaces.
    if (digits.isEmpty() ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return isxdigit(c.unicode()); }))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    const auto argb = static_cast<quint32>(value & 0xFFFFFFFFULL);
    return QColor::fromRgba(argb);
}

QString floorEditorCapacityLabel(const TableModel &table)
{
    if (table.minSeats() > 0 && table.minSeats() != table.seats())
        return u"%1–%2 seats"_s.arg(table.minSeats()).arg(table.seats());
    return u"%1 seats"_s.arg(table.seats());
}

FloorEditorStatusLook floorEditorStatusLook(TableStatus status)
{
    // The floor's one colour per state; "Check" is the list's short word for it.
    const QString label =
        status == TableStatus::checkPresented ? u"Check"_s : floorStatusPillLabel(status);
    return {label, floorStatusColor(status)};
}

int floorEditorShapeRadius(TableShape shape)
{
    switch (shape) {
    case TableShape::square:
        return 2;
    case TableShape::round:
    case TableShape::oval:
        return 20;
    case TableShape::rectangle:
        return 4;
    }
    return 2;
}

FloorSectionModel floorEditorUnassignedSection()
{
    FloorSectionModel::Fields fields;
    fields.name = u"Unassigned"_s;
    return FloorSectionModel(std::move(fields));
}

QList<FloorEditorTableGroup> floorEditorTableGroups(const QList<TableModel> &tables,
                                                    const QList<FloorSectionModel> &sections,
                                                    const QString &query,
                                                    const std::optional<QString> &sectionFilter)
{
    const QString needle = query.toLower();
    QHash<QString, QList<TableModel>> bySection;
    QStringList order; // section ids in the order their first table comes
    for (const TableModel &table : tables) {
        if (sectionFilter && table.sectionId() != *sectionFilter)
            continue;
        if (!needle.isEmpty() && !table.name().toLower().contains(needle))
            continue;
        if (!bySection.contains(table.sectionId()))
            order.append(table.sectionId());
        bySection[table.sectionId()].append(table);
    }
    QList<FloorEditorTableGroup> groups;
    QSet<QString> known;
    for (const FloorSectionModel &section : sections) {
        known.insert(section.id());
        const auto found = bySection.constFind(section.id());
        if (found == bySection.cend())
            continue;
        groups.append({section, true, *found});
    }
    for (const QString &id : order) {
        if (!known.contains(id))
            groups.append({floorEditorUnassignedSection(), false, bySection.value(id)});
    }
    return groups;
}

FloorEditorSectionLoad floorEditorSectionLoad(const QList<TableModel> &tables,
                                              const QString &sectionId)
{
    FloorEditorSectionLoad load;
    for (const TableModel &table : tables) {
        if (table.sectionId() != sectionId)
            continue;
        ++load.tables;
        load.seats += table.seats();
    }
    return load;
}

QString floorEditorDeletePlanTitle(const QString &planName)
{
    return u"Delete \"%1\"?"_s.arg(planName);
}

QString floorEditorDeletePlanMessage()
{
    return u"This will remove the floor plan and all its sections and tables. This cannot be "
           u"undone."_s;
}

QString floorEditorDeleteSectionTitle(const QString &sectionName)
{
    return u"Delete \"%1\"?"_s.arg(sectionName);
}

QString floorEditorDeleteSectionMessage(int tableCount)
{
    if (tableCount == 0)
        return u"This section will be removed. This cannot be undone."_s;
    return u"%1 table%2 belong to this section. Delete anyway?"_s.arg(tableCount)
        .arg(tableCount == 1 ? QString() : u"s"_s);
}

QString floorEditorDeleteTableTitle(const QString &tableName)
{
    return u"Delete table "_s + tableName + u'?';
}

QString floorEditorDeleteTableMessage()
{
    return u"This removes the table permanently."_s;
}

QString floorEditorPlanChoiceLabel(const FloorPlanModel &plan)
{
    return plan.isDefault() ? plan.name() + u" (default)"_s : plan.name();
}

FloorEditorSectionGrid floorEditorSectionGrid(int paneWidth)
{
    const int inner = paneWidth - 2 * kFloorEditorGridMargin;
    int columns = (inner + kFloorEditorGridGap) / kFloorEditorGridStep;
    if (inner + kFloorEditorGridGap < 0)
        columns = 1; // integer division rounds towards zero; floor of a negative is below 1
    columns = std::clamp(columns, 1, kFloorEditorGridMaxColumns);
    const double width = double(inner - (columns - 1) * kFloorEditorGridGap) / columns;
    return {columns, std::max(0.0, width)};
}

std::int64_t floorEditorInteger(const QString &text, std::int64_t fallback)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? value : fallback;
}

QString FloorEditorWriteKey::keyFor(const Json &body)
{
    if (m_key.isEmpty() || body != m_body) {
        m_key = newIdempotencyKey();
        m_body = body;
    }
    return m_key;
}

// ---- drafts ----

FloorPlanDraft FloorPlanDraft::forPlan(const std::optional<FloorPlanModel> &existing)
{
    FloorPlanDraft draft;
    if (existing) {
        draft.name = existing->name();
        draft.isActive = existing->isActive();
    }
    // The plan record carries no description: the field always opens empty.
    return draft;
}

std::optional<QString> FloorPlanDraft::trimmedName() const
{
    return floorEditorTrimmed(name);
}

std::optional<QString> FloorPlanDraft::sentDescription() const
{
    return floorEditorTrimmed(description);
}

FloorSectionDraft FloorSectionDraft::forSection(const std::optional<FloorSectionModel> &existing)
{
    FloorSectionDraft draft;
    draft.color = floorEditorDefaultColor();
    if (existing) {
        draft.name = existing->name();
        draft.isActive = existing->isActive();
        if (existing->color() && !existing->color()->isEmpty())
            draft.color = *existing->color();
    }
    return draft;
}

std::optional<QString> FloorSectionDraft::trimmedName() const
{
    return floorEditorTrimmed(name);
}

std::optional<QString> FloorSectionDraft::sentColor() const
{
    return floorEditorTrimmed(color);
}

int FloorSectionDraft::markedSwatch() const
{
    const QStringList &palette = floorEditorPalette();
    for (int i = 0; i < palette.size(); ++i) {
        if (palette.at(i).compare(color, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FloorTableDraft FloorTableDraft::forTable(const std::optional<TableModel> &existing,
                                          const QList<FloorSectionModel> &sections)
{
    FloorTableDraft draft;
    const QString firstSection = sections.isEmpty() ? QString() : sections.first().id();
    draft.sectionId = firstSection;
    if (!existing)
        return draft;
    draft.name = existing->name();
    draft.maxCapacity = QString::number(existing->seats());
    draft.minCapacity = QString::number(existing->minSeats());
    draft.shape = existing->shape();
    draft.sectionId = existing->sectionId().isEmpty() ? firstSection : existing->sectionId();
    draft.isActive = existing->isActive();
    draft.isReservable = existing->isReservable();
    return draft;
}

std::optional<QString> FloorTableDraft::trimmedName() const
{
    return floorEditorTrimmed(name);
}

std::optional<TableCreateFields> FloorTableDraft::createFields(const QString &floorPlanId) const
{
    const std::optional<QString> trimmed = trimmedName();
    if (!trimmed)
        return std::nullopt;
    TableCreateFields fields;
    fields.floorPlanId = floorPlanId;
    fields.name = *trimmed;
    fields.maxCapacity = floorEditorInteger(maxCapacity, 4);
    fields.shape = shape;
    fields.number = floorEditorTrimmed(number);
    fields.sectionId = sectionId;
    fields.minCapacity = floorEditorInteger(minCapacity, 1);
    fields.isActive = isActive;
    fields.isReservable = isReservable;
    return fields;
}

std::optional<TableUpdateFields> FloorTableDraft::updateFields() const
{
    const std::optional<QString> trimmed = trimmedName();
    if (!trimmed)
        return std::nullopt;
    TableUpdateFields fields;
    fields.name = *trimmed;
    fields.number = floorEditorTrimmed(number);
    fields.maxCapacity = floorEditorInteger(maxCapacity, 4);
    fields.minCapacity = floorEditorInteger(minCapacity, 1);
    fields.sectionId = sectionId;
    fields.shape = shape;
    fields.isActive = isActive;
    fields.isReservable = isReservable;
    return fields;
}

TableCreateFields floorEditorDuplicateFields(const TableModel &table, const QString &floorPlanId)
{
    TableCreateFields fields;
    fields.floorPlanId = floorPlanId;
    fields.name = table.name() + u" (copy)"_s;
    fields.maxCapacity = table.seats();
    fields.shape = table.shape();
    if (!table.sectionId().isEmpty())
        fields.sectionId = table.sectionId();
    fields.minCapacity = table.minSeats();
    fields.isActive = table.isActive();
    fields.isReservable = table.isReservable();
    return fields;
}

FloorBulkAddDraft FloorBulkAddDraft::forPlan(const QList<TableModel> &tables,
                                             const QList<FloorSectionModel> &sections)
{
    FloorBulkAddDraft draft;
    draft.start = QString::number(tables.size() + 1);
    draft.sectionId = sections.isEmpty() ? QString() : sections.first().id();
    return draft;
}

bool FloorBulkAddDraft::isRunnable() const
{
    return !prefix.trimmed().isEmpty() && floorEditorInteger(count, 0) > 0 && !sectionId.isEmpty();
}

QList<TableCreateFields> FloorBulkAddDraft::tablesToCreate(const QString &floorPlanId) const
{
    const QString trimmedPrefix = prefix.trimmed();
    const std::int64_t first = floorEditorInteger(start, 1);
    const std::int64_t howMany = floorEditorInteger(count, 0);
    const std::int64_t each = floorEditorInteger(seats, 4);
    QList<TableCreateFields> out;
    if (!isRunnable())
        return out;
    for (std::int64_t i = 0; i < howMany; ++i) {
        TableCreateFields fields;
        fields.floorPlanId = floorPlanId;
        fields.name = trimmedPrefix + u' ' + QString::number(first + i);
        fields.maxCapacity = each;
        fields.shape = shape;
        fields.sectionId = sectionId;
        out.append(std::move(fields));
    }
    return out;
}

} // namespace kelvra
