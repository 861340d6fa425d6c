// The menu editor offscreen with a host of its own: its cards, drags on Qt's drop rows, removal,
// the item dialog's answers through its opener, and the busy state.

#include "features/storefront/ui/menu_editor.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// Plays the editor screen: keeps each reported list and hands it back with the unsaved flag.
class MenuEditorTest : public ::testing::Test {
protected:
    MenuEditorTest() { applyTheme(*qApp, AppTheme::light()); }

    MenuEditor &open(QList<Json> items, bool busy = false)
    {
        held = items;
        MenuEditorHooks hooks;
        hooks.onSave = [this](QList<Json> list) { saved << list; };
        hooks.onChanged = [this](QList<Json> list) {
            reported << list;
            held = list;
            dirty = true;
            editor->showState(held, false, dirty);
        };
        hooks.openItem = [this](QWidget *parent, std::optional<Json> item,
                                int depth) -> QCoro::Task<std::optional<Json>> {
            EXPECT_EQ(parent, editor.get());
            opened << std::make_pair(item, depth);
            co_return answer;
        };
        editor = std::make_unique<MenuEditor>(items, busy, std::move(hooks), false);
        editor->resize(420, 480);
        editor->show();
        drainEvents();
        return *editor;
    }
    QListWidget *list() const { return editor->findChild<QListWidget *>(u"menuEditorList"_s); }
    QStringList cardTexts(const char *name) const
    {
        QStringList out;
        for (int row = 0; row < list()->count(); ++row) {
            QWidget *card = list()->itemWidget(list()->item(row));
            out << card->findChild<QLabel *>(QString::fromLatin1(name))->text();
        }
        return out;
    }
    template<typename W> QList<W *> controls(const QString &name) const
    {
        return editor->findChildren<W *>(name);
    }
    bool dirtyShown() const
    {
        return editor->findChild<QLabel *>(u"menuEditorDirty"_s)->isVisibleTo(editor.get());
    }

    std::unique_ptr<MenuEditor> editor;
    QList<Json> held;
    bool dirty = false;
    QList<QList<Json>> reported;
    QList<QList<Json>> saved;
    QList<std::pair<std::optional<Json>, int>> opened;
    std::optional<Json> answer;
};

QList<Json> menuEditorTestThree()
{
    return {Json{{"label", "Shop"},
                 {"url", "/collections"},
                 {"children", Json::array({Json::object(), Json::object(), Json::object()})},
                 {"mega_menu", {{"enabled", true}, {"width", "100%"}}}},
            Json{{"url", "/pages/about"}}, Json{{"label", "Contact"}, {"url", ""}}};
}

} // namespace

TEST_F(MenuEditorTest, AnEmptyMenuSaysSoAndSavesAnEmptyList)
{
    open({});
    const QStringList texts = shownTexts(editor.get());
    EXPECT_TRUE(texts.contains(u"Storefront menu"_s));
    EXPECT_TRUE(texts.contains(u"Arrange top-level links, dropdown children, and mega menus."_s));
    EXPECT_TRUE(texts.contains(u"No navigation items yet."_s));
    EXPECT_FALSE(list()->isVisibleTo(editor.get()));
    EXPECT_FALSE(dirtyShown());
    EXPECT_FALSE(saveSnapshot(editor.get(), u"menu_editor_empty"_s).isEmpty());
    editor->findChild<QPushButton *>(u"menuEditorSave"_s)->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved.first().isEmpty());
}

TEST_F(MenuEditorTest, CardsShowTitlesAndSubtitlesAndADragBelowTheLastPutsTheFirstThird)
{
    open(menuEditorTestThree());
    EXPECT_EQ(cardTexts("menuEditorItemTitle"),
              (QStringList{u"Shop"_s, u"Menu item"_s, u"Contact"_s}));
    EXPECT_EQ(
        cardTexts("menuEditorItemSubtitle"),
        (QStringList{u"/collections · 3 child links · Mega menu"_s, u"/pages/about"_s, QString()}));
    EXPECT_EQ(controls<QToolButton>(u"menuEditorEdit"_s).first()->toolTip(), u"Edit menu item"_s);
    EXPECT_EQ(controls<QToolButton>(u"menuEditorRemove"_s).first()->toolTip(),
              u"Remove menu item"_s);
    EXPECT_FALSE(saveSnapshot(editor.get(), u"menu_editor"_s).isEmpty());

    // Qt reports the drop row counted before the row leaves: 3, below the last.
    ASSERT_TRUE(list()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    drainEvents();
    ASSERT_EQ(reported.size(), 1);
    ASSERT_EQ(reported.first().size(), 3);
    EXPECT_EQ(reported.first().at(2).value("label", ""), "Shop");
    EXPECT_EQ(cardTexts("menuEditorItemTitle"),
              (QStringList{u"Menu item"_s, u"Contact"_s, u"Shop"_s}));
    EXPECT_TRUE(dirtyShown());

    // Saving hands over the list as edited.
    editor->findChild<QPushButton *>(u"menuEditorSave"_s)->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first(), reported.first());
}

TEST_F(MenuEditorTest, RemovingReportsTheShorterListAtOnce)
{
    open(menuEditorTestThree());
    controls<QToolButton>(u"menuEditorRemove"_s).at(1)->click();
    drainEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first(),
              (QList<Json>{menuEditorTestThree().at(0), menuEditorTestThree().at(2)}));
    EXPECT_EQ(cardTexts("menuEditorItemTitle"), (QStringList{u"Shop"_s, u"Contact"_s}));
    EXPECT_TRUE(shownTexts(editor.get()).contains(u"Unsaved navigation changes"_s));
}

TEST_F(MenuEditorTest, TheDialogsItemIsAppendedOrReplacesTheEditedOneAndCancelChangesNothing)
{
    open(menuEditorTestThree());
    answer = Json{{"label", "Sale"}, {"url", "/collections/sale"}};
    editor->findChild<QPushButton *>(u"menuEditorAdd"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return reported.size() == 1; }));
    EXPECT_EQ(opened.last().first, std::nullopt);
    EXPECT_EQ(opened.last().second, 1);
    EXPECT_EQ(cardTexts("menuEditorItemTitle").last(), u"Sale"_s);

    answer = Json{{"label", "Contact us"}};
    controls<QToolButton>(u"menuEditorEdit"_s).at(2)->click();
    ASSERT_TRUE(waitUntil([this] { return reported.size() == 2; }));
    EXPECT_EQ(opened.last().first, menuEditorTestThree().at(2));
    EXPECT_EQ(cardTexts("menuEditorItemTitle"),
              (QStringList{u"Shop"_s, u"Menu item"_s, u"Contact us"_s, u"Sale"_s}));

    answer.reset();
    controls<QToolButton>(u"menuEditorEdit"_s).at(0)->click();
    drainEvents();
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(editor->items().size(), 4);
}

TEST_F(MenuEditorTest, WhileBusyEveryControlIsDisabledAndADragIsUndone)
{
    open(menuEditorTestThree(), true);
    EXPECT_FALSE(editor->findChild<QPushButton *>(u"menuEditorAdd"_s)->isEnabled());
    EXPECT_FALSE(editor->findChild<QPushButton *>(u"menuEditorSave"_s)->isEnabled());
    for (QToolButton *button :
         controls<QToolButton>(u"menuEditorEdit"_s) + controls<QToolButton>(u"menuEditorRemove"_s))
        EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(list()->dragEnabled());

    ASSERT_TRUE(list()->model()->moveRow(QModelIndex(), 0, QModelIndex(), 3));
    drainEvents();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(cardTexts("menuEditorItemTitle"),
              (QStringList{u"Shop"_s, u"Menu item"_s, u"Contact"_s}));

    // The write ends: the same list comes back and the controls work again.
    editor->showState(menuEditorTestThree(), false, false);
    EXPECT_TRUE(controls<QToolButton>(u"menuEditorRemove"_s).first()->isEnabled());
    EXPECT_TRUE(list()->dragEnabled());
}
