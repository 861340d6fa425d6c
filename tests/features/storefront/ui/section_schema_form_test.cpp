// The section form drawn from the schema's fields and inferred from the settings a section
// holds: options shown and stored, rows and groups that follow their conditions without new
// widgets, lists and maps that stay as they came, and the settings that name collections and
// products.

#include "features/storefront/ui/section_editor_form.h"

#include "features/storefront/ui/schema_repeater_editor.h"
#include "features/storefront/ui/section_record_settings.h"
#include "foundation/theme/app_theme.h"
#include "support/section_form_controls.h"
#include "support/shown_texts.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QWidget *schemaFormTestByProperty(QWidget *form, const char *property, const QString &value)
{
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->property(property) == value)
            return w;
    }
    return nullptr;
}

} // namespace

TEST(SectionSchemaFormTest, SchemaFieldsShowStoreAndFollowTheirConditionsInPlace)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json{{"id", 3}, {"type", "newsletter"}, {"settings", {{"heading", "Hi"}}}};
    input.fields = Json::parse(R"([
        ["Layout", [["layout", "select:grid|Grid,list|List"],
                    ["overlay_type", "select:none|None,solid|Solid,gradient|Gradient"],
                    ["count", "number"]]],
        ["Overlay", [["overlay_color", "color"]]]])");
    input.visibility = Json::parse(
        R"({"newsletter": {"overlay_color": {"overlay_type": ["solid", "gradient"]}}})");
    SectionEditorForm form(input, {});
    form.show();
    EXPECT_EQ(form.source(), SectionFormSource::schema);
    EXPECT_EQ(schemaFormTestByProperty(&form, "groupTitle", u"Visibility rules"_s), nullptr);

    QComboBox *layout = sectionFormControl<QComboBox>(&form, u"Layout"_s);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->currentText(), u"Grid"_s);
    EXPECT_FALSE(form.payload()["settings"].contains("layout"));
    // The overlay colour waits for its overlay type, and its group with it.
    QWidget *colour = schemaFormTestByProperty(&form, "fieldKey", u"overlay_color"_s);
    QWidget *overlayGroup = schemaFormTestByProperty(&form, "groupTitle", u"Overlay"_s);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->isHidden());
    EXPECT_TRUE(overlayGroup->isHidden());

    const qsizetype made = form.findChildren<QWidget *>().size();
    sectionFormChoose(layout, u"list"_s);
    sectionFormChoose(sectionFormControl<QComboBox>(&form, u"Overlay Type"_s), u"solid"_s);
    EXPECT_FALSE(colour->isHidden());
    EXPECT_FALSE(overlayGroup->isHidden());
    EXPECT_EQ(form.findChildren<QWidget *>().size(), made);

    QLineEdit *count = sectionFormControl<QLineEdit>(&form, u"Count"_s);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), u"0"_s);
    count->clear();
    QTest::keyClicks(count, u"12"_s);
    EXPECT_EQ(form.payload()["settings"]["count"], 12);
    QTest::keyClicks(count, u"px"_s);
    const Json settings = form.payload()["settings"];
    EXPECT_EQ(settings.dump(), R"({"heading":"Hi","layout":"list","overlay_type":"solid",)"
                               R"("count":"12px","animation":""})");
}

TEST(SectionSchemaFormTest, TheInferredFormOffersEachSettingAndKeepsListsAndMaps)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json::parse(R"({"id": 8, "type": "countdown", "settings": {
        "show_newsletter": true, "columns": 4, "text_color": "#112233",
        "mobile_image_aspect": "portrait", "rules": {"customer": "guest", "tags_any": ["x"]},
        "badges": ["a", "b"], "blocks": [{"title": "own"}]},
        "blocks": [{"id": "b1"}, {"id": "b2"}]})");
    QList<Json> saved;
    SectionEditorFormHooks hooks;
    hooks.save = [&saved](Json payload) { saved << payload; };
    SectionEditorForm form(input, hooks);
    form.show();
    EXPECT_EQ(form.source(), SectionFormSource::inferred);
    auto *toggle = sectionFormControl<SwitchToggle>(&form, u"Show Newsletter"_s);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(sectionFormControl<QLineEdit>(&form, u"Columns"_s)->text(), u"4"_s);
    QWidget *colour = schemaFormTestByProperty(&form, "fieldLabel", u"Text Color"_s);
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->inherits("kelvra::ColorSetting"));
    QWidget *image = schemaFormTestByProperty(&form, "fieldKey", u"mobile_image_aspect"_s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->objectName(), u"sectionFormImage"_s);
    EXPECT_NE(schemaFormTestByProperty(&form, "groupTitle", u"Content blocks"_s), nullptr);

    // The map and the list are shown as they are and cannot be typed over.
    for (const auto &[label, text] :
         {std::pair{u"Rules"_s, uR"({"customer":"guest","tags_any":["x"]})"_s},
          std::pair{u"Badges"_s, uR"(["a","b"])"_s}}) {
        QLineEdit *box = sectionFormControl<QLineEdit>(&form, label);
        ASSERT_NE(box, nullptr) << label.toStdString();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->text(), text);
        QTest::keyClicks(box, u"typed"_s);
    }
    // The settings' own "blocks" and the section's block list each have their repeater; the
    // "Content blocks" one edits the list the payload sends.
    const QList<SchemaRepeaterEditor *> repeaters = form.findChildren<SchemaRepeaterEditor *>();
    ASSERT_EQ(repeaters.size(), 2);
    EXPECT_EQ(repeaters[0]->blocks().dump(), R"([{"title":"own"}])");
    EXPECT_EQ(repeaters[1]->blocks().dump(), R"([{"id":"b1"},{"id":"b2"}])");
    repeaters[1]->moveBlock(0, 2);
    toggle->setChecked(false);
    form.findChild<QPushButton *>(u"sectionFormSave"_s)->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0]["settings"]["rules"].dump(), R"({"customer":"guest","tags_any":["x"]})");
    EXPECT_EQ(saved[0]["settings"]["badges"].dump(), R"(["a","b"])");
    EXPECT_EQ(saved[0]["settings"]["show_newsletter"], false);
    EXPECT_EQ(saved[0]["blocks"].dump(), R"([{"id":"b2"},{"id":"b1"}])");
    EXPECT_EQ(saved[0]["settings"]["blocks"].dump(), R"([{"title":"own"}])");
}

TEST(SectionSchemaFormTest, CollectionAndProductFieldsStoreIdTexts)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section =
        Json{{"id", 4},
             {"type", "instagram-feed"},
             {"settings",
              {{"picks", {3}}, {"cards", Json::parse(R"([{"title": "x"}, {"title": "y"}])")}}}};
    input.fields = Json::parse(R"([["Shop", [["picks", "resource-list:collection"],
        ["pick", "resource:product"], ["shop", "resource:collection"],
        ["cards", "collection-cards"]]]])");
    input.collections = {Json{{"id", 3}, {"title", "Fruit"}}, Json{{"id", "4"}, {"name", "Veg"}},
                         Json{{"title", "No id"}}};
    input.products = {Json{{"id", 10}, {"title", "Coconut"}}, Json{{"name", "No id"}}};
    SectionEditorForm form(input, {});
    form.show();
    auto *multi = form.findChild<CollectionMultiSetting *>();
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(multi->chips().size(), 2);
    EXPECT_TRUE(multi->chips()[0]->isChecked());
    EXPECT_FALSE(multi->chips()[1]->isChecked());
    multi->chips()[1]->click();
    EXPECT_EQ(form.payload()["settings"]["picks"].dump(), R"(["3","4"])");
    multi->chips()[0]->click();
    EXPECT_EQ(form.payload()["settings"]["picks"].dump(), R"(["4"])");

    QComboBox *product = sectionFormControl<QComboBox>(&form, u"Product"_s);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->count(), 1);
    EXPECT_EQ(product->currentIndex(), -1);
    sectionFormChoose(product, u"10"_s);
    EXPECT_EQ(form.payload()["settings"]["pick"], "10");
    sectionFormChoose(sectionFormControl<QComboBox>(&form, u"Collection"_s), u"4"_s);
    EXPECT_EQ(form.payload()["settings"]["shop"], "4");
    // Collection cards keep their settings' list; a change stores what the editor reports.
    auto *cards = form.findChild<SchemaRepeaterEditor *>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->property("fieldLabel"), u"Collection card overrides"_s);
    EXPECT_EQ(cards->blocks().size(), 2u);
    cards->remove(0);
    EXPECT_EQ(form.payload()["settings"]["cards"].dump(), R"([{"title":"y"}])");

    // Without collections the chips give way to a notice.
    input.collections.clear();
    SectionEditorForm bare(input, {});
    EXPECT_TRUE(shownTexts(&bare).contains(u"No collections available."_s));
    EXPECT_TRUE(bare.findChild<CollectionMultiSetting *>()->chips().isEmpty());
}
