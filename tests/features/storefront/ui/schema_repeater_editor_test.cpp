// The repeatable blocks editor and its block dialog: what a plain repeater and a collection card
// override list offer, what a save reports, and what a drag reports.

#include "features/storefront/ui/schema_repeater_editor.h"

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_clock.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const Json &repeaterTestTemplate()
{
    static const Json kTemplate = {{"collection_id", ""},
                                   {"title", ""},
                                   {"subtitle", ""},
                                   {"background_color", ""},
                                   {"button_text", ""}};
    return kTemplate;
}

QList<QToolButton *> repeaterTestButtons(QWidget *editor, const QString &tip)
{
    QList<QToolButton *> found;
    for (QToolButton *button : editor->findChildren<QToolButton *>()) {
        // Rows made again go only once events run; they are hidden at once.
        if (button->toolTip() == tip && button->isVisibleTo(editor))
            found << button;
    }
    return found;
}

QStringList repeaterTestRowNames(QWidget *editor)
{
    auto *list = editor->findChild<QListWidget *>();
    QStringList names;
    for (int at = 0; at < list->count(); ++at)
        names << list->itemWidget(list->item(at))->objectName();
    return names;
}

// The dialog the editor has open, once its wait has begun.
SchemaBlockDialog *repeaterTestDialog(QWidget *editor)
{
    drainEvents();
    return editor->findChild<SchemaBlockDialog *>();
}

// Saves the open dialog and lets the editor take its block.
void repeaterTestSave(SchemaBlockDialog *dialog)
{
    ASSERT_NE(dialog, nullptr);
    dialog->saveButton()->click();
    drainEvents();
}

} // namespace

TEST(SchemaRepeaterEditorTest, APlainRepeaterAddsEditsAndReordersButNeverRemoves)
{
    applyTheme(*qApp, AppTheme::light());
    FakeClock clock;
    clock.setExtraMicros(417);
    QList<Json> reported;
    SchemaRepeaterEditor editor(
        u"Feature_list"_s, Json::array({Json{{"heading", "Fast"}, {"id", "b1"}}, 7}),
        [&reported](const Json &list) { reported << list; }, std::nullopt, {});
    editor.resize(460, 300);
    editor.show();
    auto *add = editor.findChild<QPushButton *>(u"schemaRepeaterAdd"_s);
    EXPECT_EQ(add->text(), u"Add feature_list item"_s);
    // No clock, no new ids: adding waits for one.
    EXPECT_FALSE(add->isEnabled());
    editor.setClock(clock);
    EXPECT_EQ(repeaterTestRowNames(&editor), QStringList{u"schema-block-0-b1"_s});
    EXPECT_TRUE(repeaterTestButtons(&editor, u"Remove card override"_s).isEmpty());

    add->click();
    SchemaBlockDialog *dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Add item"_s);
    ASSERT_NE(dialog->findChild<QLineEdit *>(u"schemaBlockField_title"_s), nullptr);
    ASSERT_NE(dialog->findChild<QPlainTextEdit *>(u"schemaBlockField_content"_s), nullptr);
    EXPECT_FALSE(saveSnapshot(dialog, u"schema_block_dialog_add"_s).isEmpty());
    repeaterTestSave(dialog);
    ASSERT_EQ(reported.size(), 1);
    const Json added = reported[0][1];
    EXPECT_EQ(added["title"], "");
    EXPECT_EQ(added["content"], "");
    const QString id = QString::fromStdString(added["id"].get<std::string>());
    EXPECT_TRUE(QRegularExpression(u"^block-\\d+$"_s).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(id, u"block-"_s + QString::number(clock.nowMicrosSinceEpoch()));
    EXPECT_EQ(repeaterTestRowNames(&editor),
              (QStringList{u"schema-block-0-b1"_s, u"schema-block-1-"_s + id}));

    // One place down, as the list reports a drop just below the next row: told at once.
    auto *list = editor.findChild<QListWidget *>();
    list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 2);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[1][0]["id"], added["id"]);
    EXPECT_EQ(reported[1][1]["id"], "b1");
    drainEvents();
    EXPECT_EQ(repeaterTestRowNames(&editor),
              (QStringList{u"schema-block-0-"_s + id, u"schema-block-1-b1"_s}));

    // Editing keeps the place and the id; cancelling changes nothing.
    repeaterTestButtons(&editor, u"Edit item"_s).at(1)->click();
    dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit item"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"schemaBlockField_heading"_s), u"er"_s);
    repeaterTestSave(dialog);
    ASSERT_EQ(reported.size(), 3);
    EXPECT_EQ(reported[2][1].dump(), R"({"heading":"Faster","id":"b1"})");
    repeaterTestButtons(&editor, u"Edit item"_s).at(0)->click();
    dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    drainEvents();
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(saveSnapshot(&editor, u"schema_repeater_editor"_s).isEmpty());
}

TEST(SchemaRepeaterEditorTest, ACardOverrideNeedsACollectionAndAHexColourAndCanBeRemoved)
{
    applyTheme(*qApp, AppTheme::light());
    FakeClock clock;
    QList<Json> reported;
    SchemaRepeaterEditor editor(
        u"Collection card overrides"_s,
        Json::array({Json{{"collection_id", "9"}, {"title", "Stored"}, {"id", "card-9"}}}),
        [&reported](const Json &list) { reported << list; }, repeaterTestTemplate(),
        {Json{{"id", 4}, {"title", "Fruit"}}, Json{{"id", 9}, {"name", "Bakery"}}});
    editor.setClock(clock);
    editor.resize(520, 300);
    editor.show();
    EXPECT_EQ(repeaterTestButtons(&editor, u"Remove card override"_s).size(), 1);

    // A new override starts from the template, so it is an edit of that item.
    editor.findChild<QPushButton *>(u"schemaRepeaterAdd"_s)->click();
    SchemaBlockDialog *dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit item"_s);
    auto *collection = dialog->findChild<QComboBox *>();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->currentIndex(), -1);
    repeaterTestSave(dialog);
    EXPECT_EQ(dialog->error(), u"Choose a collection for this override."_s);
    collection->setCurrentIndex(collection->findData(u"4"_s));
    Q_EMIT collection->activated(collection->currentIndex());
    auto *colour = dialog->findChild<QLineEdit *>(u"schemaBlockField_background_color"_s);
    QTest::keyClicks(colour, u"#12345"_s);
    repeaterTestSave(dialog);
    EXPECT_EQ(dialog->error(), u"Enter a hex color such as #e7e4d8, or leave it blank."_s);
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_FALSE(saveSnapshot(dialog, u"schema_block_dialog_card"_s).isEmpty());
    colour->clear();
    QTest::keyClicks(colour, u"#e7e4d8"_s);
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"schemaBlockField_button_text"_s), u"Shop "_s);
    repeaterTestSave(dialog);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0][1].dump(),
              R"({"collection_id":"4","title":"","subtitle":"","background_color":"#e7e4d8",)"
              R"("button_text":"Shop ","id":"block-)" +
                  std::to_string(clock.nowMicrosSinceEpoch()) + R"("})");

    drainEvents();
    EXPECT_FALSE(saveSnapshot(&editor, u"schema_repeater_cards"_s).isEmpty());
    repeaterTestButtons(&editor, u"Remove card override"_s).at(0)->click();
    drainEvents();
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[1].size(), 1);
    EXPECT_EQ(reported[1][0]["collection_id"], "4");
}

TEST(SchemaRepeaterEditorTest, WithNoCollectionsOnlyAStoredCardThatNamesOneCanBeSaved)
{
    applyTheme(*qApp, AppTheme::light());
    FakeClock clock;
    QList<Json> reported;
    SchemaRepeaterEditor editor(
        u"Collection card overrides"_s,
        Json::array({Json{{"collection_id", 12}, {"title", "Old"}, {"id", "c12"}}}),
        [&reported](const Json &list) { reported << list; }, repeaterTestTemplate(), {});
    editor.setClock(clock);
    editor.show();
    editor.findChild<QPushButton *>(u"schemaRepeaterAdd"_s)->click();
    SchemaBlockDialog *dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QComboBox *>(), nullptr);
    bool notice = false;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        notice = notice || label->text().startsWith(u"No collections available."_s);
    EXPECT_TRUE(notice);
    repeaterTestSave(dialog);
    EXPECT_EQ(dialog->error(), u"Choose a collection for this override."_s);
    dialog->reject();
    drainEvents();

    repeaterTestButtons(&editor, u"Edit item"_s).at(0)->click();
    dialog = repeaterTestDialog(&editor);
    repeaterTestSave(dialog);
    ASSERT_EQ(reported.size(), 1);
    // The number id of the collection comes back as its text; the block's own id as it was.
    EXPECT_EQ(reported[0][0]["collection_id"], "12");
    EXPECT_EQ(reported[0][0]["id"], "c12");
}

TEST(SchemaRepeaterEditorTest, AStoredBlocksNumbersComeBackAsTextsAndItsListsUnchanged)
{
    applyTheme(*qApp, AppTheme::light());
    FakeClock clock;
    QList<Json> reported;
    const Json stored = {
        {"id", 31}, {"count", 3}, {"price", 2.5}, {"points", {1, 2}}, {"style", {{"width", 4}}}};
    SchemaRepeaterEditor editor(u"Stats"_s, Json::array({stored}),
                                [&reported](const Json &list) { reported << list; }, std::nullopt,
                                {});
    editor.setClock(clock);
    editor.show();
    EXPECT_EQ(editor.findChild<QLabel *>(u"blockTitle"_s)->text(), u"Item 1"_s);
    repeaterTestButtons(&editor, u"Edit item"_s).at(0)->click();
    SchemaBlockDialog *dialog = repeaterTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    // The list and the map have no text field: they are shown as they are.
    EXPECT_EQ(dialog->findChild<QLineEdit *>(u"schemaBlockField_points"_s), nullptr);
    QStringList kept;
    for (QLabel *label : dialog->findChildren<QLabel *>(u"schemaBlockKeptValue"_s))
        kept << label->text();
    EXPECT_EQ(kept, (QStringList{u"[1,2]"_s, u"{\"width\":4}"_s}));
    EXPECT_FALSE(saveSnapshot(dialog, u"schema_block_dialog_kept"_s).isEmpty());
    auto *count = dialog->findChild<QLineEdit *>(u"schemaBlockField_count"_s);
    EXPECT_EQ(count->text(), u"3"_s);
    QTest::keyClicks(count, u"0"_s);
    repeaterTestSave(dialog);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0][0].dump(),
              R"({"count":"30","price":"2.5","points":[1,2],"style":{"width":4},"id":31})");
}

TEST(SchemaRepeaterEditorTest, ADialogLeftOpenWhenTheEditorGoesChangesNothing)
{
    applyTheme(*qApp, AppTheme::light());
    FakeClock clock;
    int reports = 0;
    auto editor = std::make_unique<SchemaRepeaterEditor>(
        u"Slides"_s, Json::array(), [&reports](const Json &) { ++reports; }, std::nullopt,
        QList<Json>{});
    editor->setClock(clock);
    editor->show();
    EXPECT_FALSE(editor->findChild<QLabel *>(u"schemaRepeaterEmpty"_s)->isHidden());
    EXPECT_EQ(editor->findChild<QLabel *>(u"schemaRepeaterEmpty"_s)->text(), u"No items yet."_s);
    editor->findChild<QPushButton *>(u"schemaRepeaterAdd"_s)->click();
    ASSERT_NE(repeaterTestDialog(editor.get()), nullptr);
    editor.reset();
    drainEvents();
    EXPECT_EQ(reports, 0);
}
