#include "ui_common/confirm_dialog.h"

#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

class ConfirmDialogTest : public test::ThemedWidgetTest {};

QString linesOf(int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines << u"Item %1 · SKU S-%1 · 4 -> 5"_s.arg(line);
    return lines.join(u'\n');
}

} // namespace

// A question listing fifty lines stays a dialog of screen height with its buttons in view, the
// list scrolling to its last line; a short question shows whole, without a scroll bar.
TEST_F(ConfirmDialogTest, ALongMessageScrollsAndAShortOneShowsWhole)
{
    useTheme(AppTheme::light());
    struct Case {
        const char *name;
        int lines;
        bool scrolls;
    };
    for (const Case &c : {Case{"fifty lines and one more", 51, true}, Case{"one line", 1, false},
                          Case{"three lines", 3, false}}) {
        SCOPED_TRACE(c.name);
        ConfirmDialog dialog(nullptr, u"Apply physical stock count?"_s, linesOf(c.lines),
                             u"Apply count"_s, u"Review again"_s);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto *scroll = dialog.findChild<QScrollArea *>(u"confirmMessageScroll"_s);
        auto *message = dialog.findChild<QLabel *>(u"confirmMessage"_s);
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_LT(dialog.height(), 640);
        const QRect inside = dialog.rect();
        EXPECT_TRUE(inside.contains(dialog.confirmButton()->geometry()));
        EXPECT_TRUE(inside.contains(dialog.cancelButton()->geometry()));
        QScrollBar *bar = scroll->verticalScrollBar();
        EXPECT_EQ(bar->maximum() > 0, c.scrolls);
        if (c.scrolls) {
            bar->setValue(bar->maximum());
            // Scrolled to the end, the text's foot meets the viewport's.
            const int foot = message->mapTo(scroll->viewport(), QPoint(0, message->height())).y();
            EXPECT_NEAR(foot, scroll->viewport()->height(), 1);
        } else {
            EXPECT_GE(scroll->viewport()->height(), message->heightForWidth(message->width()));
        }
    }
}
