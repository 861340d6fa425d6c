#pragma once
// What an order-entry item card says, without its widget: the price with its currency code,
// the dietary marks it shows, whether it has a picture and whether it takes a tap.

#include "data/models/restaurant/menu_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

enum class MenuDietaryMark { vegetarian, vegan, glutenFree, spicy, other };

// The tag lower-cased (not trimmed) and matched exactly: "vegetarian"/"veg", "vegan",
// "gluten-free"/"gf", "spicy"/"hot"; anything else is `other`.
MenuDietaryMark menuDietaryMark(const QString &tag);
// The marks of the first two tags, in list order.
QList<MenuDietaryMark> menuItemCardMarks(const QStringList &dietaryTags);

// "MVR 12.50": the code, a space and the price with two decimals.
QString menuItemCardPrice(const Money &price, const QString &currency);

// The picture's address; none when absent or empty.
std::optional<QString> menuItemCardImageUrl(const MenuItemModel &item);

// A sold-out item takes no tap, whatever the caller passed; without an action none is taken.
bool menuItemCardTakesTaps(const MenuItemModel &item, bool hasAction);

} // namespace kelvra
