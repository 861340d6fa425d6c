// The menu item dialog offscreen: what a new and an edited item save, the controls each level
// shows, the mega menu width and its column rule, and dropdown links added through a nested
// dialog.

#include "features/storefront/ui/navigation_item_dialog.h"

#include "features/storefront/ui/menu_column_dialog.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<Json> navItemTestNoDestinations(QString, QString, int)
{
    co_return Json{{"data", Json::array()}};
}

// A shown item dialog other than `besides`.
NavigationItemDialog *navItemTestShownDialog(QWidget *besides)
{
    NavigationItemDialog *found = nullptr;
    waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<NavigationItemDialog *>(top);
            if (dialog && dialog != besides && dialog->isVisible())
                found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

class NavigationItemDialogTest : public ::testing::Test {
protected:
    NavigationItemDialogTest() { applyTheme(*qApp, AppTheme::light()); }

    NavigationItemDialog &open(std::optional<Json> item, int depth)
    {
        dialog = std::make_unique<NavigationItemDialog>(std::move(item), depth,
                                                        navItemTestNoDestinations);
        dialog->show();
        drainEvents();
        return *dialog;
    }
    QString labelError() const
    {
        auto *line = dialog->findChild<QLabel *>(u"navigationItemLabelError"_s);
        return line->isHidden() ? QString() : line->text();
    }

    std::unique_ptr<NavigationItemDialog> dialog;
};

} // namespace

TEST_F(NavigationItemDialogTest, ANewTopLevelItemSavesItsTrimmedLabelAndAnEmptyMegaMenu)
{
    open(std::nullopt, 1);
    EXPECT_EQ(dialog->windowTitle(), u"Add menu item"_s);
    EXPECT_TRUE(shownTexts(dialog.get()).contains(u"Add menu item"_s));
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"navigation_item_dialog_new"_s).isEmpty());

    // A blank label keeps the dialog open with its message.
    QTest::keyClicks(dialog->labelEdit(), u"   "_s);
    dialog->saveButton()->click();
    EXPECT_EQ(labelError(), u"Enter a label."_s);
    EXPECT_EQ(dialog->result(), std::nullopt);
    EXPECT_TRUE(dialog->isVisible());

    QTest::keyClicks(dialog->labelEdit(), u"Sale  "_s);
    EXPECT_EQ(labelError(), QString());
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->dump(),
              R"({"label":"Sale","url":"","children":[],)"
              R"("mega_menu":{"enabled":false,"width":"100%","columns":[]}})");
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(NavigationItemDialogTest, DropdownLinksShowBelowLevelThreeAndTheMegaMenuOnlyAtTheTop)
{
    struct Level {
        int depth;
        bool links;
        bool mega;
    };
    for (const Level &level :
         {Level{1, true, true}, Level{2, true, false}, Level{3, false, false}}) {
        open(Json{{"label", "Shop"}}, level.depth);
        EXPECT_EQ(dialog->windowTitle(), u"Edit menu item"_s);
        const QStringList texts = shownTexts(dialog.get());
        EXPECT_EQ(texts.contains(u"Dropdown links"_s), level.links) << level.depth;
        EXPECT_EQ(dialog->childLinks() != nullptr, level.links) << level.depth;
        if (dialog->childLinks())
            EXPECT_EQ(dialog->childLinks()->depth(), level.depth + 1);
        EXPECT_EQ(texts.contains(u"Enable mega menu"_s), level.mega) << level.depth;
    }
}

TEST_F(NavigationItemDialogTest, AStoredShortWidthShowsItsCaptionAndAnUnknownOneAsCustom)
{
    const auto item = [](const char *width) {
        return Json{{"label", "Shop"},
                    {"mega_menu",
                     {{"enabled", true},
                      {"width", width},
                      {"columns", Json::array({Json{{"title", "Fresh"}, {"source", "static"}},
                                               Json{{"title", ""}}})}}}};
    };
    open(item("lg"), 1);
    EXPECT_EQ(dialog->widthBox()->currentText(), u"Large"_s);
    EXPECT_EQ(dialog->widthBox()->count(), 5);
    EXPECT_EQ(dialog->columnList()->count(), 2);
    const QStringList texts = shownTexts(dialog.get());
    EXPECT_TRUE(texts.contains(u"Mega-menu columns"_s));
    EXPECT_TRUE(texts.contains(u"Untitled column"_s));
    dialog->findChild<QScrollArea *>(u"navigationItemScroll"_s)
        ->ensureWidgetVisible(dialog->columnList());
    drainEvents();
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"navigation_item_dialog_mega_menu"_s).isEmpty());
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->at("mega_menu").at("width"), "900px");

    open(item("80%"), 1);
    EXPECT_EQ(dialog->widthBox()->currentText(), u"Custom (80%)"_s);
    // Another choice is taken; the custom one stays offered.
    dialog->widthBox()->setCurrentIndex(dialog->widthBox()->findData(u"600px"_s));
    Q_EMIT dialog->widthBox()->activated(dialog->widthBox()->currentIndex());
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->at("mega_menu").at("width"), "600px");

    open(item("80%"), 1);
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->at("mega_menu").at("width"), "80%");
}

TEST_F(NavigationItemDialogTest, AnEnabledMegaMenuNeedsAColumnAndSwitchingItOffKeepsTheRest)
{
    const Json stored{{"label", "Shop"},
                      {"children", Json::array({Json{{"label", "Fresh"}, {"url", "/fresh"}}})},
                      {"mega_menu", {{"enabled", false}, {"width", "xl"}}}};
    open(stored, 1);
    EXPECT_FALSE(dialog->widthBox()->isVisibleTo(dialog.get()));
    dialog->megaSwitch()->click();
    EXPECT_TRUE(dialog->widthBox()->isVisibleTo(dialog.get()));
    EXPECT_TRUE(shownTexts(dialog.get()).contains(u"No items yet. Add one to get started."_s));
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->errorText(), u"Add at least one column for the mega menu."_s);
    EXPECT_EQ(dialog->result(), std::nullopt);
    EXPECT_FALSE(saveSnapshot(dialog.get(), u"navigation_item_dialog_no_columns"_s).isEmpty());

    dialog->megaSwitch()->click();
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->at("children"), stored.at("children"));
    EXPECT_EQ(dialog->result()->at("mega_menu"),
              (Json{{"enabled", false}, {"width", "1100px"}, {"columns", Json::array()}}));
}

TEST_F(NavigationItemDialogTest, AColumnAddedThroughTheColumnDialogClearsTheMessageAndIsSaved)
{
    open(Json{{"label", "Shop"}, {"mega_menu", {{"enabled", true}}}}, 1);
    dialog->saveButton()->click();
    EXPECT_EQ(dialog->errorText(), u"Add at least one column for the mega menu."_s);

    dialog->columnList()->addButton()->click();
    MenuColumnDialog *column = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        column = dialog->findChild<MenuColumnDialog *>();
        return column && column->isVisible();
    }));
    QTest::keyClicks(column->headingBox(), u"Aisles"_s);
    QComboBox *source = column->sourceBox();
    source->setCurrentIndex(source->findData(u"collections"_s));
    Q_EMIT source->activated(source->currentIndex());
    column->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialog->columnList()->count() == 1; }));
    EXPECT_EQ(dialog->errorText(), QString());
    // The new row shows once its layout has run, which a loaded machine may leave for later.
    EXPECT_TRUE(waitUntil([this] {
        const QStringList shown = shownTexts(dialog.get());
        return shown.contains(u"Aisles"_s) && shown.contains(u"collections"_s);
    })) << shownTexts(dialog.get()).join(u" | "_s).toStdString();

    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    const Json &mega = dialog->result()->at("mega_menu");
    EXPECT_EQ(mega.at("enabled"), true);
    ASSERT_EQ(mega.at("columns").size(), 1u);
    EXPECT_EQ(mega.at("columns")[0].at("title"), "Aisles");
    EXPECT_EQ(mega.at("columns")[0].at("source"), "collections");
}

TEST_F(NavigationItemDialogTest, AnEditedItemKeepsItsOtherKeysAndAnUnusableLinkKeepsItOpen)
{
    const Json stored{{"id", "nav-about"},
                      {"type", "page"},
                      {"label", "About"},
                      {"url", "/pages/about"},
                      {"mega_menu", {{"enabled", false}, {"layout", "wide"}}}};
    open(stored, 2);
    dialog->linkField()->edit()->setText(u"a b"_s);
    dialog->saveButton()->click();
    EXPECT_FALSE(dialog->linkField()->errorText().isEmpty());
    EXPECT_EQ(dialog->result(), std::nullopt);

    dialog->linkField()->edit()->setText(u" /pages/about-us "_s);
    dialog->labelEdit()->setText(u"About us"_s);
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    Json expected = stored;
    expected["label"] = "About us";
    expected["url"] = "/pages/about-us";
    expected["children"] = Json::array();
    // Below the top the stored mega menu passes through untouched.
    EXPECT_EQ(*dialog->result(), expected);
}

TEST_F(NavigationItemDialogTest, ADropdownLinkIsAddedThroughANestedDialogOneLevelDown)
{
    open(Json{{"label", "Shop"}}, 1);
    dialog->childLinks()->list()->addButton()->click();
    NavigationItemDialog *nested = navItemTestShownDialog(dialog.get());
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->windowTitle(), u"Add menu item"_s);
    EXPECT_EQ(nested->draft().depth, 2);
    EXPECT_EQ(nested->megaSwitch(), nullptr);
    QTest::keyClicks(nested->labelEdit(), u"Fresh produce"_s);
    nested->linkField()->edit()->setText(u"/collections/fresh-produce"_s);
    nested->saveButton()->click();
    ASSERT_TRUE(waitUntil([this] { return dialog->childLinks()->items().size() == 1; }));

    // It reaches the item only with the parent's save.
    EXPECT_EQ(dialog->result(), std::nullopt);
    dialog->saveButton()->click();
    ASSERT_TRUE(dialog->result().has_value());
    EXPECT_EQ(dialog->result()->at("children"),
              Json::array({Json{{"label", "Fresh produce"},
                                {"url", "/collections/fresh-produce"},
                                {"children", Json::array()}}}));
}

TEST_F(NavigationItemDialogTest, TheOpenerGivesNothingWhenCancelledOrWhenItsParentGoes)
{
    auto parent = std::make_unique<QWidget>();
    parent->show();
    std::optional<std::optional<Json>> answer;
    const auto ask = [&]() -> QCoro::Task<> {
        answer =
            co_await navigationItemOpener(navItemTestNoDestinations)(parent.get(), std::nullopt, 1);
    };
    ask();
    NavigationItemDialog *shown = navItemTestShownDialog(nullptr);
    ASSERT_NE(shown, nullptr);
    shown->findChild<QPushButton *>(u"navigationItemCancel"_s)->click();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);

    answer.reset();
    ask();
    ASSERT_NE(navItemTestShownDialog(nullptr), nullptr);
    parent.reset();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
}
