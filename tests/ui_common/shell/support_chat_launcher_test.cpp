// The support tab: its look, where it floats, and what happens when the chat cannot open.

#include "ui_common/shell/account_menu_fixture.h"

#include "support/widget_snapshot.h"
#include "ui_common/shell/support_chat_button_location.h"
#include "ui_common/shell/support_chat_launcher.h"

using namespace kelvra;
using namespace kelvra::test;

using SupportChatLauncherTest = AccountMenuFixture;

TEST_F(SupportChatLauncherTest, OpensTheSupportChatOutside)
{
    auto *launcher = new SupportChatLauncher(container, &window);
    EXPECT_EQ(launcher->objectName(), QStringLiteral("support-chat-launcher"));
    EXPECT_EQ(launcher->width(), 36);
    EXPECT_EQ(launcher->toolTip(),
              QStringLiteral("Message Kelvra Support on WhatsApp: 9607771234"));
    launcher->attachTo(&window, 64);
    EXPECT_EQ(launcher->geometry().right(), window.width() - 1) << "touches the right edge";
    saveSnapshot(launcher, QStringLiteral("support_chat_launcher"));

    QTest::mouseClick(launcher, Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://wa.me/9607771234"))});
    EXPECT_EQ(snackText(), QString());
}

TEST_F(SupportChatLauncherTest, AFailedLaunchStaysOnThePageAndGivesTheNumber)
{
    const QString message =
        QStringLiteral("Could not open WhatsApp. Check your browser or WhatsApp installation, "
                       "then message Kelvra Support at 9607771234.");
    auto *launcher = new SupportChatLauncher(container, &window);
    launcher->attachTo(&window);
    browserOpens = false;
    EXPECT_FALSE(launcher->openWhatsApp());
    EXPECT_EQ(snackText(), message);

    for (SnackBar *bar : window.findChildren<SnackBar *>())
        delete bar;
    browserThrows = true;
    EXPECT_FALSE(launcher->openWhatsApp());
    EXPECT_EQ(snackText(), message);
}

TEST(SupportChatButtonLocationTest, RightEdgeAtEightyPercentUnlessTheCornerIsHigher)
{
    struct Case {
        const char *name;
        FloatingLayoutGeometry geometry;
        QPointF offset;
    };
    const Case cases[] = {
        // 0.8 * (600 - 0 - 100) = 400, the corner position 600 - 100 - 16 = 484.
        {"eighty percent",
         {.pageSize = {1000, 600},
          .launcherSize = {36, 100},
          .contentTop = 0,
          .contentBottom = 600},
         {964, 400}},
        {"right inset",
         {.pageSize = {1000, 600},
          .rightInset = 20,
          .launcherSize = {36, 100},
          .contentTop = 64,
          .contentBottom = 600},
         {944, 64 + 0.8 * 436}},
        // A short page: 80 at 0.8, the corner 84, lifted to 36 by a 48 px snack bar.
        {"snack bar",
         {.pageSize = {400, 200},
          .launcherSize = {36, 100},
          .contentTop = 0,
          .contentBottom = 200,
          .snackBarHeight = 48},
         {364, 36}},
        {"bottom inset",
         {.pageSize = {400, 200},
          .bottomInset = 40,
          .launcherSize = {36, 100},
          .contentTop = 0,
          .contentBottom = 200},
         {364, 44}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF at = SupportChatButtonLocation::getOffset(c.geometry);
        EXPECT_DOUBLE_EQ(at.x(), c.offset.x());
        EXPECT_DOUBLE_EQ(at.y(), c.offset.y());
    }
}
