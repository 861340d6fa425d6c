#include "ui_common/divider.h"

#include "support/widget_snapshot.h"
#include "ui_common/themed_widget_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>

using namespace kelvra;

namespace {

class DividerTest : public test::ThemedWidgetTest {};

} // namespace

// Under the theme's style sheet each rule is the theme's thickness across and spans its
// layout along, in the divider colour; a side-by-side rule must not be cut to a dot.
TEST_F(DividerTest, SpansItsLayoutAtTheThemesThicknessInBothOrientations)
{
    for (const auto &[name, theme] :
         {std::pair{"light", AppTheme::light()}, std::pair{"dark", AppTheme::dark()}}) {
        useTheme(theme);
        QWidget window;
        window.resize(300, 200);
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *left = new QWidget(&window);
        row->addWidget(left, 1);
        QFrame *vertical = divider(&window, Qt::Vertical);
        row->addWidget(vertical);
        auto *right = new QWidget(&window);
        auto *column = new QVBoxLayout(right);
        column->setContentsMargins(0, 0, 0, 0);
        column->addStretch(1);
        QFrame *horizontal = divider(right);
        column->addWidget(horizontal);
        column->addStretch(1);
        row->addWidget(right, 1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        const int thickness = theme.divider().thickness;
        EXPECT_EQ(vertical->width(), thickness) << name;
        EXPECT_EQ(vertical->height(), window.height()) << name;
        EXPECT_EQ(horizontal->height(), thickness) << name;
        EXPECT_EQ(horizontal->width(), right->width()) << name;
        const QImage picture = test::render(&window);
        const QColor colour = theme.divider().color;
        EXPECT_EQ(picture.pixelColor(vertical->geometry().center()).rgb(), colour.rgb()) << name;
        EXPECT_EQ(picture.pixelColor(vertical->x(), 10).rgb(), colour.rgb()) << name;
        const QPoint across = right->mapTo(&window, horizontal->geometry().center());
        EXPECT_EQ(picture.pixelColor(across).rgb(), colour.rgb()) << name;
    }
}
