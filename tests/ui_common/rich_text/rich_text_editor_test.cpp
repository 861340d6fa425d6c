// The rich-text field's toolbar offscreen: undo and redo, clearing the formats, links that only
// take a web or mail address, and the light writing area over a dark application.

#include "ui_common/rich_text/rich_text_editor.h"

#include "foundation/html/safe_html_document.h"
#include "foundation/html/safe_html_export.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTextCursor>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const QStringList kAllTools{u"undo"_s,  u"redo"_s,    u"bold"_s,    u"italic"_s, u"underline"_s,
                            u"clear"_s, u"numbers"_s, u"bullets"_s, u"link"_s};

QString html(const RichTextEditor &editor)
{
    return exportSafeHtml(*editor.document());
}

void select(RichTextEditor &editor, int from, int to)
{
    QTextCursor cursor = editor.editor()->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.editor()->setTextCursor(cursor);
}

} // namespace

TEST(RichTextEditorTest, ToolbarHoldsTheToolsNamedInTheirOrder)
{
    RichTextEditor standard(u"Write"_s, 120);
    EXPECT_EQ(standard.toolNames(), RichTextEditor::standardTools());
    EXPECT_EQ(standard.formatButton(u"undo"_s), nullptr);

    RichTextEditor full(u"Write"_s, 120, nullptr, kAllTools);
    EXPECT_EQ(full.toolNames(), kAllTools);
    EXPECT_EQ(full.formatButton(u"strike"_s), nullptr);
}

TEST(RichTextEditorTest, UndoAndRedoFollowTheEdits)
{
    RichTextEditor editor(u"Write"_s, 120, nullptr, kAllTools);
    editor.show();
    QToolButton *undo = editor.formatButton(u"undo"_s);
    QToolButton *redo = editor.formatButton(u"redo"_s);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    QTest::keyClicks(editor.editor(), u"Hi"_s);
    EXPECT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(editor.document()->toPlainText(), QString());
    EXPECT_TRUE(redo->isEnabled());
    redo->click();
    EXPECT_EQ(editor.document()->toPlainText(), u"Hi"_s);

    // A document handed in later is the one undone.
    SafeHtmlDocument other;
    QTextCursor(&other).insertText(u"x"_s);
    editor.setDocument(&other);
    EXPECT_TRUE(undo->isEnabled());
    undo->click();
    EXPECT_EQ(other.toPlainText(), QString());
}

TEST(RichTextEditorTest, ClearFormattingDropsMarksAndLinksOfTheSelectionOnly)
{
    RichTextEditor editor(u"Write"_s, 120, nullptr, kAllTools);
    editor.document()->setHtml(
        u"<p><b>bold</b> <i>it</i> <a href=\"https://shop.test\">link</a> <u>kept</u></p>"_s);
    // "bold it link", not " kept"
    select(editor, 0, 12);
    editor.formatButton(u"clear"_s)->click();
    EXPECT_EQ(html(editor), u"<p>bold it link <u>kept</u></p>"_s);
}

TEST(RichTextEditorTest, LinksTakeOnlyWebAndMailAddresses)
{
    struct Case {
        const char *address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://shop.test/a?b=1", true},
        {"http://shop.test", true},
        {"  HTTPS://Shop.test  ", true},
        {"mailto:owner@shop.test", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"\\\\server\\share", false},
        {"data:text/html;base64,PHA+", false},
        {"tel:+9607771234", false},
        {"https://", false},
        {"mailto:", false},
        {"shop.test", false},
        {"https://shop .test", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RichTextEditor::linkAddressAllowed(QString::fromUtf8(c.address)), c.allowed)
            << c.address;

    RichTextEditor editor(u"Write"_s, 120, nullptr, kAllTools);
    editor.document()->setHtml(u"<p>Visit us</p>"_s);
    select(editor, 6, 8);
    EXPECT_FALSE(editor.applyLink(u"javascript:alert(1)"_s));
    EXPECT_EQ(html(editor), u"<p>Visit us</p>"_s);
    EXPECT_TRUE(editor.applyLink(u"https://shop.test"_s));
    EXPECT_EQ(html(editor), u"<p>Visit <a href=\"https:&#47;&#47;shop.test\">us</a></p>"_s);

    // No selection: the address goes in as its own link, and typing goes on plain.
    RichTextEditor plain(u"Write"_s, 120, nullptr, kAllTools);
    plain.show();
    plain.document()->setPlainText(u"Write to"_s);
    QTextCursor end = plain.editor()->textCursor();
    end.movePosition(QTextCursor::End);
    plain.editor()->setTextCursor(end);
    EXPECT_TRUE(plain.applyLink(u"mailto:owner@shop.test"_s));
    QTest::keyClicks(plain.editor(), u"!"_s);
    EXPECT_EQ(html(plain),
              u"<p>Write to<a href=\"mailto:owner@shop.test\">mailto:owner@shop.test</a>!</p>"_s);
}

TEST(RichTextEditorTest, TheLinkButtonAsksAndApplyWaitsForAnAllowedAddress)
{
    RichTextEditor editor(u"Write"_s, 120, nullptr, kAllTools);
    editor.show();
    editor.document()->setHtml(u"<p>Visit us</p>"_s);
    select(editor, 6, 8);
    editor.formatButton(u"link"_s)->click();
    auto *dialog = editor.findChild<QDialog *>(u"richTextLinkDialog"_s);
    ASSERT_NE(dialog, nullptr);
    auto *field = dialog->findChild<QLineEdit *>(u"richTextLinkAddress"_s);
    QPushButton *apply = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    field->setText(u"file:///etc/passwd"_s);
    EXPECT_FALSE(apply->isEnabled());
    field->setText(u"https://shop.test"_s);
    ASSERT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(html(editor), u"<p>Visit <a href=\"https:&#47;&#47;shop.test\">us</a></p>"_s);
}

TEST(RichTextEditorTest, LightWritingAreaOverADarkApplication)
{
    const bool wasDark = appliedTheme().isDark();
    applyTheme(*qApp, AppTheme::dark());
    const QColor primary = AppTheme::dark().colors().primary;
    {
        RichTextEditor editor(u"Write"_s, 120, nullptr, kAllTools);
        editor.useLightTheme(primary);
        editor.show();
        editor.editor()->ensurePolished();
        const QPalette shown = editor.editor()->palette();
        EXPECT_EQ(shown.color(QPalette::Base), QColor(Qt::white));
        EXPECT_LT(shown.color(QPalette::Text).lightness(), 64);
        EXPECT_EQ(shown.color(QPalette::Highlight), primary);
        const QImage drawn = editor.editor()->viewport()->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() - 4), QColor(Qt::white));
    }
    applyTheme(*qApp, wasDark ? AppTheme::dark() : AppTheme::light());
}
