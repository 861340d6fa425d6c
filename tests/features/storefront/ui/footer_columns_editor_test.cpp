// The footer's link columns: the column dialog's save rule and what it keeps, the list's rows,
// and the section form sending the edited columns as the footer's blocks.

#include "features/storefront/ui/footer_columns_editor.h"

#include "features/storefront/ui/section_editor_form.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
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

QToolButton *footerTestButton(QWidget *editor, const QString &tip, int row)
{
    QList<QToolButton *> found;
    for (QToolButton *button : editor->findChildren<QToolButton *>()) {
        // Rows made again go only once events run; they are hidden at once.
        if (button->toolTip() == tip && button->isVisibleTo(editor))
            found << button;
    }
    return found.value(row);
}

FooterColumnDialog *footerTestDialog(QWidget *editor)
{
    drainEvents();
    return editor->findChild<FooterColumnDialog *>();
}

Json footerTestColumns()
{
    return Json::array({Json{{"title", "Shop"}, {"links", "All:/products\nSale:/sale"}},
                        Json{{"links", "Help:/help"}, {"id", "c2"}, {"style", "bold"}}});
}

} // namespace

TEST(FooterColumnsEditorTest, TheDialogSavesATrimmedTitleAndLinksAndKeepsTheColumnsOtherKeys)
{
    applyTheme(*qApp, AppTheme::light());
    QList<Json> reported;
    FooterColumnsEditor editor(footerTestColumns(),
                               [&reported](const Json &list) { reported << list; });
    editor.resize(460, 300);
    editor.show();
    QStringList titles;
    for (QLabel *label : editor.findChildren<QLabel *>(u"blockTitle"_s))
        titles << label->text();
    EXPECT_EQ(titles, (QStringList{u"Shop"_s, u"Link column"_s}));
    auto *list = editor.findChild<QListWidget *>();
    EXPECT_EQ(list->itemWidget(list->item(1))->objectName(), u"footer-1-"_s);
    EXPECT_FALSE(saveSnapshot(&editor, u"footer_columns_editor"_s).isEmpty());

    footerTestButton(&editor, u"Edit column"_s, 1)->click();
    FooterColumnDialog *dialog = footerTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Edit footer column"_s);
    EXPECT_EQ(dialog->linksEdit()->toPlainText(), u"Help:/help"_s);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    QTest::keyClicks(dialog->titleEdit(), u"   "_s);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    QTest::keyClicks(dialog->titleEdit(), u"Help  "_s);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    dialog->linksEdit()->setPlainText(u"\nHelp:/help\n  FAQ : /faq\n   "_s);
    dialog->saveButton()->click();
    drainEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0][1].dump(),
              R"({"title":"Help","links":"Help:/help\n  FAQ : /faq","id":"c2","style":"bold"})");
    EXPECT_EQ(reported[0][0], footerTestColumns()[0]);

    // A drag one place down is reported at once.
    list->model()->moveRow(QModelIndex(), 0, QModelIndex(), 2);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[1][0]["title"], "Help");
    EXPECT_EQ(reported[1][1]["title"], "Shop");
}

TEST(FooterColumnsEditorTest, ANewColumnIsAppendedAndCancellingChangesNothing)
{
    applyTheme(*qApp, AppTheme::light());
    QList<Json> reported;
    FooterColumnsEditor editor(Json::array(), [&reported](const Json &list) { reported << list; });
    editor.resize(460, 200);
    editor.show();
    EXPECT_FALSE(editor.findChild<QLabel *>(u"footerColumnsEmpty"_s)->isHidden());
    auto *add = editor.findChild<QPushButton *>(u"footerColumnsAdd"_s);
    EXPECT_EQ(add->text(), u"Add column"_s);
    add->click();
    FooterColumnDialog *dialog = footerTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Add footer column"_s);
    EXPECT_EQ(dialog->linksEdit()->placeholderText(), u"Home:/\nAbout:/about\nContact:/contact"_s);
    QTest::keyClicks(dialog->titleEdit(), u"About us"_s);
    EXPECT_FALSE(saveSnapshot(dialog, u"footer_column_dialog"_s).isEmpty());
    dialog->reject();
    drainEvents();
    EXPECT_TRUE(reported.isEmpty());

    add->click();
    dialog = footerTestDialog(&editor);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->titleEdit(), u"About us"_s);
    dialog->saveButton()->click();
    drainEvents();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported[0].dump(), R"([{"title":"About us","links":""}])");
    EXPECT_TRUE(editor.findChild<QLabel *>(u"footerColumnsEmpty"_s)->isHidden());
}

TEST(FooterColumnsEditorTest, RemovingTheLastColumnSavesTheFooterWithNoBlocks)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json{{"id", 5},
                         {"type", "footer"},
                         {"name", "Footer"},
                         {"blocks", Json::array({footerTestColumns()[0]})}};
    QList<Json> saved;
    SectionEditorFormHooks hooks;
    hooks.save = [&saved](Json payload) { saved << payload; };
    SectionEditorForm form(input, hooks);
    form.show();
    auto *editor = form.findChild<FooterColumnsEditor *>();
    ASSERT_NE(editor, nullptr);
    footerTestButton(editor, u"Remove column"_s, 0)->click();
    drainEvents();
    EXPECT_FALSE(editor->findChild<QLabel *>(u"footerColumnsEmpty"_s)->isHidden());
    EXPECT_EQ(editor->findChild<QLabel *>(u"footerColumnsEmpty"_s)->text(),
              u"No footer link columns yet."_s);
    form.findChild<QPushButton *>(u"sectionFormSave"_s)->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0]["blocks"], Json::array());
    EXPECT_TRUE(saved[0].contains("blocks"));
}
