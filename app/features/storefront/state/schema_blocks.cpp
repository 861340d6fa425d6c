#include "features/storefront/state/schema_blocks.h"

#include "features/storefront/state/theme_editor_documents.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A stored value as the block dialog shows it: null as nothing, a text unquoted.
QString schemaBlockValueText(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

const SchemaBlockField *schemaBlockFieldOf(const QList<SchemaBlockField> &fields, QLatin1String key)
{
    for (const SchemaBlockField &field : fields) {
        if (field.key == key)
            return &field;
    }
    return nullptr;
}

} // namespace

Json blockListMoved(const Json &blocks, int from, int to)
{
    if (!blocks.is_array())
        return Json::array();
    QList<Json> list;
    for (const Json &block : blocks)
        list.push_back(block);
    Json out = Json::array();
    for (const Json &block : themeEditorReordered(list, from, to))
        out.push_back(block);
    return out;
}

Json blockListObjects(const Json &items)
{
    Json out = Json::array();
    if (!items.is_array())
        return out;
    for (const Json &item : items) {
        if (item.is_object())
            out.push_back(item);
    }
    return out;
}

QString schemaBlockTitle(const Json &block, int place)
{
    for (const char *key : {"title", "heading", "name"}) {
        const Json &value = json::member(block, key);
        if (!value.is_null())
            return json::textOf(value);
    }
    return u"Item "_s + QString::number(place + 1);
}

QString schemaBlockRowKey(const Json &block, int place)
{
    const Json &id = json::member(block, "id");
    return u"schema-block-"_s + QString::number(place) + u"-"_s +
           (id.is_null() ? schemaBlockTitle(block, place) : json::textOf(id));
}

QString schemaBlockSubtitle(const Json &block)
{
    QStringList parts;
    if (block.is_object()) {
        for (const auto &[key, value] : block.items()) {
            if (key != "id")
                parts << QString::fromStdString(key) + u": "_s + schemaBlockValueText(value);
        }
    }
    return parts.join(u" · "_s);
}

Json schemaBlockItem(const std::optional<Json> &itemTemplate, const Json &block)
{
    Json item = itemTemplate ? json::objectOrEmpty(*itemTemplate) : Json::object();
    if (block.is_object()) {
        for (const auto &[key, value] : block.items())
            item[key] = value;
    }
    return item;
}

QString SchemaBlockField::caption() const
{
    return QString(key).replace(u'_', u' ');
}

int SchemaBlockField::lines() const
{
    return key == u"content"_s || key == u"description"_s ? 4 : 1;
}

QList<SchemaBlockField> schemaBlockFields(const std::optional<Json> &item)
{
    if (!item)
        return {{u"title"_s, {}, false, {}}, {u"content"_s, {}, false, {}}};
    QList<SchemaBlockField> fields;
    if (!item->is_object())
        return fields;
    for (const auto &[key, value] : item->items()) {
        if (key == "id")
            continue;
        SchemaBlockField field{QString::fromStdString(key), schemaBlockValueText(value), false, {}};
        if (value.is_array() || value.is_object()) {
            field.readOnly = true;
            field.kept = value;
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

std::optional<QString> schemaBlockSaveError(const QList<SchemaBlockField> &fields)
{
    const SchemaBlockField *collection = schemaBlockFieldOf(fields, "collection_id"_L1);
    if (collection && collection->text.isEmpty())
        return u"Choose a collection for this override."_s;
    static const QRegularExpression hex(u"^#(?:[0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"_s);
    const SchemaBlockField *colour = schemaBlockFieldOf(fields, "background_color"_L1);
    if (colour && !colour->readOnly) {
        const QString text = colour->text.trimmed();
        if (!text.isEmpty() && !hex.match(text).hasMatch())
            return u"Enter a hex color such as #e7e4d8, or leave it blank."_s;
    }
    return std::nullopt;
}

Json schemaBlockResult(const QList<SchemaBlockField> &fields, const std::optional<Json> &item,
                       std::int64_t nowMicros)
{
    Json block = Json::object();
    for (const SchemaBlockField &field : fields)
        block[field.key.toStdString()] =
            field.readOnly ? field.kept : json::fromQString(field.text);
    const Json &id = item ? json::member(*item, "id") : Json();
    block["id"] = id.is_null() ? Json("block-" + std::to_string(nowMicros)) : id;
    return block;
}

QString footerColumnTitle(const Json &column)
{
    const Json &title = json::member(column, "title");
    return title.is_null() ? u"Link column"_s : json::textOf(title);
}

QString footerColumnStoredTitle(const Json &column)
{
    const Json &title = json::member(column, "title");
    return title.is_null() ? QString() : json::textOf(title);
}

QString footerColumnRowKey(const Json &column, int index)
{
    return u"footer-"_s + QString::number(index) + u"-"_s + footerColumnStoredTitle(column);
}

QString footerColumnLinks(const Json &column)
{
    const Json &links = json::member(column, "links");
    if (!links.is_array())
        return schemaBlockValueText(links);
    // Written by another client as a list: each {"label", "url"} read as its "Label:URL" line.
    QStringList lines;
    for (const Json &link : links) {
        lines << (link.is_object() ? schemaBlockValueText(json::member(link, "label")) + u":"_s +
                                         schemaBlockValueText(json::member(link, "url"))
                                   : schemaBlockValueText(link));
    }
    return lines.join(u'\n');
}

bool footerColumnSavable(const QString &title)
{
    return !title.trimmed().isEmpty();
}

Json footerColumnResult(const std::optional<Json> &column, const QString &title,
                        const QString &links)
{
    Json out =
        Json{{"title", title.trimmed().toStdString()}, {"links", links.trimmed().toStdString()}};
    if (column && column->is_object()) {
        for (const auto &[key, value] : column->items()) {
            if (key != "title" && key != "links")
                out[key] = value;
        }
    }
    return out;
}

} // namespace kelvra
