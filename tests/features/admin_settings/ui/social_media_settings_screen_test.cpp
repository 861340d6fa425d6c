// The social media accounts screen, offscreen against the demo backend (Kelvra Demo Mart) on a
// fake clock: the administration panel's "Social Media" section showing only the screen, the
// connected accounts and a disconnect asked first; the manager's connection approved by PIN,
// the waiting note, and the accounts offered after the status polls; the outlet's setup note.

#include "features/admin_settings/ui/social_media_settings_screen.h"

#include "features/admin_settings/state/social_media_fixture.h"
#include "features/admin_settings/state/social_media_settings_controller.h"
#include "features/admin_settings/ui/admin_settings_panel.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/theme/app_theme.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class SocialMediaSettingsScreenTest : public SocialMediaFixture {
protected:
    SocialMediaSettingsScreenTest() { applyTheme(*qApp, AppTheme::light()); }
    void TearDown() override
    {
        panel.reset();
        SocialMediaFixture::TearDown();
    }

    SocialMediaSettingsScreen &open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::meta);
        panel->resize(1000, 820);
        panel->show();
        screen = panel->findChild<SocialMediaSettingsScreen *>();
        EXPECT_NE(screen, nullptr);
        settle();
        return *screen;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            const SocialMediaSettingsState &state = screen->controller().state();
            return !state.loading && !state.busy && screen->controller().tasks().isIdle();
        }));
        drainEvents();
    }
    QList<QWidget *> rows(const QString &name) const
    {
        QList<QWidget *> out;
        for (QWidget *row : screen->findChildren<QWidget *>(name)) {
            if (row->isVisibleTo(screen))
                out << row;
        }
        return out;
    }
    static QString rowText(QWidget *row, const char *name)
    {
        auto *label = row->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }
    static QPushButton *rowButton(QWidget *row, const QString &text)
    {
        for (QPushButton *button : row->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    void approveByPin()
    {
        StepUpDialog *approval = waitForTopLevel<StepUpDialog>();
        ASSERT_NE(approval, nullptr);
        EXPECT_EQ(approval->windowTitle(), u"Social Media confirmation"_s);
        QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
        approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    }

    std::unique_ptr<AdminSettingsPanel> panel;
    SocialMediaSettingsScreen *screen = nullptr;
};

} // namespace

TEST_F(SocialMediaSettingsScreenTest, TheSectionShowsOnlyTheScreenWithTheConnectedAccounts)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"SocialMediaSettingsScreen"_s));
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.meta"_s));
    open();
    EXPECT_FALSE(panel->findChild<QWidget *>(u"adminSettingsHeader"_s)->isVisible())
        << "the screen stands in for the whole panel";
    const QStringList shown = shownTexts(screen);
    EXPECT_TRUE(shown.contains(u"Social Media"_s));
    EXPECT_TRUE(shown.contains(u"Connect Instagram for your storefront feed."_s));
    EXPECT_TRUE(shown.contains(u"Connect Instagram or Facebook"_s));
    EXPECT_TRUE(shown.contains(u"Connected accounts"_s));
    const QList<QWidget *> accounts = rows(u"socialMediaAccount"_s);
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(rowText(accounts[0], "socialMediaRowSubtitle"), u"facebook - Active"_s);
    EXPECT_EQ(rowText(accounts[1], "socialMediaRowTitle"), u"@kelvrademomart"_s);
    EXPECT_EQ(rowText(accounts[1], "socialMediaRowSubtitle"),
              u"instagram - Active - Reconnect: token expires soon or has expired"_s);
    EXPECT_NE(rowButton(accounts[0], u"Pause"_s), nullptr);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"social_media"_s).isEmpty());

    QTest::mouseClick(rowButton(accounts[1], u"Disconnect"_s), Qt::LeftButton);
    ConfirmDialog *question = waitForTopLevel<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->windowTitle(), u"Disconnect @kelvrademomart?"_s);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    approveByPin();
    settle();
    ASSERT_EQ(rows(u"socialMediaAccount"_s).size(), 1);
    EXPECT_EQ(rowText(rows(u"socialMediaAccount"_s)[0], "socialMediaRowTitle"),
              u"Kelvra Demo Mart"_s);

    // The outlet has no Meta app: the setup note instead of the button.
    selectStore(u"12"_s);
    settle();
    EXPECT_EQ(screen->findChild<QPushButton *>(u"socialMediaConnect"_s), nullptr);
    ASSERT_NE(screen->findChild<QWidget *>(u"socialMediaSetupRequired"_s), nullptr);
    EXPECT_TRUE(shownTexts(screen).contains(u"No accounts connected yet."_s));
    EXPECT_FALSE(saveSnapshot(panel.get(), u"social_media_setup"_s).isEmpty());
}

TEST_F(SocialMediaSettingsScreenTest, AConnectionShowsTheAccountsToChooseAfterTheStatusPolls)
{
    open();
    QTest::mouseClick(screen->findChild<QPushButton *>(u"socialMediaConnect"_s), Qt::LeftButton);
    approveByPin();
    settle();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(shownTexts(screen).contains(u"Waiting for Meta sign-in. Return here after "
                                            u"approving access. Use Refresh if account selection "
                                            u"does not appear."_s));
    EXPECT_EQ(screen->findChild<QPushButton *>(u"socialMediaConnect"_s)->text(),
              u"Restart connection"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"social_media_waiting"_s).isEmpty());

    for (int tick = 0; tick < 2; ++tick) {
        clock.advance(SocialMediaSettingsController::kPollInterval);
        settle();
    }
    EXPECT_TRUE(shownTexts(screen).contains(u"Choose an account"_s));
    const QList<QWidget *> choices = rows(u"socialMediaChoice"_s);
    ASSERT_EQ(choices.size(), 3) << "a Page with Instagram gives two rows, one without gives one";
    EXPECT_EQ(rowText(choices[0], "socialMediaRowTitle"), u"@kelvrademomart"_s);
    EXPECT_EQ(rowText(choices[0], "socialMediaRowSubtitle"), u"Instagram - Kelvra Demo Mart"_s);
    EXPECT_EQ(rowText(choices[1], "socialMediaRowSubtitle"), u"Facebook Page"_s);
    EXPECT_EQ(rowText(choices[2], "socialMediaRowTitle"), u"Demo Mart Deals"_s);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"social_media_choice"_s).isEmpty());

    QTest::mouseClick(rowButton(choices[2], u"Connect"_s), Qt::LeftButton);
    approveByPin();
    settle();
    EXPECT_EQ(shownSnack(panel.get()), u"Social account connected."_s);
    EXPECT_TRUE(rows(u"socialMediaChoice"_s).isEmpty());
    EXPECT_EQ(rows(u"socialMediaAccount"_s).size(), 3);
}
