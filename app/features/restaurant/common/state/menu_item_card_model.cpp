#include "features/restaurant/common/state/menu_item_card_model.h"

#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

MenuDietaryMark menuDietaryMark(const QString &tag)
{
    const QString lower = tag.toLower();
    if (lower == u"vegetarian"_s || lower == u"veg"_s)
        return MenuDietaryMark::vegetarian;
    if (lower == u"vegan"_s)
        return MenuDietaryMark::vegan;
    if (lower == u"gluten-free"_s || lower == u"gf"_s)
        return MenuDietaryMark::glutenFree;
    if (lower == u"spicy"_s || lower == u"hot"_s)
        return MenuDietaryMark::spicy;
    return MenuDietaryMark::other;
}

QList<MenuDietaryMark> menuItemCardMarks(const QStringList &dietaryTags)
{
    QList<MenuDietaryMark> marks;
    for (qsizetype i = 0; i < dietaryTags.size() && i < 2; ++i)
        marks.append(menuDietaryMark(dietaryTags.at(i)));
    return marks;
}

QString menuItemCardPrice(const Money &price, const QString &currency)
{
    return formatMoneyCents(price.cents(), currency);
}

std::optional<QString> menuItemCardImageUrl(const MenuItemModel &item)
{
    if (!item.imageUrl() || item.imageUrl()->isEmpty())
        return std::nullopt;
    return item.imageUrl();
}

bool menuItemCardTakesTaps(const MenuItemModel &item, bool hasAction)
{
    return hasAction && !item.isSoldOut();
}

} // namespace kelvra
