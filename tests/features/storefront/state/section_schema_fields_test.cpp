// The schema-driven and inferred section settings without widgets: the schema's group and
// field grammar, the control each field type becomes, select options, conditions with the
// hero's exception, inferred types, and what the rows store.

#include "features/storefront/state/section_form_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QStringList schemaTestKeys(const SectionFieldGroup &group)
{
    QStringList keys;
    for (const SectionField &field : group.fields)
        keys << field.key;
    return keys;
}

} // namespace

TEST(SectionSchemaFieldsTest, OnlyGroupsAndFieldsThatReadAsListsAreTaken)
{
    const Json fields = Json::parse(R"([
        "not a group",
        ["Lonely"],
        ["Not a list", {"a": "text"}],
        ["All broken", ["x", ["only key"]]],
        [null, [["heading", "text"], "skip", ["only"], [null, null], ["count", "number", "extra"]],
         "ignored"],
        ["Style", [["tone", "color"]]]
    ])");
    const QList<SectionFieldGroup> groups =
        sectionFormSchemaGroups(fields, Json::object(), u"newsletter"_s, Json::object());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, u"Settings"_s);
    EXPECT_TRUE(groups[0].open);
    EXPECT_EQ(schemaTestKeys(groups[0]), (QStringList{u"heading"_s, u""_s, u"count"_s}));
    // A type of nothing is a one-line text.
    EXPECT_EQ(groups[0].fields[1].kind, SectionFieldKind::text);
    EXPECT_EQ(groups[0].fields[2].kind, SectionFieldKind::number);
    EXPECT_EQ(groups[1].title, u"Style"_s);
    EXPECT_TRUE(
        sectionFormSchemaGroups(Json::object(), Json::object(), u"x"_s, Json::object()).isEmpty());
}

TEST(SectionSchemaFieldsTest, EachTypeBecomesTheControlOfTheFirstMatchingRow)
{
    using Kind = SectionFieldKind;
    const struct {
        const char *key;
        const char *type;
        Json stored;
        Kind kind;
        const char *label;
        int lines;
    } cases[] = {
        {"show_badge", "boolean", Json(), Kind::toggle, "Show Badge", 1},
        {"collection_id", "boolean", Json(), Kind::toggle, "Collection Id", 1},
        {"accent-color", "color", Json(), Kind::colour, "Accent Color", 1},
        {"collection_id", "color", Json(), Kind::colour, "Collection Id", 1},
        {"collection_id", "select:a|A", Json(), Kind::select, "Collection Id", 1},
        {"collection_id", "text", Json(), Kind::collection, "Collection Id", 1},
        {"collection_id", "image", Json(), Kind::collection, "Collection Id", 1},
        {"collection_id", "resource-list:collection", Json(), Kind::collection, "Collection Id", 1},
        {"picks", "resource-list:collection", Json(), Kind::collections, "Picks", 1},
        {"photo", "image", Json(), Kind::image, "Photo", 1},
        {"limit", "number", Json(), Kind::number, "Limit", 1},
        {"cards", "collection-cards", Json(), Kind::collectionCards, "Collection card overrides",
         1},
        {"slides", "repeater", Json(), Kind::repeater, "Slides", 1},
        {"shop", "resource:collection", Json(), Kind::collection, "Shop", 1},
        {"pick", "resource:product", Json(), Kind::product, "Pick", 1},
        {"intro", "textarea", Json(), Kind::text, "Intro", 5},
        {"body", "richtext", Json(), Kind::text, "Body", 5},
        {"embed", "code", Json(), Kind::text, "Embed", 5},
        {"tags", "list", Json(), Kind::text, "Tags", 1},
        {"odd", "slider", Json(), Kind::text, "Odd", 1},
        // Typed text never replaces a list or a map.
        {"tags", "list", Json::array({"a"}), Kind::readOnly, "Tags", 1},
        {"style", "textarea", Json{{"a", 1}}, Kind::readOnly, "Style", 5},
    };
    for (const auto &c : cases) {
        const SectionField field =
            sectionFormSchemaField(QString::fromUtf8(c.key), QString::fromUtf8(c.type), c.stored);
        EXPECT_EQ(field.kind, c.kind) << c.key << " " << c.type;
        EXPECT_EQ(field.label, QString::fromUtf8(c.label)) << c.key << " " << c.type;
        EXPECT_EQ(field.lines, c.lines) << c.key << " " << c.type;
    }
}

TEST(SectionSchemaFieldsTest, SelectOptionsTakeTheFirstAndLastPartsUntrimmed)
{
    const struct {
        const char *type;
        QList<std::pair<const char *, const char *>> options;
    } cases[] = {
        {"select:grid|Grid,list|List", {{"grid", "Grid"}, {"list", "List"}}},
        {"select:a|middle|Third", {{"a", "Third"}}},
        {"select:plain", {{"plain", "plain"}}},
        {"select:a|A,b|B,a|Again", {{"a", "Again"}, {"b", "B"}}},
        {"select: x | X ", {{" x ", " X "}}},
        {"select:", {{"", ""}}},
    };
    for (const auto &c : cases) {
        const QList<SectionFormOption> options =
            sectionFormSelectOptions(QString::fromUtf8(c.type));
        ASSERT_EQ(options.size(), c.options.size()) << c.type;
        for (qsizetype i = 0; i < options.size(); ++i) {
            EXPECT_EQ(options[i].value, QString::fromUtf8(c.options[i].first)) << c.type;
            EXPECT_EQ(options[i].label, QString::fromUtf8(c.options[i].second)) << c.type;
        }
    }
    // Absent, it shows the first option and stores nothing; a choice stores the value's text.
    const SectionField layout =
        sectionFormSchemaField(u"layout"_s, u"select:grid|Grid,list|List"_s, Json());
    Json settings = Json::object();
    EXPECT_EQ(sectionFormShownText(settings, layout), u"grid"_s);
    sectionFormStoreText(settings, layout, u"list"_s);
    EXPECT_EQ(settings.dump(), R"({"layout":"list"})");
}

TEST(SectionSchemaFieldsTest, ANumberFieldStoresWholeNumbersAndKeepsOtherTextAsTyped)
{
    const SectionField limit = sectionFormSchemaField(u"limit"_s, u"number"_s, Json());
    Json settings = Json::object();
    EXPECT_EQ(sectionFormShownText(settings, limit), u"0"_s);
    const struct {
        const char *typed;
        Json stored;
    } cases[] = {{"12", 12}, {" -3 ", -3}, {"12px", "12px"}, {"1.5", "1.5"}, {"", ""}};
    for (const auto &c : cases) {
        sectionFormStoreText(settings, limit, QString::fromUtf8(c.typed));
        EXPECT_EQ(settings["limit"], c.stored) << c.typed;
    }
    // The built-in number rows still store 4 for such text.
    SectionField builtIn = limit;
    builtIn.keepsText = false;
    builtIn.numberFallback = 4;
    sectionFormStoreText(settings, builtIn, u"12px"_s);
    EXPECT_EQ(settings["limit"], 4);
}

TEST(SectionSchemaFieldsTest, ConditionsNeedEveryListedValueAsItIs)
{
    const Json visibility = Json::parse(R"({"newsletter": {
        "overlay_color": {"overlay_type": ["solid", "gradient"]},
        "caption": {"show_captions": true, "layout": "card"},
        "fallback": {"image": [null]},
        "broken": "not a map"}})");
    const struct {
        const char *key;
        Json settings;
        bool shown;
    } cases[] = {
        {"overlay_color", Json::object(), false},
        {"overlay_color", {{"overlay_type", "solid"}}, true},
        {"overlay_color", {{"overlay_type", "gradient"}}, true},
        {"overlay_color", {{"overlay_type", "none"}}, false},
        {"caption", {{"show_captions", true}, {"layout", "card"}}, true},
        {"caption", {{"show_captions", "true"}, {"layout", "card"}}, false},
        {"caption", {{"show_captions", true}}, false},
        {"fallback", Json::object(), true},
        {"fallback", {{"image", "a.png"}}, false},
        {"broken", Json::object(), true},
        {"anything", Json::object(), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sectionFormSchemaFieldVisible(visibility, u"newsletter"_s,
                                                QString::fromUtf8(c.key), c.settings),
                  c.shown)
            << c.key << " " << c.settings.dump();

    // The rows the form draws follow the same conditions on every change.
    const QList<SectionFieldGroup> groups = sectionFormSchemaGroups(
        Json::parse(R"([["Overlay", [["overlay_type", "select:none|None,solid|Solid"],
                                     ["overlay_color", "color"]]]])"),
        visibility, u"newsletter"_s, Json::object());
    Json settings = Json::object();
    EXPECT_EQ(sectionFormRowsShown(groups, settings), (QList<QList<bool>>{{true, false}}));
    sectionFormStoreText(settings, groups[0].fields[0], u"solid"_s);
    EXPECT_EQ(sectionFormRowsShown(groups, settings), (QList<QList<bool>>{{true, true}}));
}

TEST(SectionSchemaFieldsTest, AHeroWithoutConditionsShowsItsBackgroundRowsByTheStoredType)
{
    const QStringList keys{u"background_color"_s, u"gradient"_s,         u"gradient_from"_s,
                           u"gradient_to"_s,      u"background_image"_s, u"background_position"_s,
                           u"heading"_s};
    const struct {
        Json settings;
        QList<bool> shown;
    } cases[] = {
        {Json::object(), {true, false, false, false, false, false, true}},
        {{{"background_type", "gradient"}}, {true, true, true, true, false, false, true}},
        {{{"background_type", "image"}}, {false, false, false, false, true, true, true}},
        {{{"background_type", "solid"}}, {true, false, false, false, false, false, true}},
    };
    for (const auto &c : cases) {
        QList<bool> shown;
        for (const QString &key : keys)
            shown << sectionFormSchemaFieldVisible(Json::object(), u"hero"_s, key, c.settings);
        EXPECT_EQ(shown, c.shown) << c.settings.dump();
    }
    // A condition of the schema replaces the exception; other types have none.
    const Json visibility{{"hero", {{"gradient", {{"background_type", "image"}}}}}};
    EXPECT_TRUE(sectionFormSchemaFieldVisible(visibility, u"hero"_s, u"gradient"_s,
                                              Json{{"background_type", "image"}}));
    EXPECT_TRUE(
        sectionFormSchemaFieldVisible(Json::object(), u"banner"_s, u"gradient"_s, Json::object()));
}

TEST(SectionSchemaFieldsTest, InferredTypesComeFromTheKeyAndTheValue)
{
    const struct {
        const char *key;
        Json value;
        const char *type;
    } cases[] = {
        {"blocks", "x", "repeater"},
        {"show_newsletter", true, "boolean"},
        {"columns", 4, "number"},
        {"image_count", 2.5, "number"},
        {"tags", Json::array({"a"}), "list"},
        {"text_color", "#fff", "color"},
        {"Accent_COLOR", "#fff", "color"},
        {"mobile_image_aspect", "portrait", "image"},
        {"background_image", "", "image"},
        {"main_content", "<p>", "richtext"},
        {"html", "<p>", "richtext"},
        {"HTML", "<p>", "text"},
        {"heading", "A", "text"},
        {"rules", Json{{"customer", "any"}}, "text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sectionFormInferFieldType(QString::fromUtf8(c.key), c.value),
                  QString::fromUtf8(c.type))
            << c.key;
}

TEST(SectionSchemaFieldsTest, TheInferredFormKeepsListsAndMapsAndEditsTheSectionsBlocks)
{
    const Json section = Json::parse(R"({"id": 5, "type": "countdown", "settings": {
        "show_newsletter": true, "columns": 4, "text_color": "#112233",
        "mobile_image_aspect": "portrait", "content": "Hi", "heading": "A",
        "rules": {"customer": "any"}, "badges": ["a", "b"], "blocks": [{"title": "own"}]},
        "blocks": [{"id": "b1", "text": "section block"}]})");
    SectionFormCopy copy = sectionFormCopy(section, Json::object());
    const QList<SectionFieldGroup> groups = sectionFormInferredGroups(copy, Json::object());
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, u"Settings"_s);
    using Kind = SectionFieldKind;
    const QList<Kind> kinds{Kind::toggle, Kind::number,   Kind::colour,   Kind::image,   Kind::text,
                            Kind::text,   Kind::readOnly, Kind::readOnly, Kind::repeater};
    ASSERT_EQ(groups[0].fields.size(), kinds.size());
    for (qsizetype i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(groups[0].fields[i].kind, kinds[i]) << groups[0].fields[i].key.toStdString();
    EXPECT_EQ(groups[0].fields[0].label, u"Show Newsletter"_s);
    EXPECT_EQ(groups[0].fields[4].lines, 5);

    // "Content blocks" edits the block list the payload sends; the setting keeps its own.
    ASSERT_EQ(groups[1].title, u"Content blocks"_s);
    const SectionField &blocks = groups[1].fields.first();
    EXPECT_EQ(sectionFormRepeaterItems(copy, blocks).dump(),
              R"([{"id":"b1","text":"section block"}])");
    sectionFormStoreRepeater(copy, blocks, Json::array({Json{{"id", "b2"}}}));
    const SectionField &setting = groups[0].fields.last();
    EXPECT_EQ(sectionFormRepeaterItems(copy, setting).dump(), R"([{"title":"own"}])");
    const Json payload = sectionFormPayload(copy);
    EXPECT_EQ(payload["blocks"].dump(), R"([{"id":"b2"}])");
    EXPECT_EQ(payload["settings"]["blocks"].dump(), R"([{"title":"own"}])");
    EXPECT_EQ(payload["settings"]["rules"].dump(), R"({"customer":"any"})");

    // Without blocks of its own, the section gets no "Content blocks" group.
    copy.blocks = Json::array();
    EXPECT_EQ(sectionFormInferredGroups(copy, Json::object()).size(), 1);
}

TEST(SectionSchemaFieldsTest, ToggledCollectionIdsDropRepeatsAndKeepTheirOrder)
{
    const QStringList selected{u"3"_s, u"1"_s, u"3"_s};
    EXPECT_EQ(sectionFormToggledIds(selected, u"7"_s, true), (QStringList{u"3"_s, u"1"_s, u"7"_s}));
    EXPECT_EQ(sectionFormToggledIds(selected, u"3"_s, false), QStringList{u"1"_s});
    EXPECT_EQ(sectionFormStoredIds(Json::array({3, "4"})), (QStringList{u"3"_s, u"4"_s}));
    EXPECT_TRUE(sectionFormStoredIds(Json{{"a", 1}}).isEmpty());
}
