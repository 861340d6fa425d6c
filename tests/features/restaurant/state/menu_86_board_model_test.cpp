// The 86 board's grouping, order, filters and texts, from plain records: sections in category
// order with the unknown and empty keys at 999, the count over everything, the untrimmed
// case-blind search, and the column rule.

#include "features/restaurant/menu/state/menu_86_board_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

MenuItemModel menu86Item(const char *id, const char *name, const char *category,
                         bool soldOut = false, bool active = true)
{
    MenuItemModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = QString::fromUtf8(name);
    fields.categoryId = QString::fromUtf8(category);
    fields.priceCents = 750;
    fields.isSoldOut = soldOut;
    fields.isActive = active;
    return MenuItemModel(fields);
}

MenuCategoryModel menu86Category(const char *id, const char *name, int sortOrder)
{
    MenuCategoryModel::Fields fields;
    fields.id = QString::fromUtf8(id);
    fields.name = QString::fromUtf8(name);
    fields.sortOrder = sortOrder;
    return MenuCategoryModel(fields);
}

QStringList menu86Titles(const QList<Menu86BoardSection> &sections)
{
    QStringList out;
    for (const Menu86BoardSection &section : sections) {
        QStringList ids;
        for (const Menu86BoardTile &tile : section.tiles)
            ids << tile.id;
        out << section.title + u": "_s + ids.join(u',');
    }
    return out;
}

const QList<MenuCategoryModel> kMenu86Categories{
    menu86Category("DRINKS", "Drinks", 30), menu86Category("MAINS", "Mains", 10),
    menu86Category("LATE", "Late", 1200), menu86Category("SOUPS", "Soups", 20)};

} // namespace

TEST(Menu86BoardModelTest, GroupsByCategoryOrderWithUnknownKeysAt999)
{
    const QList<MenuItemModel> items{menu86Item("I1", "Cola", "DRINKS"),
                                     menu86Item("I2", "Soup", "SOUPS", true),
                                     menu86Item("I3", "Bread", ""),
                                     menu86Item("I4", "Steak", "MAINS"),
                                     menu86Item("I5", "Ghost", "GONE"),
                                     menu86Item("I6", "Fries", ""),
                                     menu86Item("I7", "Lemonade", "DRINKS"),
                                     menu86Item("I8", "Night fry", "LATE"),
                                     menu86Item("I9", "Old", "GONE2", false, false)};
    const QList<Menu86BoardSection> sections = menu86BoardSections(items, kMenu86Categories, {});
    EXPECT_EQ(
        menu86Titles(sections),
        (QStringList{u"Mains: I4"_s, u"Soups: I2"_s, u"Drinks: I1,I7"_s, u"Uncategorized: I3,I6"_s,
                     u"Uncategorized: I5"_s, u"Uncategorized: I9"_s, u"Late: I8"_s}))
        << "one section per unknown key, each at 999, inactive items kept";
    ASSERT_EQ(sections.size(), 7);
    EXPECT_EQ(sections[1].tiles[0],
              (Menu86BoardTile{u"I2"_s, u"Soup"_s, Money::fromCents(750), true}));
    EXPECT_EQ(sections[3].key, QString());
    EXPECT_EQ(sections[4].key, u"GONE"_s);
}

TEST(Menu86BoardModelTest, FiltersBySoldOutAndUntrimmedCaseBlindSearchButCountsEverything)
{
    const QList<MenuItemModel> items{
        menu86Item("I1", "Cheeseburger", "MAINS", true), menu86Item("I2", "Soup", "SOUPS", true),
        menu86Item("I3", "Veggie Burger", "MAINS"), menu86Item("I4", "Cola", "DRINKS", true)};
    EXPECT_EQ(menu86SoldOutCount(items), 3);
    EXPECT_EQ(menu86CountPillText(menu86SoldOutCount(items)), u"3 out"_s);
    EXPECT_EQ(menu86CountPillText(0), QString()) << "no pill without a sold-out item";

    struct Case {
        const char *search;
        bool soldOutOnly;
        QStringList shown;
    };
    const Case cases[] = {
        {"BURGER", false, {u"Mains: I1,I3"_s}},
        {"BURGER", true, {u"Mains: I1"_s}},
        {"burger ", false, {}},
        {"veggie ", false, {u"Mains: I3"_s}},
        {"", true, {u"Mains: I1"_s, u"Soups: I2"_s, u"Drinks: I4"_s}},
        {"zzz", false, {}},
    };
    for (const Case &c : cases) {
        const Menu86BoardFilter filter{QString::fromUtf8(c.search), c.soldOutOnly};
        EXPECT_EQ(menu86Titles(menu86BoardSections(items, kMenu86Categories, filter)), c.shown)
            << "search '" << c.search << "' 86 only " << c.soldOutOnly;
    }
    EXPECT_TRUE(menu86BoardSections({menu86Item("I9", "Tea", "DRINKS")}, kMenu86Categories,
                                    {QString(), true})
                    .isEmpty());
}

TEST(Menu86BoardModelTest, ColumnsAndTexts)
{
    for (const auto &[width, columns] : std::initializer_list<std::pair<int, int>>{
             {0, 1}, {219, 1}, {440, 2}, {659, 2}, {1100, 5}, {1320, 6}, {4000, 6}})
        EXPECT_EQ(menu86BoardColumns(width), columns) << width;
    EXPECT_EQ(menu86EmptyMessage(true), u"Nothing is 86'd right now"_s);
    EXPECT_EQ(menu86EmptyMessage(false), u"No items match"_s);
    EXPECT_EQ(menu86ToggledMessage(u"Soup"_s, true), u"Soup — available"_s);
    EXPECT_EQ(menu86ToggledMessage(u"Soup"_s, false), u"Soup — 86'd"_s);
}
