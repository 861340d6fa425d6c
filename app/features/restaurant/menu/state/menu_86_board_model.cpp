#include "features/restaurant/menu/state/menu_86_board_model.h"

#include <QtCore/QHash>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace kelvra {

int menu86SoldOutCount(const QList<MenuItemModel> &items)
{
    return int(std::count_if(items.cbegin(), items.cend(),
                             [](const MenuItemModel &item) { return item.isSoldOut(); }));
}

bool menu86BoardShows(const MenuItemModel &item, const Menu86BoardFilter &filter)
{
    if (filter.soldOutOnly && !item.isSoldOut())
        return false;
    return filter.search.isEmpty() || item.name().toLower().contains(filter.search.toLower());
}

QList<Menu86BoardSection> menu86BoardSections(const QList<MenuItemModel> &items,
                                              const QList<MenuCategoryModel> &categories,
                                              const Menu86BoardFilter &filter)
{
    // The first loaded category of an id names and orders its section.
    QHash<QString, const MenuCategoryModel *> byId;
    byId.reserve(categories.size());
    for (const MenuCategoryModel &category : categories) {
        if (!byId.contains(category.id()))
            byId.insert(category.id(), &category);
    }

    QList<Menu86BoardSection> sections;
    QList<int> orders;
    QHash<QString, qsizetype> sectionOf;
    for (const MenuItemModel &item : items) {
        if (!menu86BoardShows(item, filter))
            continue;
        const QString &key = item.categoryId();
        auto found = sectionOf.constFind(key);
        if (found == sectionOf.cend()) {
            const MenuCategoryModel *category = byId.value(key, nullptr);
            found = sectionOf.insert(key, sections.size());
            sections.append({key, category ? category->name() : u"Uncategorized"_s, {}});
            orders.append(category ? category->sortOrder() : kMenu86UnknownCategoryOrder);
        }
        sections[*found].tiles.append({item.id(), item.name(), item.price(), item.isSoldOut()});
    }

    QList<qsizetype> order(sections.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&orders](qsizetype a, qsizetype b) { return orders.at(a) < orders.at(b); });
    QList<Menu86BoardSection> sorted;
    sorted.reserve(sections.size());
    for (const qsizetype index : order)
        sorted.append(std::move(sections[index]));
    return sorted;
}

int menu86BoardColumns(int sectionWidth)
{
    return std::clamp(sectionWidth / kMenu86ColumnWidth, 1, kMenu86MaxColumns);
}

QString menu86CountPillText(int soldOutCount)
{
    return soldOutCount > 0 ? QString::number(soldOutCount) + u" out"_s : QString();
}

QString menu86EmptyMessage(bool soldOutOnly)
{
    return soldOutOnly ? u"Nothing is 86'd right now"_s : u"No items match"_s;
}

QString menu86ToggledMessage(const QString &name, bool markedAvailable)
{
    return name + (markedAvailable ? u" — available"_s : u" — 86'd"_s);
}

} // namespace kelvra
