#include "ui_common/segmented_buttons.h"

#include "ui_common/themed_widget_test.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

class SegmentedButtonsTest : public test::ThemedWidgetTest {};

} // namespace

// One segment at a time; only the user's press tells anyone, a value set in code does not,
// and a value no segment stands for leaves none chosen.
TEST_F(SegmentedButtonsTest, OneSegmentIsChosenAndOnlyAPressSaysSo)
{
    SegmentedButtons control;
    control.addSegment(u"record"_s, u"Record only"_s);
    control.addSegment(u"auto"_s, u"Auto-match"_s);
    control.show();
    QSignalSpy chosen(&control, &SegmentedButtons::chosen);

    control.setSelected(u"record"_s);
    EXPECT_EQ(control.selected(), u"record"_s);
    EXPECT_TRUE(chosen.isEmpty());

    QTest::mouseClick(control.segments()[1], Qt::LeftButton);
    EXPECT_EQ(control.selected(), u"auto"_s);
    EXPECT_FALSE(control.segments()[0]->isChecked());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toString(), u"auto"_s);

    control.setSelected(u"manual"_s);
    EXPECT_EQ(control.selected(), QString());
    EXPECT_FALSE(control.segments()[0]->isChecked() || control.segments()[1]->isChecked());
    EXPECT_EQ(chosen.size(), 1);
}

TEST_F(SegmentedButtonsTest, TheSwitchTurnsOnAndOffWithAPress)
{
    SwitchToggle toggle;
    toggle.show();
    QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggled.size(), 2);
    toggle.setEnabled(false);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked()) << "a disabled switch stays";
}
