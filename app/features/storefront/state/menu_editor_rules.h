#pragma once
// The storefront menu's rules without widgets: how the menu editor lists an item, where a
// dragged item lands, the item dialog's mega menu width and columns, and the item it saves.
//
// A menu item is the same object at every level: "label", "url", "children" (menu items) and,
// on a top-level item, "mega_menu" {"enabled", "width", "columns"}. Any other key is kept.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace kelvra {

// The card's title: the "label" as text, "Menu item" when it is absent or null.
QString menuItemTitle(const Json &item);
// The "url", the number of children + " child links" and "Mega menu" (when enabled), the
// empty ones left out, joined by " · ".
QString menuItemSubtitle(const Json &item);

// The list after a drag of the entry at `from` to Qt's drop row (counted before the entry
// leaves, so a row after the old place is one too far). Out-of-range moves change nothing.
QList<Json> menuItemsMoved(QList<Json> items, int from, int dropRow);

// The dialog's width from a stored "width": the short forms ("md", "lg", "xl", "full",
// "100vw") as their values, "100%" when absent or not text, any other text as it is.
QString menuWidthOf(const Json &stored);
// (value, caption) of the five widths, then "Custom (…)" for a width that is none of them.
QList<std::pair<QString, QString>> menuWidthChoices(const QString &width);

// A mega menu column as the item dialog lists it.
QString menuColumnTitle(const Json &column);
QString menuColumnSubtitle(const Json &column);

// What the item dialog holds while it is open.
struct NavigationItemDraft {
    // The item being edited; none for a new one.
    std::optional<Json> item;
    int depth = 1;
    QString label;
    QString url;
    QList<Json> children;
    // The stored mega menu object, read leniently; its other keys are kept.
    Json mega = Json::object();
    bool enabled = false;
    QString width = QStringLiteral("100%");
    QList<Json> columns;
};

// The draft of `item` (none for a new one) at `depth`: the lists keep their object entries.
NavigationItemDraft navigationItemDraft(const std::optional<Json> &item, int depth);
// The footer message that stops a save, or none: an enabled top-level mega menu needs a column.
std::optional<QString> navigationItemProblem(const NavigationItemDraft &draft);
// The saved item: every key of the stored one, then the trimmed "label" and "url", the
// "children" and, at the top level, the mega menu with its switch, width and columns.
Json navigationItemSaved(const NavigationItemDraft &draft);

} // namespace kelvra
