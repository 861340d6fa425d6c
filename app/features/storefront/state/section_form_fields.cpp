#include "features/storefront/state/section_form_fields.h"

#include "features/storefront/state/schema_blocks.h"
#include "foundation/utils/format/field_rules.h"

#include <QtCore/QHash>

#include <algorithm>
#include <climits>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json &sectionTarget(Json &settings, const SectionField &field)
{
    if (field.parent.isEmpty())
        return settings;
    Json &parent = settings[field.parent.toStdString()];
    if (!parent.is_object())
        parent = Json::object();
    return parent;
}

} // namespace

SectionFormCopy sectionFormCopy(const Json &section, const Json &defaults)
{
    SectionFormCopy copy;
    copy.id = json::textOf(json::member(section, "id"));
    const Json &type = json::member(section, "type");
    copy.type = type.is_null() ? QString() : json::textOf(type);
    copy.name = json::toQString(json::member(section, "name"));
    if (defaults.is_object())
        copy.settings = defaults;
    const Json &settings = json::member(section, "settings");
    if (settings.is_object()) {
        for (auto it = settings.begin(); it != settings.end(); ++it)
            copy.settings[it.key()] = it.value();
    }
    const Json &blocks = json::member(section, "blocks");
    if (blocks.is_array()) {
        for (const Json &block : blocks) {
            if (block.is_object())
                copy.blocks.push_back(block);
        }
    }
    const Json &visible = json::member(section, "is_visible");
    copy.visible = !(visible.is_boolean() && !visible.get<bool>());
    copy.animation = json::toQString(json::member(copy.settings, "animation"));
    return copy;
}

Json sectionFormPayload(SectionFormCopy copy)
{
    copy.settings["animation"] = copy.animation.toStdString();
    return Json{{"name", copy.name.trimmed().toStdString()},
                {"is_visible", copy.visible},
                {"settings", std::move(copy.settings)},
                {"blocks", std::move(copy.blocks)}};
}

const QList<SectionFormOption> &sectionFormAnimations()
{
    static const QList<SectionFormOption> options{{u""_s, u"Use theme default"_s},
                                                  {u"none"_s, u"None"_s},
                                                  {u"fade"_s, u"Fade"_s},
                                                  {u"fade-up"_s, u"Fade up"_s},
                                                  {u"fade-down"_s, u"Fade down"_s},
                                                  {u"slide-left"_s, u"Slide from left"_s},
                                                  {u"slide-right"_s, u"Slide from right"_s},
                                                  {u"zoom"_s, u"Zoom"_s}};
    return options;
}

double sectionFormDouble(const Json &value, double fallback)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        if (const auto parsed = json::parseRealText(json::textOf(value).trimmed()))
            return *parsed;
    }
    return fallback;
}

QString sectionFormCsv(const Json &value)
{
    if (!value.is_array())
        return QString();
    QStringList parts;
    for (const Json &entry : value)
        parts << json::textOf(entry);
    return parts.join(u", "_s);
}

QStringList sectionFormParseCsv(const QString &text)
{
    QStringList parts;
    for (const QString &piece : text.split(u',')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts;
}

QString sectionFormLabel(const QString &key)
{
    QString spaced = key;
    spaced.replace(u'_', u' ').replace(u'-', u' ');
    QStringList words = spaced.split(u' ', Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(u' ');
}

QMap<QString, QString> sectionFormFieldErrors(const QList<const SectionField *> &fields,
                                              const Json &settings)
{
    QMap<QString, QString> errors;
    for (const SectionField *field : fields) {
        const bool link = field->key == u"link"_s || field->key.endsWith(u"_link"_s);
        if (field->kind != SectionFieldKind::text || !link)
            continue;
        if (const std::optional<QString> error =
                storefrontLinkError(sectionFormShownText(settings, *field)))
            errors.insert(field->key, *error);
    }
    return errors;
}

int sectionFormWholeNumber(const QString &text, int fallback)
{
    const auto parsed = json::parseIntegerText(text.trimmed());
    if (!parsed || *parsed > INT_MAX || *parsed < INT_MIN)
        return fallback;
    return int(*parsed);
}

Json sectionFormStored(const Json &settings, const SectionField &field)
{
    if (field.key.isEmpty())
        return Json();
    const Json &holder =
        field.parent.isEmpty() ? settings : json::member(settings, field.parent.toStdString());
    const Json &value = json::member(holder, field.key.toStdString());
    if (value.is_null() && !field.alsoReads.isEmpty())
        return json::member(holder, field.alsoReads.toStdString());
    return value;
}

QString sectionFormStoredText(const Json &settings, const SectionField &field)
{
    const Json value = sectionFormStored(settings, field);
    return value.is_null() ? QString() : json::textOf(value);
}

QString sectionFormReadOnlyText(const Json &settings, const SectionField &field)
{
    return json::textOf(sectionFormStored(settings, field));
}

SectionFormImage sectionFormImage(const Json &settings, const SectionField &field)
{
    const Json value = sectionFormStored(settings, field);
    const QString path = value.is_null() ? QString() : json::textOf(value);
    SectionFormImage out;
    out.fileName = path.isEmpty() ? u"No image selected"_s : path.mid(path.lastIndexOf(u'/') + 1);
    out.present = settings.contains(field.key.toStdString()) && !value.is_null();
    out.removable = out.present && !json::textOf(value).isEmpty();
    return out;
}

QString sectionFormShownText(const Json &settings, const SectionField &field)
{
    const Json value = sectionFormStored(settings, field);
    if (field.kind == SectionFieldKind::tags)
        return sectionFormCsv(value);
    if (value.is_null()) {
        const Json fallback = field.fallbackOf ? field.fallbackOf(settings) : field.fallback;
        return fallback.is_null() ? QString() : json::textOf(fallback);
    }
    return json::textOf(value);
}

bool sectionFormShownToggle(const Json &settings, const SectionField &field)
{
    const Json value = sectionFormStored(settings, field);
    if (value.is_boolean())
        return value.get<bool>();
    return field.fallback.is_boolean() && field.fallback.get<bool>();
}

double sectionFormShownSlider(const Json &settings, const SectionField &field)
{
    return std::clamp(
        sectionFormDouble(sectionFormStored(settings, field), sectionFormDouble(field.fallback, 0)),
        0.0, 100.0);
}

void sectionFormStoreJson(Json &settings, const SectionField &field, Json value)
{
    if (field.key.isEmpty())
        return;
    sectionTarget(settings, field)[field.key.toStdString()] = std::move(value);
}

void sectionFormStoreText(Json &settings, const SectionField &field, const QString &text)
{
    Json value;
    switch (field.kind) {
    case SectionFieldKind::number: {
        const auto whole = json::parseIntegerText(text.trimmed());
        if (field.keepsText && (!whole || *whole > INT_MAX || *whole < INT_MIN))
            value = text.toStdString();
        else
            value = sectionFormWholeNumber(text, field.numberFallback);
        break;
    }
    case SectionFieldKind::tags: {
        value = Json::array();
        for (const QString &tag : sectionFormParseCsv(text))
            value.push_back(tag.toStdString());
        break;
    }
    case SectionFieldKind::select:
        value = field.storesNumber ? Json(sectionFormWholeNumber(text, field.numberFallback))
                                   : Json(text.toStdString());
        break;
    default:
        value = text.toStdString();
        break;
    }
    sectionFormStoreJson(settings, field, std::move(value));
}

void sectionFormStoreToggle(Json &settings, const SectionField &field, bool on)
{
    sectionFormStoreJson(settings, field, on);
}

void sectionFormStoreSlider(Json &settings, const SectionField &field, double value)
{
    sectionFormStoreJson(settings, field, int(std::lround(std::clamp(value, 0.0, 100.0))));
}

void sectionFormStoreImage(Json &settings, const SectionField &field,
                           const std::optional<QString> &path)
{
    sectionFormStoreJson(settings, field, path ? Json(path->toStdString()) : Json());
}

QList<QList<bool>> sectionFormRowsShown(const QList<SectionFieldGroup> &groups,
                                        const Json &settings)
{
    QList<QList<bool>> shown;
    shown.reserve(groups.size());
    for (const SectionFieldGroup &group : groups) {
        QList<bool> rows;
        rows.reserve(group.fields.size());
        for (const SectionField &field : group.fields)
            rows.push_back((!field.shows || field.shows(settings)) &&
                           sectionFormConditionsHold(field.when, settings));
        shown.push_back(std::move(rows));
    }
    return shown;
}

QString sectionFormRecordId(const Json &record)
{
    const Json &id = json::member(record, "id");
    return id.is_null() ? QString() : json::textOf(id);
}

QString sectionFormRecordLabel(const Json &record, const QString &fallback)
{
    for (const char *key : {"title", "name"}) {
        const QString text = json::toQString(json::member(record, key));
        if (!text.isEmpty())
            return text;
    }
    return fallback;
}

bool sectionFormConditionsHold(const Json &conditions, const Json &settings)
{
    if (!conditions.is_object())
        return true;
    for (auto it = conditions.begin(); it != conditions.end(); ++it) {
        const Json &current = json::member(settings, it.key());
        const Json &wanted = it.value();
        if (wanted.is_array() ? std::find(wanted.begin(), wanted.end(), current) == wanted.end()
                              : wanted != current)
            return false;
    }
    return true;
}

QStringList sectionFormStoredIds(const Json &value)
{
    QStringList ids;
    if (value.is_array()) {
        for (const Json &entry : value)
            ids << json::textOf(entry);
    }
    return ids;
}

QStringList sectionFormToggledIds(const QStringList &selected, const QString &id, bool on)
{
    QStringList ids;
    for (const QString &entry : selected) {
        if (!ids.contains(entry) && entry != id)
            ids << entry;
    }
    if (on)
        ids << id;
    return ids;
}

Json sectionFormRepeaterItems(const SectionFormCopy &copy, const SectionField &field)
{
    return blockListObjects(field.sectionBlocks ? copy.blocks
                                                : sectionFormStored(copy.settings, field));
}

void sectionFormStoreRepeater(SectionFormCopy &copy, const SectionField &field, const Json &items)
{
    if (field.sectionBlocks)
        copy.blocks = items.is_array() ? items : Json::array();
    else
        sectionFormStoreJson(copy.settings, field, items);
}

Json sectionFormCollectionCardTemplate()
{
    return Json{{"collection_id", ""},
                {"title", ""},
                {"subtitle", ""},
                {"background_color", ""},
                {"button_text", ""}};
}

} // namespace kelvra
