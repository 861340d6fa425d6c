// The staff switch dialog offscreen on a fake clock: who is signed in, the four PIN boxes
// with their automatic submit and backspace rules, a refused switch, and cancelling.

#include "features/shell/ui/staff_switch_dialog.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

AuthState signedInAs(std::optional<QString> name)
{
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    if (name) {
        StaffModel::Fields staff;
        staff.id = QStringLiteral("3");
        staff.name = *name;
        fields.staff = StaffModel(staff);
    }
    return AuthState(fields);
}

class StaffSwitchDialogTest : public BackendSessionFixture {
protected:
    StaffSwitchDialogTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        host.resize(800, 600);
        host.show();
    }
    ~StaffSwitchDialogTest() override
    {
        host.hide();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    StaffSwitchDialog *open(std::optional<QString> name = QStringLiteral("maria"))
    {
        holder = overrideAuth(container, signedInAs(std::move(name)));
        switching.emplace(showStaffSwitchDialog(&host, container));
        StaffSwitchDialog *dialog = host.findChild<StaffSwitchDialog *>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            clock.advance(400ms); // the delayed start-up focuses the first box
        }
        return dialog;
    }
    static void typeInto(QLineEdit *box, const QString &digit) { QTest::keyClicks(box, digit); }

    QWidget host;
    std::shared_ptr<TestAuthNotifier> holder;
    std::optional<QCoro::Task<bool>> switching;

private:
    QString m_sheet;
    QPalette m_palette;
};

TEST_F(StaffSwitchDialogTest, ShowsWhoIsSignedIn)
{
    struct Case {
        std::optional<QString> name;
        QString avatar;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("maria"), QStringLiteral("M"), QStringLiteral("maria")},
        {QString(), QStringLiteral("S"), QString()},
        {std::nullopt, QStringLiteral("U"), QStringLiteral("Unknown")},
    };
    holder = overrideAuth(container);
    for (const Case &c : cases) {
        holder->set(signedInAs(c.name));
        StaffSwitchDialog dialog(container, &host);
        EXPECT_EQ(dialog.avatarLabel()->text(), c.avatar);
        EXPECT_EQ(dialog.nameLabel()->text(), c.shown);
        EXPECT_EQ(dialog.nameLabel()->textFormat(), Qt::PlainText);
    }
}

TEST_F(StaffSwitchDialogTest, TheFourthDigitSubmitsAMomentLaterAndARefusalStartsOver)
{
    StaffSwitchDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    const QList<QLineEdit *> boxes = dialog->boxes();
    ASSERT_EQ(boxes.size(), 4);
    for (QLineEdit *box : boxes)
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog->switchButton()->isEnabled());

    typeInto(boxes[0], QStringLiteral("x")); // digits only
    EXPECT_TRUE(boxes[0]->text().isEmpty());
    for (int i = 0; i < 4; ++i)
        typeInto(boxes[i], QString::number(i + 1));
    EXPECT_TRUE(dialog->isPinComplete());
    EXPECT_TRUE(dialog->switchButton()->isEnabled());
    EXPECT_FALSE(dialog->isSwitching()); // not before the moment has passed
    QTest::mouseClick(dialog->showPinButton(), Qt::LeftButton);
    EXPECT_EQ(boxes[0]->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialog->showPinButton()->text(), QStringLiteral("Hide PIN"));
    QTest::mouseClick(dialog->showPinButton(), Qt::LeftButton);
    saveSnapshot(dialog, QStringLiteral("staff_switch_complete"));

    // The test holder cannot sign anyone in: its failure is the error text.
    clock.advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return dialog->errorLabel()->isVisible(); }));
    EXPECT_EQ(dialog->errorLabel()->text(),
              QStringLiteral("This session holder has no repositories."));
    EXPECT_FALSE(dialog->isSwitching());
    for (QLineEdit *box : boxes)
        EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    saveSnapshot(dialog, QStringLiteral("staff_switch_error"));

    // The next digit removes the error.
    typeInto(boxes[0], QStringLiteral("5"));
    EXPECT_FALSE(dialog->errorLabel()->isVisible());

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(*switching)));
}

TEST_F(StaffSwitchDialogTest, BackspaceInAnEmptyBoxEmptiesThePreviousOne)
{
    StaffSwitchDialog *dialog = open();
    ASSERT_NE(dialog, nullptr);
    const QList<QLineEdit *> boxes = dialog->boxes();
    typeInto(boxes[0], QStringLiteral("1"));
    typeInto(boxes[1], QStringLiteral("2"));
    QTest::keyClick(boxes[2], Qt::Key_Backspace);
    EXPECT_TRUE(boxes[1]->text().isEmpty());
    EXPECT_EQ(boxes[0]->text(), QStringLiteral("1"));

    QTest::keyClick(boxes[0], Qt::Key_Backspace); // a box with a digit just loses it
    EXPECT_TRUE(boxes[0]->text().isEmpty());
    QTest::keyClick(boxes[0], Qt::Key_Backspace); // the empty first box: nothing
    for (QLineEdit *box : boxes)
        EXPECT_TRUE(box->text().isEmpty());

    // A tap on a filled box empties it so the digit can be typed again.
    typeInto(boxes[0], QStringLiteral("7"));
    QTest::mouseClick(boxes[0], Qt::LeftButton);
    EXPECT_TRUE(boxes[0]->text().isEmpty());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(await(std::move(*switching)));
}

TEST_F(StaffSwitchDialogTest, ADialogTakenDownGivesFalse)
{
    StaffSwitchDialog *dialog = open(std::nullopt);
    ASSERT_NE(dialog, nullptr);
    delete dialog;
    EXPECT_FALSE(await(std::move(*switching)));
}

} // namespace
