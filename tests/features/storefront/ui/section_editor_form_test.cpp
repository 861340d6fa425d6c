// The section form on its own: the basic featured-products form keeps its collection picker,
// busy disables only the buttons that write, and an upload that ends after the form has gone is
// dropped.

#include "features/storefront/ui/section_editor_form.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/section_form_controls.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

TEST(SectionEditorFormTest, TheBasicFeaturedFormStaysAndStoresColumnsAsANumber)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json{{"id", 9}, {"type", "featured-products"}, {"name", "Picks"}};
    input.collections = {Json{{"id", 3}, {"title", "Fruit"}}, Json{{"name", "no id"}}};
    QList<Json> saved;
    SectionEditorFormHooks hooks;
    hooks.save = [&saved](Json payload) { saved << payload; };
    SectionEditorForm form(input, hooks);
    form.show();
    EXPECT_EQ(form.source(), SectionFormSource::basic);
    EXPECT_EQ(sectionFormControl<QComboBox>(&form, u"Collection"_s)->isVisibleTo(&form), false);

    sectionFormChoose(sectionFormControl<QComboBox>(&form, u"Columns"_s), u"4"_s);
    sectionFormChoose(sectionFormControl<QComboBox>(&form, u"Product source"_s), u"collection"_s);
    // The settings are no longer empty, yet the picker the product source asked for shows.
    QComboBox *collection = sectionFormControl<QComboBox>(&form, u"Collection"_s);
    ASSERT_TRUE(collection->isVisibleTo(&form));
    EXPECT_EQ(collection->count(), 1);
    EXPECT_EQ(collection->currentIndex(), -1);
    sectionFormChoose(collection, u"3"_s);
    QTest::keyClicks(sectionFormControl<QLineEdit>(&form, u"Products to show"_s), u"x"_s);
    form.findChild<QPushButton *>(u"sectionFormSave"_s)->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].dump(), R"({"name":"Picks","is_visible":true,"settings":{"columns":4,)"
                               R"("product_source":"collection","collection_id":"3",)"
                               R"("products_count":8,"animation":""},"blocks":[]})");
}

TEST(SectionEditorFormTest, BusyDisablesOnlyTheWritingButtonsAndALateUploadIsDropped)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json{{"id", 1},
                         {"type", "hero"},
                         {"settings", {{"background_type", "image"}, {"background_image", ""}}}};
    std::function<void(QString)> pending;
    int removes = 0;
    SectionEditorFormHooks hooks;
    hooks.remove = [&removes] { ++removes; };
    hooks.uploadImage = [&pending](std::function<void(QString)> stored) {
        pending = std::move(stored);
    };
    auto form = std::make_unique<SectionEditorForm>(input, hooks);
    form->show();
    auto *file = form->findChild<QLabel *>(u"sectionFormImageFile"_s);
    auto *choose = form->findChild<QPushButton *>(u"sectionFormImageChoose"_s);
    // An empty path: nothing to show or remove, but something to replace.
    EXPECT_EQ(file->text(), u"No image selected"_s);
    EXPECT_EQ(choose->text(), u"Replace"_s);
    EXPECT_FALSE(
        form->findChild<QToolButton *>(u"sectionFormImageRemove"_s)->isVisibleTo(form.get()));

    form->setBusy(true);
    EXPECT_FALSE(form->findChild<QPushButton *>(u"sectionFormSave"_s)->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton *>(u"sectionFormRemove"_s)->isEnabled());
    EXPECT_FALSE(choose->isEnabled());
    EXPECT_TRUE(form->findChild<QLineEdit *>(u"sectionFormName"_s)->isEnabled());
    form->setBusy(false);
    form->findChild<QPushButton *>(u"sectionFormRemove"_s)->click();
    EXPECT_EQ(removes, 1);

    choose->click();
    ASSERT_TRUE(pending);
    pending(u"/storage/a/b.png"_s);
    EXPECT_EQ(file->text(), u"b.png"_s);
    EXPECT_EQ(form->payload()["settings"]["background_image"], "/storage/a/b.png");
    choose->click();
    form.reset();
    pending(u"/storage/late.png"_s); // must not touch the gone form
}

TEST(SectionEditorFormTest, EveryBuiltInFormOpensWithOneWidgetPerRow)
{
    applyTheme(*qApp, AppTheme::light());
    const struct {
        const char *type;
        SectionFormSource source;
    } cases[] = {{"hero", SectionFormSource::hero},
                 {"footer", SectionFormSource::footer},
                 {"product-price", SectionFormSource::commerce},
                 {"products-grid", SectionFormSource::commerce},
                 {"collection-header", SectionFormSource::commerce},
                 {"cart-summary", SectionFormSource::commerce},
                 {"banner", SectionFormSource::basic},
                 {"countdown", SectionFormSource::basic}};
    for (const auto &c : cases) {
        SectionEditorFormInput input;
        input.section = Json{{"id", 1}, {"type", c.type}};
        SectionEditorForm form(input, {});
        EXPECT_EQ(form.source(), c.source) << c.type;
        int rows = 0;
        for (const SectionFieldGroup &group :
             sectionFormGroups(c.source, QString::fromUtf8(c.type)))
            rows += int(group.fields.size());
        EXPECT_EQ(form.rowCount(), rows) << c.type;
        EXPECT_GT(form.shownRows(), 0) << c.type;
    }
}
