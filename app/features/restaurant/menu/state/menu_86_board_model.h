#pragma once
// What the 86 board shows, without its widgets: every item of the back office's menu state
// grouped by category, the sold-out count over all of them, the search and "86 only" filters,
// the grid's column count and the board's texts.

#include "data/models/restaurant/menu_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

// The part of an item a tile shows and a tap needs.
struct Menu86BoardTile {
    QString id;
    QString name;
    Money price;
    bool soldOut = false;

    bool operator==(const Menu86BoardTile &) const = default;
};

struct Menu86BoardSection {
    // The items' categoryId, the empty text included.
    QString key;
    // The category's name, or "Uncategorized" when no loaded category has the key.
    QString title;
    QList<Menu86BoardTile> tiles;

    bool operator==(const Menu86BoardSection &) const = default;
};

struct Menu86BoardFilter {
    // Not trimmed: a trailing space must match a space.
    QString search;
    bool soldOutOnly = false;
};

// Items with isSoldOut, whatever the filters hide.
int menu86SoldOutCount(const QList<MenuItemModel> &items);

// Whether an item passes the filter: sold out when soldOutOnly, and its lower-cased name
// holding the lower-cased search text when that is not empty. Inactive items pass too.
bool menu86BoardShows(const MenuItemModel &item, const Menu86BoardFilter &filter);

// The shown items grouped by categoryId, each group in the items' order, the groups ordered by
// their category's sortOrder (a key of no loaded category, the empty one included, counts as
// 999); groups of equal order keep the order their first item came in.
QList<Menu86BoardSection> menu86BoardSections(const QList<MenuItemModel> &items,
                                              const QList<MenuCategoryModel> &categories,
                                              const Menu86BoardFilter &filter);

// A section's grid: one column per 220 units of its width, from 1 to 6.
int menu86BoardColumns(int sectionWidth);

// "3 out"; empty for none, when the title shows no pill.
QString menu86CountPillText(int soldOutCount);
// With no shown item: "Nothing is 86'd right now" under "86 only", else "No items match".
QString menu86EmptyMessage(bool soldOutOnly);
// "<name> — available" after marking available, "<name> — 86'd" after marking sold out.
QString menu86ToggledMessage(const QString &name, bool markedAvailable);

inline constexpr int kMenu86UnknownCategoryOrder = 999;
inline constexpr int kMenu86TileHeight = 96;
inline constexpr int kMenu86ColumnWidth = 220;
inline constexpr int kMenu86MaxColumns = 6;

} // namespace kelvra
