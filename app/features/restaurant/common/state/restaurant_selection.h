#pragma once
// A holder's selection kept as an id: the selected entry is looked up in the list each time, so
// it is gone as soon as the list no longer holds it.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The first entry of `items` whose id() is `selectedId`; none when nothing is selected or no
// entry has that id.
template<class Item>
std::optional<Item> restaurantSelected(const QList<Item> &items,
                                       const std::optional<QString> &selectedId)
{
    if (!selectedId)
        return std::nullopt;
    for (const Item &item : items) {
        if (item.id() == *selectedId)
            return item;
    }
    return std::nullopt;
}

} // namespace kelvra
