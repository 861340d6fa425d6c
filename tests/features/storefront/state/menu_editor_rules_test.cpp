// The storefront menu's rules: how an item is listed, where a dragged item lands, the mega
// menu width and what the item dialog saves.

#include "features/storefront/state/menu_editor_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QStringList menuRulesLabels(const QList<Json> &items)
{
    QStringList out;
    for (const Json &item : items)
        out << QString::fromStdString(item.value("label", std::string()));
    return out;
}

} // namespace

TEST(MenuEditorRules, ACardIsTitledByItsLabelAndSummarisedByLinkChildrenAndMegaMenu)
{
    struct Case {
        Json item;
        QString title;
        QString subtitle;
    };
    const Json three = Json::array({Json::object(), Json::object(), Json::object()});
    const Case cases[] = {
        {Json{{"url", ""}, {"children", Json::array()}}, u"Menu item"_s, QString()},
        {Json{{"label", ""}}, QString(), QString()},
        {Json{{"label", nullptr}}, u"Menu item"_s, QString()},
        {Json{{"label", "Shop"},
              {"url", "/collections"},
              {"children", three},
              {"mega_menu", {{"enabled", true}}}},
         u"Shop"_s, u"/collections · 3 child links · Mega menu"_s},
        // A switched-off mega menu and children that are not a list say nothing.
        {Json{{"label", "Sale"}, {"children", "x"}, {"mega_menu", {{"enabled", "true"}}}},
         u"Sale"_s, QString()},
        {Json{{"label", 7}, {"children", Json::array({1})}}, u"7"_s, u"1 child links"_s},
    };
    for (const Case &each : cases) {
        EXPECT_EQ(menuItemTitle(each.item), each.title) << each.item.dump();
        EXPECT_EQ(menuItemSubtitle(each.item), each.subtitle) << each.item.dump();
    }
}

TEST(MenuEditorRules, ADropBelowTheOldPlaceLandsOneRowHigher)
{
    const QList<Json> items{Json{{"label", "A"}}, Json{{"label", "B"}}, Json{{"label", "C"}}};
    struct Case {
        int from;
        int drop;
        QStringList order;
    };
    const Case cases[] = {
        {0, 3, {u"B"_s, u"C"_s, u"A"_s}}, {0, 2, {u"B"_s, u"A"_s, u"C"_s}},
        {2, 0, {u"C"_s, u"A"_s, u"B"_s}}, {1, 1, {u"A"_s, u"B"_s, u"C"_s}},
        {1, 2, {u"A"_s, u"B"_s, u"C"_s}}, {3, 0, {u"A"_s, u"B"_s, u"C"_s}},
        {0, 4, {u"A"_s, u"B"_s, u"C"_s}},
    };
    for (const Case &each : cases)
        EXPECT_EQ(menuRulesLabels(menuItemsMoved(items, each.from, each.drop)), each.order)
            << each.from << " to " << each.drop;
}

TEST(MenuEditorRules, StoredWidthsReadAsTheirValuesAndAnUnknownOneGetsACustomChoice)
{
    const std::pair<Json, QString> widths[] = {
        {Json("md"), u"750px"_s},   {Json("lg"), u"900px"_s},   {Json("xl"), u"1100px"_s},
        {Json("full"), u"100%"_s},  {Json("100vw"), u"100%"_s}, {Json(), u"100%"_s},
        {Json(900), u"100%"_s},     {Json("sm"), u"sm"_s},      {Json("80%"), u"80%"_s},
        {Json("600px"), u"600px"_s}};
    for (const auto &[stored, width] : widths)
        EXPECT_EQ(menuWidthOf(stored), width) << stored.dump();

    const auto captions = [](const QString &width) {
        QStringList out;
        for (const auto &[value, caption] : menuWidthChoices(width))
            out << value + u'=' + caption;
        return out.join(u", "_s);
    };
    EXPECT_EQ(captions(u"900px"_s),
              u"600px=Small, 750px=Medium, 900px=Large, 1100px=Extra large, 100%=Full width"_s);
    EXPECT_TRUE(captions(u"80%"_s).endsWith(u"100%=Full width, 80%=Custom (80%)"_s));
}

TEST(MenuEditorRules, AColumnIsListedByItsTitleAndSource)
{
    EXPECT_EQ(menuColumnTitle(Json{{"title", "Fresh"}}), u"Fresh"_s);
    EXPECT_EQ(menuColumnTitle(Json{{"title", ""}}), u"Untitled column"_s);
    EXPECT_EQ(menuColumnTitle(Json{{"title", 5}}), u"Untitled column"_s);
    EXPECT_EQ(menuColumnSubtitle(Json::object()), u"static"_s);
    EXPECT_EQ(menuColumnSubtitle(Json{{"source", "collections"}}), u"collections"_s);
}

TEST(MenuEditorRules, ASavedItemKeepsItsOtherKeysAndOnlyTheTopLevelWritesAMegaMenu)
{
    const Json stored{{"id", "nav-shop"},
                      {"type", "collection"},
                      {"label", "Shop"},
                      {"children", Json::array({Json{{"label", "Fresh"}}, 4, "x"})},
                      {"mega_menu",
                       {{"enabled", true},
                        {"width", "lg"},
                        {"columns", Json::array({Json{{"title", "All"}}, nullptr})},
                        {"theme", "dark"}}}};
    NavigationItemDraft draft = navigationItemDraft(stored, 1);
    EXPECT_EQ(draft.width, u"900px"_s);
    draft.label = u"  Shop all "_s;
    draft.url = u" /collections/all "_s;
    draft.enabled = false;
    const Json saved = navigationItemSaved(draft);
    EXPECT_EQ(saved["id"], "nav-shop");
    EXPECT_EQ(saved["type"], "collection");
    EXPECT_EQ(saved["label"], "Shop all");
    EXPECT_EQ(saved["url"], "/collections/all");
    // Entries that are not objects are dropped; the switch alone turns off.
    EXPECT_EQ(saved["children"], Json::array({Json{{"label", "Fresh"}}}));
    EXPECT_EQ(saved["mega_menu"], (Json{{"enabled", false},
                                        {"width", "900px"},
                                        {"columns", Json::array({Json{{"title", "All"}}})},
                                        {"theme", "dark"}}));

    // Below the top a stored mega menu passes through as it was.
    const Json nested = navigationItemSaved(navigationItemDraft(stored, 2));
    EXPECT_EQ(nested["mega_menu"], stored["mega_menu"]);
}

TEST(MenuEditorRules, OnlyAnEnabledTopLevelMegaMenuWithoutColumnsStopsTheSave)
{
    NavigationItemDraft draft = navigationItemDraft(std::nullopt, 1);
    EXPECT_EQ(navigationItemProblem(draft), std::nullopt);
    draft.enabled = true;
    EXPECT_EQ(navigationItemProblem(draft), u"Add at least one column for the mega menu."_s);
    draft.columns.append(Json{{"title", "Fresh"}});
    EXPECT_EQ(navigationItemProblem(draft), std::nullopt);
    NavigationItemDraft nested = navigationItemDraft(
        Json{{"mega_menu", {{"enabled", true}, {"columns", Json::array()}}}}, 2);
    EXPECT_EQ(navigationItemProblem(nested), std::nullopt);
}
