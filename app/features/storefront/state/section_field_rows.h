#pragma once
// The row makers the built-in section forms and the schema-driven ones share: one row of a kind
// with its label, key and shown default, and the few kinds that need more.

#include "features/storefront/state/section_form_fields.h"

namespace kelvra::section_rows {

using namespace Qt::StringLiterals;

using FieldKind = SectionFieldKind;
using Options = QList<SectionFormOption>;

inline SectionField sectionRow(FieldKind kind, const QString &label, const QString &key,
                               Json fallback = Json(), Options options = {})
{
    SectionField field;
    field.kind = kind;
    field.label = label;
    field.key = key;
    field.fallback = std::move(fallback);
    field.options = std::move(options);
    return field;
}

inline SectionField sectionText(const QString &label, const QString &key, int lines = 1,
                                Json fallback = "")
{
    SectionField field = sectionRow(FieldKind::text, label, key, std::move(fallback));
    field.lines = lines;
    return field;
}

inline SectionField sectionSwitch(const QString &label, const QString &key, bool on)
{
    return sectionRow(FieldKind::toggle, label, key, on);
}

inline SectionField sectionSelect(const QString &label, const QString &key, const char *fallback,
                                  Options options)
{
    return sectionRow(FieldKind::select, label, key, fallback, std::move(options));
}

inline SectionField sectionColour(const QString &label, const QString &key, const char *fallback)
{
    return sectionRow(FieldKind::colour, label, key, fallback);
}

inline SectionField sectionMode(const QString &label, const QString &key)
{
    return sectionSelect(
        label, key, "inherit",
        {{u"inherit"_s, u"Theme default"_s}, {u"on"_s, u"On"_s}, {u"off"_s, u"Off"_s}});
}

inline SectionField sectionNumber(const QString &label, const QString &key)
{
    return sectionRow(FieldKind::number, label, key, 4);
}

inline SectionField sectionPaired(SectionField field)
{
    field.pairedWithNext = true;
    return field;
}

inline SectionField sectionWhen(SectionField field, bool (*shows)(const Json &))
{
    field.shows = shows;
    return field;
}

inline SectionField sectionNote(FieldKind kind, const QString &title,
                                const QString &text = QString())
{
    SectionField field = sectionRow(kind, title, QString());
    field.subtitle = text;
    return field;
}

} // namespace kelvra::section_rows
