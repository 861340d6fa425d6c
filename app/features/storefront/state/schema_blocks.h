#pragma once
// The rules of the theme editor's block lists without their widgets: a repeatable block's row
// texts, the fields its dialog edits, the dialog's save check and the block it returns, the
// footer's link columns, and the order a drag gives to either list.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

// The list after a block is dragged from `from` to the drop place `to`, both counted before
// the move (a drop below the old place is lowered by one); unchanged for a place out of range.
Json blockListMoved(const Json &blocks, int from, int to);
// The entries of `items` that are objects, copied; empty when it is not a list.
Json blockListObjects(const Json &items);

// A row's title: the first of "title", "heading", "name" that is not null, else "Item " and
// the place counted from 1.
QString schemaBlockTitle(const Json &block, int place);
// Every entry but "id" as "key: value", joined by " · ".
QString schemaBlockSubtitle(const Json &block);
// The row's name in the list: "schema-block-", the place, "-" and the block's "id" text (its
// title when it has none).
QString schemaBlockRowKey(const Json &block, int place);
// What the dialog edits for a stored block: the template's entries (when given) overlaid by
// the block's own. A new block starts from the template itself.
Json schemaBlockItem(const std::optional<Json> &itemTemplate, const Json &block);

// One field of the block dialog. A list or map value has no text of its own: it is shown as
// it is and comes back unchanged.
struct SchemaBlockField {
    QString key;
    QString text;
    bool readOnly = false;
    Json kept;

    bool isCollection() const { return key == QLatin1String("collection_id"); }
    // The key with every "_" read as a blank.
    QString caption() const;
    // "content" and "description" take up to four lines.
    int lines() const;
};

// The item's entries but "id", in order, each as its text (empty for null); for no item, an
// empty "title" and "content".
QList<SchemaBlockField> schemaBlockFields(const std::optional<Json> &item);
// The message that keeps the dialog open, or none: a collection field left empty, or a
// background colour that is not "#" and 3, 4, 6 or 8 hex digits.
std::optional<QString> schemaBlockSaveError(const QList<SchemaBlockField> &fields);
// Each field's text as typed (a kept value unchanged), in order, then the item's "id" or, when
// it has none, "block-" and the microseconds given.
Json schemaBlockResult(const QList<SchemaBlockField> &fields, const std::optional<Json> &item,
                       std::int64_t nowMicros);

// A footer column's row title: its "title", or "Link column" when it has none.
QString footerColumnTitle(const Json &column);
// Its "title" as stored, empty when it has none: what the dialog's field starts with.
QString footerColumnStoredTitle(const Json &column);
// The row's name in the list: "footer-", the index, "-" and the stored title.
QString footerColumnRowKey(const Json &column, int index);
// Its "links" text; a list of {"label", "url"} reads as one "Label:URL" line each.
QString footerColumnLinks(const Json &column);
// "Save column" needs a title that is not blank.
bool footerColumnSavable(const QString &title);
// {"title", "links"} trimmed, followed by any other keys the stored column carried.
Json footerColumnResult(const std::optional<Json> &column, const QString &title,
                        const QString &links);

} // namespace kelvra
