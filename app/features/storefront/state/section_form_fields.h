#pragma once
// The theme editor's section form without its widgets: the working copy of one section, the
// save payload, the value conversions, and the built-in forms as static tables of rows (hero,
// footer, product page, listing and cart sections, the basic content types). The form's widgets
// are made once from a table; after each change only `sectionFormRowsShown` is asked again.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The section being edited, copied when its form opens; the section record is never touched.
struct SectionFormCopy {
    QString id;
    QString type;
    QString name;
    Json settings = Json::object();
    Json blocks = Json::array();
    bool visible = true;
    QString animation;
};

// Schema defaults first, then the section's own settings over them.
SectionFormCopy sectionFormCopy(const Json &section, const Json &defaults);
// {"name", "is_visible", "settings" (with "animation"), "blocks"}.
Json sectionFormPayload(SectionFormCopy copy);

struct SectionFormOption {
    QString value;
    QString label;
};
// The reveal animation choices, the theme default ("") first.
const QList<SectionFormOption> &sectionFormAnimations();

// Conversions.
double sectionFormDouble(const Json &value, double fallback);
QString sectionFormCsv(const Json &value);
QStringList sectionFormParseCsv(const QString &text);
QString sectionFormLabel(const QString &key);
// The whole number written in the text, or the fallback.
int sectionFormWholeNumber(const QString &text, int fallback);

enum class SectionFieldKind {
    text,
    number,
    toggle,
    select,
    colour,
    slider,
    gradient,
    image,
    collection,
    tags,
    intro,
    note,
    caption,
    footerColumns,
    // Schema-driven and inferred rows.
    collections,
    product,
    repeater,
    collectionCards,
    // A list or map setting that no control edits: shown, and saved as it came.
    readOnly,
};

struct SectionField {
    SectionFieldKind kind = SectionFieldKind::text;
    QString label;
    QString key;
    // What the row shows while the key is absent.
    Json fallback;
    QList<SectionFormOption> options;
    int lines = 1;
    // Shares one row with the next field.
    bool pairedWithNext = false;
    // A select that stores its choice as a whole number (the fallback when it is none).
    bool storesNumber = false;
    // A number or number text stores this when the text holds no whole number.
    int numberFallback = 4;
    // The key is inside this map setting ("rules").
    QString parent;
    // Shown when the key is absent (before the fallback): "content" of image-with-text.
    QString alsoReads;
    QString subtitle;
    // A gradient whose stops carry an opacity.
    bool stopOpacity = false;
    // Null: always shown. Reads the working settings.
    bool (*shows)(const Json &settings) = nullptr;
    // A fallback that depends on other settings (the hero's overlay type).
    Json (*fallbackOf)(const Json &settings) = nullptr;
    // A schema number row: a text holding no whole number is stored as typed.
    bool keepsText = false;
    // The schema's conditions: setting key to the value, or list of values, it must have.
    Json when = Json::object();
    // A repeater over the section's own block list rather than a setting.
    bool sectionBlocks = false;
};

struct SectionFieldGroup {
    // Empty for the basic forms' plain rows.
    QString title;
    bool open = true;
    QList<SectionField> fields;
};

enum class SectionFormSource { schema, hero, footer, commerce, inferred, basic };
// First match: schema fields, hero, footer, a known commerce type, settings present, basic.
SectionFormSource sectionFormSource(const QString &type, bool schemaFieldsEmpty,
                                    bool settingsEmpty);
// The same, from a copy and its schema's "fields" (no list, or an empty one: none).
SectionFormSource sectionFormSource(const SectionFormCopy &copy, const Json &schemaFields);
// The groups a built-in source draws (empty for schema and inferred, drawn elsewhere).
const QList<SectionFieldGroup> &sectionFormGroups(SectionFormSource source, const QString &type);

const QList<SectionFieldGroup> &sectionFormHeroFields();
const QList<SectionField> &sectionFormTypographyOverrideFields();
const QList<SectionFieldGroup> &sectionFormFooterFields();
// "Section settings" and "Visibility rules", or empty for a type without such a table.
const QList<SectionFieldGroup> &sectionFormCommerceFields(const QString &type);
const QList<SectionFieldGroup> &sectionFormBasicFields(const QString &type);

// The rows whose setting breaks its rule, by key, with the sentence shown beside each: a text
// row for a link ("link" or a key ending in "_link", the hero's "button_link" among them) keeps
// the storefront's link rule. Nothing is saved while one is left.
QMap<QString, QString> sectionFormFieldErrors(const QList<const SectionField *> &fields,
                                              const Json &settings);

// Reading and writing one row's setting.
Json sectionFormStored(const Json &settings, const SectionField &field);
// The stored value's text form, empty for null: a chosen id.
QString sectionFormStoredText(const Json &settings, const SectionField &field);
// A read-only row's text: the stored value (a list or map) in its text form, as it is.
QString sectionFormReadOnlyText(const Json &settings, const SectionField &field);
// An image row: the stored file's name ("No image selected" when there is none), whether a
// value is stored under the key, and whether it is a path that may be removed.
struct SectionFormImage {
    QString fileName;
    bool present = false;
    bool removable = false;
};
SectionFormImage sectionFormImage(const Json &settings, const SectionField &field);
QString sectionFormShownText(const Json &settings, const SectionField &field);
bool sectionFormShownToggle(const Json &settings, const SectionField &field);
double sectionFormShownSlider(const Json &settings, const SectionField &field);
// Text, number, select, colour, tags and collection rows store what their text makes.
void sectionFormStoreText(Json &settings, const SectionField &field, const QString &text);
void sectionFormStoreToggle(Json &settings, const SectionField &field, bool on);
void sectionFormStoreSlider(Json &settings, const SectionField &field, double value);
// An uploaded path, or none: the key stays with no value.
void sectionFormStoreImage(Json &settings, const SectionField &field,
                           const std::optional<QString> &path);
void sectionFormStoreJson(Json &settings, const SectionField &field, Json value);

// The schema-driven form: the groups and fields of the schema's grammar that read, each field's
// row from its type, its conditions from the visibility document. `settings` are the working
// settings as the form opens (a text row over a list or map is shown read-only).
QList<SectionFieldGroup> sectionFormSchemaGroups(const Json &fields, const Json &visibility,
                                                 const QString &type, const Json &settings);
// Without schema fields: every setting with an inferred type, then the section's blocks.
QList<SectionFieldGroup> sectionFormInferredGroups(const SectionFormCopy &copy,
                                                   const Json &visibility);
// The row of one schema field.
SectionField sectionFormSchemaField(const QString &key, const QString &type, const Json &stored);
QString sectionFormInferFieldType(const QString &key, const Json &value);
// The options of a "select:value|label,..." type.
QList<SectionFormOption> sectionFormSelectOptions(const QString &type);
// Whether a schema or inferred field of that key shows for a section of that type.
bool sectionFormSchemaFieldVisible(const Json &visibility, const QString &type, const QString &key,
                                   const Json &settings);
// Every entry of the condition map holds: the setting's value is among those listed.
bool sectionFormConditionsHold(const Json &conditions, const Json &settings);
// The text forms of a stored list's entries, or none.
QStringList sectionFormStoredIds(const Json &value);
// The ids without repeats, in order, with the id added at the end or taken out.
QStringList sectionFormToggledIds(const QStringList &selected, const QString &id, bool on);
// A repeater's items: the map entries of the row's list (the section's blocks for the block
// repeater), copied.
Json sectionFormRepeaterItems(const SectionFormCopy &copy, const SectionField &field);
void sectionFormStoreRepeater(SectionFormCopy &copy, const SectionField &field, const Json &items);
// The empty collection card a new override starts from.
Json sectionFormCollectionCardTemplate();

// Which rows show, group by group and row by row, for these settings.
QList<QList<bool>> sectionFormRowsShown(const QList<SectionFieldGroup> &groups,
                                        const Json &settings);

// An id or label of a collection or product record ("title", then "name").
QString sectionFormRecordId(const Json &record);
QString sectionFormRecordLabel(const Json &record, const QString &fallback);

} // namespace kelvra
