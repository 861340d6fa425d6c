// The schema-driven section form: each field's row from its type, its conditions from the
// visibility document, and without schema fields a row for every setting as its value reads.

#include "features/storefront/state/section_form_fields.h"

#include "features/storefront/state/schema_blocks.h"
#include "features/storefront/state/section_field_rows.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using namespace section_rows;

// The hero's background rows when the schema gives them no conditions: read from the stored
// type alone, so a hero without one shows its colour (the built-in form defaults to gradient).
QString sectionHeroSchemaBackground(const Json &s)
{
    const Json &value = json::member(s, "background_type");
    return value.is_null() ? QString() : json::textOf(value);
}
bool sectionHeroSchemaGradient(const Json &s)
{
    return sectionHeroSchemaBackground(s) == u"gradient"_s;
}
bool sectionHeroSchemaImage(const Json &s)
{
    return sectionHeroSchemaBackground(s) == u"image"_s;
}
bool sectionHeroSchemaNotImage(const Json &s)
{
    return !sectionHeroSchemaImage(s);
}

bool (*sectionHeroSchemaRule(const QString &key))(const Json &)
{
    if (key == u"gradient"_s || key == u"gradient_from"_s || key == u"gradient_to"_s)
        return sectionHeroSchemaGradient;
    if (key == u"background_image"_s || key == u"background_position"_s)
        return sectionHeroSchemaImage;
    if (key == u"background_color"_s)
        return sectionHeroSchemaNotImage;
    return nullptr;
}

Json sectionSchemaConditions(const Json &visibility, const QString &type, const QString &key)
{
    return json::objectOrEmpty(json::member(
        json::objectOrEmpty(json::member(visibility, type.toStdString())), key.toStdString()));
}

// The field's conditions, or the hero's background rules when it has none.
void sectionSchemaWhen(SectionField &field, const Json &visibility, const QString &type)
{
    field.when = sectionSchemaConditions(visibility, type, field.key);
    if (field.when.empty() && type == u"hero"_s)
        field.shows = sectionHeroSchemaRule(field.key);
}

// Entry `at` of a list as text: nothing gives the fallback.
QString sectionSchemaEntry(const Json &list, std::size_t at, const QString &fallback)
{
    const Json &entry = list[at];
    return entry.is_null() ? fallback : json::textOf(entry);
}

} // namespace

QList<SectionFormOption> sectionFormSelectOptions(const QString &type)
{
    QList<SectionFormOption> options;
    const QString list = type.startsWith(u"select:"_s) ? type.mid(7) : type;
    for (const QString &piece : list.split(u',')) {
        const QStringList parts = piece.split(u'|');
        const QString value = parts.first();
        const auto same = std::find_if(options.begin(), options.end(),
                                       [&value](const auto &o) { return o.value == value; });
        if (same != options.end())
            same->label = parts.last();
        else
            options.push_back({value, parts.last()});
    }
    return options;
}

QString sectionFormInferFieldType(const QString &key, const Json &value)
{
    if (key == u"blocks"_s)
        return u"repeater"_s;
    if (value.is_boolean())
        return u"boolean"_s;
    if (value.is_number())
        return u"number"_s;
    if (value.is_array())
        return u"list"_s;
    const QString lower = key.toLower();
    if (lower.contains(u"color"_s))
        return u"color"_s;
    if (lower.contains(u"image"_s))
        return u"image"_s;
    if (lower.contains(u"content"_s) || key == u"html"_s)
        return u"richtext"_s;
    return u"text"_s;
}

SectionField sectionFormSchemaField(const QString &key, const QString &type, const Json &stored)
{
    const QString label = sectionFormLabel(key);
    SectionField field;
    if (type == u"boolean"_s) {
        field = sectionSwitch(label, key, false);
    } else if (type == u"color"_s) {
        field = sectionColour(label, key, "#ffffff");
    } else if (type.startsWith(u"select:"_s)) {
        const Options options = sectionFormSelectOptions(type);
        field =
            sectionRow(FieldKind::select, label, key, options.first().value.toStdString(), options);
    } else if (key == u"collection_id"_s || type == u"resource:collection"_s) {
        field = sectionRow(FieldKind::collection, label, key);
    } else if (type == u"resource-list:collection"_s) {
        field = sectionRow(FieldKind::collections, label, key);
    } else if (type == u"image"_s) {
        field = sectionRow(FieldKind::image, label, key);
    } else if (type == u"number"_s) {
        field = sectionRow(FieldKind::number, label, key, 0);
        field.keepsText = true;
    } else if (type == u"collection-cards"_s) {
        field = sectionRow(FieldKind::collectionCards, u"Collection card overrides"_s, key);
    } else if (type == u"repeater"_s) {
        field = sectionRow(FieldKind::repeater, label, key);
    } else if (type == u"resource:product"_s) {
        field = sectionRow(FieldKind::product, label, key);
    } else {
        const bool lines = type == u"textarea"_s || type == u"richtext"_s || type == u"code"_s;
        field = sectionText(label, key, lines ? 5 : 1);
        // Typed text must never replace a list or a map.
        if (stored.is_array() || stored.is_object())
            field.kind = FieldKind::readOnly;
    }
    return field;
}

QList<SectionFieldGroup> sectionFormSchemaGroups(const Json &fields, const Json &visibility,
                                                 const QString &type, const Json &settings)
{
    QList<SectionFieldGroup> groups;
    if (!fields.is_array())
        return groups;
    for (const Json &group : fields) {
        if (!group.is_array() || group.size() < 2 || !group[1].is_array())
            continue;
        SectionFieldGroup rows{sectionSchemaEntry(group, 0, u"Settings"_s), true, {}};
        for (const Json &entry : group[1]) {
            if (!entry.is_array() || entry.size() < 2)
                continue;
            const QString key = sectionSchemaEntry(entry, 0, QString());
            SectionField field =
                sectionFormSchemaField(key, sectionSchemaEntry(entry, 1, u"text"_s),
                                       json::member(settings, key.toStdString()));
            sectionSchemaWhen(field, visibility, type);
            rows.fields.push_back(std::move(field));
        }
        if (!rows.fields.isEmpty())
            groups.push_back(std::move(rows));
    }
    return groups;
}

QList<SectionFieldGroup> sectionFormInferredGroups(const SectionFormCopy &copy,
                                                   const Json &visibility)
{
    QList<SectionFieldGroup> groups;
    SectionFieldGroup settings{u"Settings"_s, true, {}};
    for (auto it = copy.settings.begin(); it != copy.settings.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json &value = it.value();
        SectionField field =
            sectionFormSchemaField(key, sectionFormInferFieldType(key, value), value);
        // No inferred control edits a list or a map: they are shown and kept as they are.
        if (value.is_object() || (value.is_array() && field.kind != FieldKind::repeater))
            field.kind = FieldKind::readOnly;
        sectionSchemaWhen(field, visibility, copy.type);
        settings.fields.push_back(std::move(field));
    }
    if (!settings.fields.isEmpty())
        groups.push_back(std::move(settings));
    if (!copy.blocks.empty()) {
        SectionField blocks = sectionFormSchemaField(u"blocks"_s, u"repeater"_s, Json());
        // The list the payload's "blocks" sends, not a setting of that name.
        blocks.sectionBlocks = true;
        sectionSchemaWhen(blocks, visibility, copy.type);
        groups.push_back({u"Content blocks"_s, true, {std::move(blocks)}});
    }
    return groups;
}

bool sectionFormSchemaFieldVisible(const Json &visibility, const QString &type, const QString &key,
                                   const Json &settings)
{
    SectionField field;
    field.key = key;
    sectionSchemaWhen(field, visibility, type);
    return (!field.shows || field.shows(settings)) &&
           sectionFormConditionsHold(field.when, settings);
}

} // namespace kelvra
