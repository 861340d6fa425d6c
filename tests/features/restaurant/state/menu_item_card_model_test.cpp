// The item card's words and rules without its widget: which dietary marks the first two tags
// give, the price with its code, the picture's address and who takes a tap.

#include "features/restaurant/common/state/menu_item_card_model.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

MenuItemModel menuCardModelItem(double price, bool soldOut = false, QStringList tags = {},
                                std::optional<QString> imageUrl = std::nullopt, bool active = true)
{
    MenuItemModel::Fields fields;
    fields.id = u"I7"_s;
    fields.name = u"Fish"_s;
    fields.priceCents = toCents(price);
    fields.isSoldOut = soldOut;
    fields.isActive = active;
    fields.dietaryTags = std::move(tags);
    fields.imageUrl = std::move(imageUrl);
    return MenuItemModel(fields);
}

} // namespace

TEST(MenuItemCardModelTest, MarksPriceAndTaps)
{
    EXPECT_EQ(menuItemCardMarks({u"Vegan"_s, u"HOT"_s, u"gf"_s}),
              (QList<MenuDietaryMark>{MenuDietaryMark::vegan, MenuDietaryMark::spicy}));
    struct Case {
        const char *tag;
        MenuDietaryMark mark;
    };
    const Case cases[] = {
        {"vegetarian", MenuDietaryMark::vegetarian},
        {"VEG", MenuDietaryMark::vegetarian},
        {"Gluten-Free", MenuDietaryMark::glutenFree},
        {"spicy", MenuDietaryMark::spicy},
        {"gluten free", MenuDietaryMark::other},
        {" vegan", MenuDietaryMark::other},
        {"", MenuDietaryMark::other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(menuDietaryMark(QString::fromUtf8(c.tag)), c.mark) << c.tag;
    EXPECT_EQ(menuItemCardPrice(Money::fromCents(1250), u"MVR"_s), u"MVR 12.50"_s);
    EXPECT_EQ(menuItemCardPrice(Money(), u"MVR"_s), u"MVR 0.00"_s);
    EXPECT_EQ(menuItemCardPrice(Money::fromCents(700), u"USD"_s), u"USD 7.00"_s);
    EXPECT_EQ(menuItemCardImageUrl(menuCardModelItem(1, false, {}, u""_s)), std::nullopt);
    EXPECT_FALSE(menuItemCardTakesTaps(menuCardModelItem(1, true), true));
    EXPECT_FALSE(menuItemCardTakesTaps(menuCardModelItem(1), false));
    EXPECT_TRUE(menuItemCardTakesTaps(menuCardModelItem(1, false, {}, {}, false), true))
        << "an inactive item is the caller's business";
}
