// The section form's rules without widgets: the working copy and its payload, the choice of
// form, the conversions, what each row stores, and which rows show.

#include "features/storefront/state/section_form_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const SectionField &sectionFormTestRow(const QList<SectionFieldGroup> &groups, const QString &label)
{
    for (const SectionFieldGroup &group : groups) {
        for (const SectionField &field : group.fields) {
            if (field.label == label)
                return field;
        }
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    static const SectionField none;
    return none;
}

bool sectionFormTestShown(const QList<SectionFieldGroup> &groups, const Json &settings,
                          const QString &label)
{
    const QList<QList<bool>> shown = sectionFormRowsShown(groups, settings);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        for (qsizetype r = 0; r < groups[g].fields.size(); ++r) {
            if (groups[g].fields[r].label == label)
                return shown[g][r];
        }
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    return false;
}

} // namespace

TEST(SectionFormCopyTest, DefaultsUnderSettingsAndThePayloadsFourKeys)
{
    const Json section = Json::parse(R"({"id": 7, "type": "newsletter", "name": "   ",
        "settings": {"heading": "B", "extra": 1}, "blocks": [{"a": 1}, 3, "x"]})");
    SectionFormCopy copy = sectionFormCopy(section, Json{{"columns", 4}, {"heading", "A"}});
    EXPECT_EQ(copy.id, u"7"_s);
    EXPECT_TRUE(copy.visible);
    const Json payload = sectionFormPayload(copy);
    EXPECT_EQ(payload.dump(), R"({"name":"","is_visible":true,"settings":{"columns":4,)"
                              R"("heading":"B","extra":1,"animation":""},"blocks":[{"a":1}]})");
    // The record itself is untouched.
    EXPECT_EQ(section["settings"].size(), 2u);
}

TEST(SectionFormCopyTest, OnlyTheBooleanFalseHidesAndAStrangeAnimationGoesBack)
{
    const struct {
        Json visible;
        bool expected;
    } cases[] = {{Json(), true}, {"false", true}, {0, true}, {false, false}, {true, true}};
    for (const auto &c : cases) {
        Json section{{"id", 1}, {"settings", {{"animation", "spin"}}}};
        if (!c.visible.is_null())
            section["is_visible"] = c.visible;
        const SectionFormCopy copy = sectionFormCopy(section, Json::object());
        EXPECT_EQ(copy.visible, c.expected) << c.visible.dump();
        EXPECT_EQ(sectionFormPayload(copy)["settings"]["animation"], "spin");
    }
}

TEST(SectionFormSourceTest, FirstMatchWins)
{
    const struct {
        const char *type;
        bool schemaEmpty;
        bool settingsEmpty;
        SectionFormSource expected;
    } cases[] = {
        {"hero", false, false, SectionFormSource::schema},
        {"hero", true, false, SectionFormSource::hero},
        {"footer", true, true, SectionFormSource::footer},
        {"product-price", true, false, SectionFormSource::commerce},
        {"cart-summary", true, true, SectionFormSource::commerce},
        {"featured-products", true, false, SectionFormSource::inferred},
        {"featured-products", true, true, SectionFormSource::basic},
        {"countdown", true, true, SectionFormSource::basic},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sectionFormSource(QString::fromUtf8(c.type), c.schemaEmpty, c.settingsEmpty),
                  c.expected)
            << c.type;
    }
    const QList<SectionFieldGroup> &unknown = sectionFormBasicFields(u"countdown"_s);
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown[0].fields[0].label, u"Basic settings"_s);
}

TEST(SectionFormConversionTest, CsvLabelsAndNumbers)
{
    EXPECT_EQ(sectionFormParseCsv(u" a, ,b ,c"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_TRUE(sectionFormParseCsv(u" , "_s).isEmpty());
    EXPECT_EQ(sectionFormCsv(Json::array({"a", 2, "c"})), u"a, 2, c"_s);
    EXPECT_EQ(sectionFormCsv("a,b"), QString());
    EXPECT_EQ(sectionFormLabel(u"overlay_color"_s), u"Overlay Color"_s);
    EXPECT_EQ(sectionFormLabel(u"button-text"_s), u"Button Text"_s);
    EXPECT_EQ(sectionFormLabel(u"__a__bC"_s), u"A BC"_s);
    EXPECT_EQ(sectionFormWholeNumber(u" 12 "_s, 4), 12);
    EXPECT_EQ(sectionFormWholeNumber(u"1.5"_s, 4), 4);
    EXPECT_EQ(sectionFormWholeNumber(u"99999999999"_s, 4), 4);
    EXPECT_EQ(sectionFormDouble("33.5", 1), 33.5);
    EXPECT_EQ(sectionFormDouble(true, 50), 50);
}

TEST(SectionFormStoreTest, EachRowKindStoresItsOwnForm)
{
    Json settings = Json::object();
    const QList<SectionFieldGroup> &grid = sectionFormCommerceFields(u"products-grid"_s);
    const SectionField &columns = sectionFormTestRow(grid, u"Desktop columns"_s);
    EXPECT_EQ(sectionFormShownText(settings, columns), u"3"_s);
    EXPECT_EQ(sectionFormShownText(
                  settings, sectionFormTestRow(sectionFormCommerceFields(u"collection-products"_s),
                                               u"Desktop columns"_s)),
              u"4"_s);
    sectionFormStoreText(settings, columns, u"4"_s);
    EXPECT_EQ(settings["columns"], "4");

    const QList<SectionFieldGroup> &basic = sectionFormBasicFields(u"featured-products"_s);
    sectionFormStoreText(settings, sectionFormTestRow(basic, u"Columns"_s), u"4"_s);
    EXPECT_EQ(settings["columns"], 4);
    sectionFormStoreText(settings, sectionFormTestRow(basic, u"Products to show"_s), u"many"_s);
    EXPECT_EQ(settings["products_count"], 8);
    sectionFormStoreText(settings, sectionFormTestRow(grid, u"Any matching tags"_s),
                         u" a, ,b ,c"_s);
    EXPECT_EQ(settings["rules"].dump(), R"({"tags_any":["a","b","c"]})");
    EXPECT_EQ(sectionFormShownText(settings, sectionFormTestRow(grid, u"Any matching tags"_s)),
              u"a, b, c"_s);
    // A rules value of the wrong kind is replaced by a map, not written into.
    settings["rules"] = "odd";
    sectionFormStoreText(settings, sectionFormTestRow(grid, u"Customer"_s), u"any"_s);
    EXPECT_EQ(settings["rules"].dump(), R"({"customer":"any"})");

    const QList<SectionFieldGroup> &hero = sectionFormHeroFields();
    const SectionField &opacity = sectionFormTestRow(hero, u"Overlay opacity"_s);
    EXPECT_EQ(sectionFormShownSlider(Json{{"overlay_opacity", 150}}, opacity), 100);
    EXPECT_EQ(sectionFormShownSlider(Json{{"overlay_opacity", "x"}}, opacity), 50);
    sectionFormStoreSlider(settings, opacity, 33.6);
    EXPECT_EQ(settings["overlay_opacity"], 34);
    const SectionField &image = sectionFormTestRow(hero, u"Background image"_s);
    sectionFormStoreImage(settings, image, u"themes/a.png"_s);
    EXPECT_EQ(settings["background_image"], "themes/a.png");
    sectionFormStoreImage(settings, image, std::nullopt);
    ASSERT_TRUE(settings.contains("background_image"));
    EXPECT_TRUE(settings["background_image"].is_null());

    const SectionField &show =
        sectionFormTestRow(sectionFormFooterFields(), u"Show social icons"_s);
    EXPECT_TRUE(sectionFormShownToggle(Json{{"show_social", "false"}}, show));
    EXPECT_FALSE(sectionFormShownToggle(Json{{"show_social", false}}, show));
    const SectionField &content =
        sectionFormTestRow(sectionFormBasicFields(u"image-with-text"_s), u"Content"_s);
    Json story{{"content", "old"}};
    EXPECT_EQ(sectionFormShownText(story, content), u"old"_s);
    sectionFormStoreText(story, content, u"new"_s);
    EXPECT_EQ(story.dump(), R"({"content":"old","text":"new"})");
}

TEST(SectionFormRowsTest, HeroConditionsFollowTheShownValues)
{
    const QList<SectionFieldGroup> &hero = sectionFormHeroFields();
    ASSERT_EQ(hero.size(), 5);
    EXPECT_FALSE(hero[4].open);
    Json settings{{"gradient_from", "#111111"}, {"gradient", {{"type", "linear"}}}};
    // No background type shows the gradient rows.
    EXPECT_TRUE(sectionFormTestShown(hero, settings, u"Custom gradient"_s));
    EXPECT_FALSE(sectionFormTestShown(hero, settings, u"Background image"_s));
    sectionFormStoreText(settings, sectionFormTestRow(hero, u"Background type"_s), u"image"_s);
    for (const QString &gone : {u"Fallback gradient start"_s, u"Fallback gradient end"_s,
                                u"Custom gradient"_s, u"Background color"_s})
        EXPECT_FALSE(sectionFormTestShown(hero, settings, gone)) << gone.toStdString();
    for (const QString &shown : {u"Background image"_s, u"Image focal point"_s, u"Overlay type"_s,
                                 u"Overlay color"_s, u"Overlay opacity"_s})
        EXPECT_TRUE(sectionFormTestShown(hero, settings, shown)) << shown.toStdString();
    EXPECT_EQ(settings["gradient_from"], "#111111");
    EXPECT_TRUE(settings.contains("gradient"));

    const SectionField &overlay = sectionFormTestRow(hero, u"Overlay type"_s);
    settings["overlay"] = false;
    EXPECT_EQ(sectionFormShownText(settings, overlay), u"none"_s);
    EXPECT_FALSE(sectionFormTestShown(hero, settings, u"Overlay color"_s));
    settings["overlay_type"] = "gradient";
    EXPECT_TRUE(sectionFormTestShown(hero, settings, u"Overlay gradient"_s));

    const struct {
        const char *layout;
        bool aspect, colours, bleed;
    } mobiles[] = {{"inherit", false, false, false},
                   {"image-top", true, true, true},
                   {"image-bottom", true, true, true},
                   {"text-only", false, true, false},
                   {"image-only", false, false, true}};
    for (const auto &m : mobiles) {
        const Json mobile{{"mobile_layout", m.layout}};
        EXPECT_EQ(sectionFormTestShown(hero, mobile, u"Mobile image aspect ratio"_s), m.aspect)
            << m.layout;
        EXPECT_EQ(sectionFormTestShown(hero, mobile, u"Mobile text background"_s), m.colours)
            << m.layout;
        EXPECT_EQ(sectionFormTestShown(hero, mobile, u"Full-bleed mobile image"_s), m.bleed)
            << m.layout;
    }
}

TEST(SectionFormRowsTest, CommerceAndBasicConditions)
{
    const QList<SectionFieldGroup> &price = sectionFormCommerceFields(u"product-price"_s);
    ASSERT_EQ(price.size(), 2);
    EXPECT_EQ(price[1].title, u"Visibility rules"_s);
    const SectionField &badge = sectionFormTestRow(price, u"Badge template"_s);
    const Json chosen{{"automatic_discount_badge_text", "template"}};
    EXPECT_TRUE(sectionFormTestShown(price, chosen, u"Badge template"_s));
    EXPECT_EQ(sectionFormShownText(chosen, badge), u"{title} {percent}"_s);
    EXPECT_FALSE(sectionFormTestShown(price, Json{{"automatic_discount_badge_text", "amount"}},
                                      u"Badge template"_s));

    const QList<SectionFieldGroup> &featured = sectionFormBasicFields(u"featured-products"_s);
    const QString note = u"Collection can be selected when Product source is Collection."_s;
    EXPECT_TRUE(sectionFormTestShown(featured, Json::object(), note));
    // The picker is the second row labelled "Collection" (after its caption).
    const auto pickerShown = [&featured](const Json &settings) {
        const QList<bool> rows = sectionFormRowsShown(featured, settings)[0];
        for (qsizetype r = 0; r < featured[0].fields.size(); ++r) {
            if (featured[0].fields[r].kind == SectionFieldKind::collection)
                return rows[r];
        }
        return false;
    };
    EXPECT_FALSE(pickerShown(Json::object()));
    EXPECT_TRUE(pickerShown(Json{{"product_source", "collection"}}));
    EXPECT_TRUE(pickerShown(Json{{"collection_id", 3}}));
    EXPECT_FALSE(sectionFormTestShown(featured, Json{{"product_source", "collection"}}, note));
}
