#include "features/storefront/state/menu_editor_rules.h"

#include "features/storefront/state/theme_editor_documents.h"

#include <QtCore/QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Json menuRulesListJson(const QList<Json> &entries)
{
    Json out = Json::array();
    for (const Json &entry : entries)
        out.push_back(entry);
    return out;
}

} // namespace

QString menuItemTitle(const Json &item)
{
    if (json::member(item, "label").is_null())
        return u"Menu item"_s;
    return themeEditorText(item, "label");
}

QString menuItemSubtitle(const Json &item)
{
    QStringList parts;
    const QString url = themeEditorText(item, "url");
    if (!url.isEmpty())
        parts << url;
    const Json &children = json::member(item, "children");
    if (children.is_array() && !children.empty())
        parts << QString::number(children.size()) + u" child links"_s;
    const Json &mega = json::member(item, "mega_menu");
    if (mega.is_object() && json::member(mega, "enabled") == Json(true))
        parts << u"Mega menu"_s;
    return parts.join(u" · "_s);
}

QList<Json> menuItemsMoved(QList<Json> items, int from, int dropRow)
{
    if (from < 0 || from >= items.size() || dropRow < 0 || dropRow > items.size())
        return items;
    const int to = dropRow > from ? dropRow - 1 : dropRow;
    Json moved = items.takeAt(from);
    items.insert(to, std::move(moved));
    return items;
}

QString menuWidthOf(const Json &stored)
{
    if (!stored.is_string())
        return u"100%"_s;
    const QString width = QString::fromStdString(stored.get<std::string>());
    if (width == u"md"_s)
        return u"750px"_s;
    if (width == u"lg"_s)
        return u"900px"_s;
    if (width == u"xl"_s)
        return u"1100px"_s;
    if (width == u"full"_s || width == u"100vw"_s)
        return u"100%"_s;
    return width;
}

QList<std::pair<QString, QString>> menuWidthChoices(const QString &width)
{
    QList<std::pair<QString, QString>> choices{{u"600px"_s, u"Small"_s},
                                               {u"750px"_s, u"Medium"_s},
                                               {u"900px"_s, u"Large"_s},
                                               {u"1100px"_s, u"Extra large"_s},
                                               {u"100%"_s, u"Full width"_s}};
    const bool known = std::any_of(choices.cbegin(), choices.cend(),
                                   [&width](const auto &choice) { return choice.first == width; });
    if (!known)
        choices.append({width, u"Custom ("_s + width + u')'});
    return choices;
}

QString menuColumnTitle(const Json &column)
{
    const Json &title = json::member(column, "title");
    if (title.is_string() && !title.get<std::string>().empty())
        return QString::fromStdString(title.get<std::string>());
    return u"Untitled column"_s;
}

QString menuColumnSubtitle(const Json &column)
{
    if (!column.is_object() || !column.contains("source"))
        return u"static"_s;
    return themeEditorText(column, "source");
}

NavigationItemDraft navigationItemDraft(const std::optional<Json> &item, int depth)
{
    NavigationItemDraft draft;
    draft.item = item;
    draft.depth = depth;
    const Json stored = item ? *item : Json::object();
    draft.label = themeEditorText(stored, "label");
    draft.url = themeEditorText(stored, "url");
    draft.children = themeEditorList(json::member(stored, "children"));
    draft.mega = themeEditorMap(json::member(stored, "mega_menu"));
    draft.enabled = json::member(draft.mega, "enabled") == Json(true);
    draft.width = menuWidthOf(json::member(draft.mega, "width"));
    draft.columns = themeEditorList(json::member(draft.mega, "columns"));
    return draft;
}

std::optional<QString> navigationItemProblem(const NavigationItemDraft &draft)
{
    if (draft.depth == 1 && draft.enabled && draft.columns.isEmpty())
        return u"Add at least one column for the mega menu."_s;
    return std::nullopt;
}

Json navigationItemSaved(const NavigationItemDraft &draft)
{
    Json out = draft.item && draft.item->is_object() ? *draft.item : Json::object();
    out["label"] = draft.label.trimmed().toStdString();
    out["url"] = draft.url.trimmed().toStdString();
    out["children"] = menuRulesListJson(draft.children);
    if (draft.depth == 1) {
        Json mega = draft.mega;
        mega["enabled"] = draft.enabled;
        mega["width"] = draft.width.toStdString();
        mega["columns"] = menuRulesListJson(draft.columns);
        out["mega_menu"] = std::move(mega);
    }
    return out;
}

} // namespace kelvra
