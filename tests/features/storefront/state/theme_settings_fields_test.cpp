// The theme settings form's rules without widgets: the chosen fonts and their list, the
// preview weights, the announcement bar's older keys, which header rows show, and what each
// group sends.

#include "features/storefront/state/theme_settings_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const ThemeSettingField &themeSettingsTestRow(const QString &group, const QString &label,
                                              ThemeSettingPlace *place = nullptr)
{
    for (const ThemeSettingFieldGroup &table : themeSettingFieldGroups(group)) {
        for (const ThemeSettingField &field : table.fields) {
            if (field.label == label) {
                if (place)
                    *place = table.place;
                return field;
            }
        }
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    static const ThemeSettingField none;
    return none;
}

QStringList themeSettingsTestShown(const QString &group, const Json &settings)
{
    QStringList out;
    for (const ThemeSettingFieldGroup &table : themeSettingFieldGroups(group)) {
        for (const ThemeSettingField &field : table.fields) {
            if (themeSettingRowShown(settings, field))
                out << field.label;
        }
    }
    return out;
}

} // namespace

TEST(ThemeSettingsFields, ABlankHeadingFontIsInterAndTheTypographySaveSendsIt)
{
    for (const Json &stored : {Json(), Json("   "), Json("")}) {
        Json theme{{"body_font", "Lato"}, {"base_font_size", " 17px "}};
        if (!stored.is_null())
            theme["heading_font"] = stored;
        const ThemeSettingsCopy copy = themeSettingsCopy(u"typography"_s, theme);
        EXPECT_EQ(copy.headingFont, u"Inter"_s) << stored.dump();
        EXPECT_EQ(
            themeSettingsPayload(copy),
            (Json{{"heading_font", "Inter"}, {"body_font", "Lato"}, {"base_font_size", "17px"}}));
    }
    // A family with spaces around it is kept as stored.
    EXPECT_EQ(themeSettingsFont(Json(" Lato")), u" Lato"_s);
}

TEST(ThemeSettingsFields, TheFontListEndsWithUploadedThenChosenFamiliesEachOnce)
{
    const QList<Json> uploaded{Json{{"family", "Harbour Serif"}}, Json{{"family", "Roboto"}},
                               Json{{"url", "/f.ttf"}}};
    const QStringList items = themeSettingsFontItems(uploaded, u"Harbour Serif"_s, u"Comic Neue"_s);
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items.first(), u"Inter"_s);
    EXPECT_EQ(items[14], u"DM Sans"_s);
    EXPECT_EQ(items[15], u"Harbour Serif"_s);
    // Neither built in nor uploaded: listed last.
    EXPECT_EQ(items.last(), u"Comic Neue"_s);
    EXPECT_EQ(items.count(u"Roboto"_s), 1);
}

TEST(ThemeSettingsFields, PreviewWeightsAreHeldToTheNineSteps)
{
    const std::pair<Json, int> cases[] = {
        {Json(950), 900},   {Json("50"), 100}, {Json("x"), 400},   {Json(), 400},
        {Json("700"), 700}, {Json(-300), 100}, {Json("250"), 200}, {Json(400.5), 400},
    };
    for (const auto &[weight, preview] : cases)
        EXPECT_EQ(themeSettingsPreviewWeight(weight), preview) << weight.dump();
    EXPECT_EQ(themeSettingsFontSubtitle(Json{{"weight", "x"}}), u"x · normal"_s);
    EXPECT_EQ(themeSettingsFontSubtitle(Json{{"style", "italic"}}), u"400 · italic"_s);
}

TEST(ThemeSettingsFields, TheFlatAnnouncementKeysShowUntilTheBarIsWrittenAndStayAfter)
{
    Json settings{{"show_announcement_bar", true},
                  {"announcement_text", "Free delivery"},
                  {"announcement_link", "/sale"}};
    const Json shown = themeAnnouncementBarSettings(settings);
    EXPECT_EQ(shown.at("enabled"), true);
    EXPECT_EQ(shown.at("text"), "Free delivery");
    EXPECT_EQ(shown.at("link"), "/sale");
    EXPECT_EQ(shown.at("link_label"), "Shop now");
    EXPECT_EQ(shown.at("background_color"), "#1f1f1f");
    EXPECT_EQ(shown.at("dismissible"), false);
    EXPECT_TRUE(themeSettingsTestShown(u"header"_s, settings).contains(u"Announcement text"_s));

    ThemeSettingPlace place = ThemeSettingPlace::header;
    const ThemeSettingField &toggle =
        themeSettingsTestRow(u"header"_s, u"Show announcement bar"_s, &place);
    EXPECT_TRUE(themeSettingShownToggle(settings, place, toggle));
    themeSettingStore(settings, place, toggle, false);
    EXPECT_EQ(settings.at("announcement_bar"), (Json{{"enabled", false}}));
    EXPECT_EQ(settings.at("show_announcement_bar"), true);
    EXPECT_FALSE(themeSettingShownToggle(settings, place, toggle));
    EXPECT_FALSE(themeSettingsTestShown(u"header"_s, settings).contains(u"Announcement text"_s));
    // Only the nested map is written; its missing members still fall back.
    themeSetAnnouncementSetting(settings, u"text"_s, "Sale today");
    EXPECT_EQ(settings.at("announcement_bar"), (Json{{"enabled", false}, {"text", "Sale today"}}));
    EXPECT_EQ(themeAnnouncementBarSettings(settings).at("link"), "/sale");
    // A non-map "announcement_bar" is replaced by a map, not written into.
    Json broken{{"announcement_bar", "yes"}};
    themeSetAnnouncementSetting(broken, u"enabled"_s, true);
    EXPECT_EQ(broken.at("announcement_bar"), (Json{{"enabled", true}}));
}

TEST(ThemeSettingsFields, HeaderRowsShowForTheirLayoutAndPresetAndKeepTheirValues)
{
    const QStringList colours{u"Header background"_s, u"Header text"_s,
                              u"Menu text"_s,         u"Menu hover"_s,
                              u"Active link"_s,       u"Dropdown background"_s,
                              u"Dropdown text"_s,     u"Dropdown hover background"_s};
    const QStringList topbar{u"Show utility top bar"_s, u"Show QR / scan action"_s,
                             u"Show wishlist action"_s};
    Json settings = Json::object();
    QStringList shown = themeSettingsTestShown(u"header"_s, settings);
    for (const QString &label : colours + topbar)
        EXPECT_FALSE(shown.contains(label)) << label.toStdString();

    settings = Json{{"header_layout", "topbar-search"},
                    {"header_color_preset", "custom"},
                    {"nav_hover_color", "#ff0000"}};
    shown = themeSettingsTestShown(u"header"_s, settings);
    for (const QString &label : colours + topbar)
        EXPECT_TRUE(shown.contains(label)) << label.toStdString();
    EXPECT_EQ(themeSettingShownText(settings, ThemeSettingPlace::header,
                                    themeSettingsTestRow(u"header"_s, u"Header background"_s), {}),
              u"#ffffff"_s);

    // Another preset hides them; what was set stays in the settings.
    settings["header_color_preset"] = "dark";
    EXPECT_FALSE(themeSettingsTestShown(u"header"_s, settings).contains(u"Menu hover"_s));
    EXPECT_EQ(settings.at("nav_hover_color"), "#ff0000");
    // A header switch is on unless stored exactly false.
    const ThemeSettingField &shadow = themeSettingsTestRow(u"header"_s, u"Header shadow"_s);
    for (const auto &[value, on] :
         {std::pair{Json(), true}, {Json(false), false}, {Json("false"), true}, {Json(0), true}}) {
        Json stored = value.is_null() ? Json::object() : Json{{"header_shadow", value}};
        EXPECT_EQ(themeSettingShownToggle(stored, ThemeSettingPlace::header, shadow), on)
            << value.dump();
    }
}

TEST(ThemeSettingsFields, TheCartDrawerReadsItsMapAndTheAccentFallsBackToThePrimaryBox)
{
    Json settings{{"cart_drawer", {{"title", "Basket"}}}, {"header_style", "sticky"}};
    ThemeSettingPlace place = ThemeSettingPlace::header;
    const ThemeSettingField &title = themeSettingsTestRow(u"cart"_s, u"Title"_s, &place);
    EXPECT_EQ(place, ThemeSettingPlace::cart);
    EXPECT_EQ(themeSettingShownText(settings, place, title, {}), u"Basket"_s);
    const ThemeSettingField &accent = themeSettingsTestRow(u"cart"_s, u"Progress accent"_s);
    EXPECT_EQ(themeSettingShownText(settings, place, accent, u"#1E40AF"_s), u"#1E40AF"_s);
    const ThemeSettingField &threshold =
        themeSettingsTestRow(u"cart"_s, u"Threshold (0 disables progress)"_s);
    EXPECT_EQ(themeSettingShownText(settings, place, threshold, {}), u"0"_s);
    themeSettingStore(settings, place, threshold, " 250 ");
    EXPECT_EQ(themeCartDrawerSettings(settings),
              (Json{{"title", "Basket"}, {"free_shipping_threshold", " 250 "}}));
}

TEST(ThemeSettingsFields, EachGroupSendsOnlyItsOwnMembers)
{
    const Json theme{{"name", "  Harbour "},
                     {"primary_color", " #1E40AF"},
                     {"container_width", 1200},
                     {"border_radius", 8},
                     {"settings", {{"header_style", "sticky"}}},
                     {"social_links", {{"instagram", " https://instagram.com/x "}}},
                     {"custom_fonts", Json::array({Json{{"family", "A"}}, "not a map"})}};
    struct Case {
        const char *group;
        Json payload;
    };
    const Case cases[] = {
        {"general", Json{{"name", "Harbour"}}},
        {"header", Json{{"settings", {{"header_style", "sticky"}}}}},
        {"cart", Json{{"settings", {{"header_style", "sticky"}}}}},
        {"colors", Json{{"primary_color", "#1E40AF"},
                        {"secondary_color", ""},
                        {"accent_color", ""},
                        {"background_color", ""},
                        {"text_color", ""}}},
        {"layout", Json{{"container_width", "1200"}, {"border_radius", "8"}}},
        {"social", Json{{"social_links",
                         {{"facebook", ""},
                          {"instagram", "https://instagram.com/x"},
                          {"twitter", ""},
                          {"youtube", ""},
                          {"tiktok", ""},
                          {"pinterest", ""}}}}},
        {"navigation", Json::object()},
    };
    for (const Case &each : cases) {
        const ThemeSettingsCopy copy = themeSettingsCopy(QString::fromLatin1(each.group), theme);
        EXPECT_EQ(themeSettingsPayload(copy), each.payload) << each.group;
    }
    EXPECT_EQ(themeSettingsCopy(u"typography"_s, theme).customFonts.size(), 1);
    // A "settings" that is no map reads as an empty one.
    EXPECT_EQ(themeSettingsCopy(u"header"_s, Json{{"settings", "x"}}).settings, Json::object());
}
