// The staff section of the administration panel, offscreen against the demo backend (Kelvra Demo
// Mart): the list as drawn with its search and the own row's delete locked, the editor's checks
// and locks, and the manager's new member approved by PIN and ending on the sign-up advice.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/staff_settings_panel.h"
#include "features/auth/ui/step_up_dialog.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class StaffSettingsScreensTest : public SessionRestoreFixture {
protected:
    StaffSettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager (PIN 1111) without "staff:write": the writes are approved by PIN first.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }

    AdminSettingsPanel &open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::staff);
        panel->resize(1300, 1000);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            return !panel->controller().state().loading && !panel->controller().state().busy;
        }));
        drainEvents();
    }
    template<typename W> QList<W *> children(const QString &name) const
    {
        QList<W *> out;
        for (W *found : panel->findChildren<W *>(name)) {
            if (found->isVisibleTo(panel.get()))
                out << found;
        }
        return out;
    }
    template<typename D> D *topDialog() const
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<D *>(top); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }
    QDialog *dialogNamed(const QString &name) const
    {
        QDialog *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(top);
                    dialog && dialog->isVisible() && dialog->objectName() == name)
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

QStringList staffSettingsScreensLabelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out << label->text();
    return out;
}

} // namespace

TEST_F(StaffSettingsScreensTest, TheListShowsTheFirstPageAndLocksTheOwnDelete)
{
    open();
    EXPECT_EQ(children<QLabel>(u"staffName"_s).size(), 25);
    EXPECT_TRUE(staffSettingsScreensLabelTexts(panel.get()).contains(u"30 total"_s));
    const QList<QPushButton *> deletes = children<QPushButton>(u"staffDelete"_s);
    const QList<QPushButton *> edits = children<QPushButton>(u"staffEdit"_s);
    ASSERT_EQ(deletes.size(), 25);
    EXPECT_FALSE(deletes[0]->isEnabled()) << "the manager's own row";
    EXPECT_TRUE(edits[0]->isEnabled());
    EXPECT_TRUE(deletes[1]->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_staff"_s).isEmpty());

    QLineEdit *search = children<QLineEdit>(u"staffSearch"_s).front();
    search->setText(u"STORE_MANAGER"_s);
    drainEvents();
    const int managers = children<QLabel>(u"staffName"_s).size();
    EXPECT_GT(managers, 1);
    EXPECT_LT(managers, 25);
    search->setText(u"nobody at all"_s);
    drainEvents();
    EXPECT_TRUE(staffSettingsScreensLabelTexts(panel.get()).contains(u"No staff members found"_s));
}

TEST_F(StaffSettingsScreensTest, TheEditorKeepsItsChecksAndLocksInside)
{
    StaffMemberEditorDialog editor(Json{{"id", "7"},
                                        {"name", "Ali"},
                                        {"email", "ali@kelvra.test"},
                                        {"has_pos_pin", true},
                                        {"has_auth_identity", true},
                                        {"spatie_role", "store_staff"}},
                                   u"id.kelvra.test"_s);
    EXPECT_EQ(editor.windowTitle(), u"Edit Staff Member"_s);
    EXPECT_EQ(editor.submitButton()->text(), u"Save changes"_s);
    EXPECT_TRUE(editor.pinField()->text().isEmpty());
    EXPECT_FALSE(editor.emailField()->isEnabled());
    EXPECT_FALSE(editor.phoneField()->isEnabled());
    EXPECT_TRUE(editor.nameField()->isEnabled());
    EXPECT_TRUE(staffSettingsScreensLabelTexts(&editor).contains(
        u"Managed by id.kelvra.test. Ask this staff member to change it in their account profile."_s));
    ASSERT_NE(editor.removePinBox(), nullptr);

    editor.pinField()->setText(u"123"_s);
    QTest::mouseClick(editor.submitButton(), Qt::LeftButton);
    EXPECT_EQ(editor.errorText(), u"POS PIN must be exactly 4 digits."_s);
    EXPECT_TRUE(
        staffSettingsScreensLabelTexts(&editor).contains(u"POS PIN must be exactly 4 digits."_s));
    EXPECT_FALSE(editor.result().has_value()) << "the dialog stays open";

    // An owner's switches and discount are locked.
    QComboBox *role = editor.roleBox();
    role->setCurrentIndex(role->findData(u"store_owner"_s));
    Q_EMIT role->activated(role->currentIndex());
    drainEvents();
    QCheckBox *voids = editor.permissionSwitch(u"can_void_orders"_s);
    ASSERT_NE(voids, nullptr);
    EXPECT_TRUE(voids->isChecked());
    EXPECT_FALSE(voids->isEnabled());
    EXPECT_FALSE(editor.discountField()->isEnabled());
    EXPECT_FALSE(saveSnapshot(&editor, u"admin_settings_staff_editor"_s).isEmpty());

    editor.pinField()->setText(u"2468"_s);
    QTest::mouseClick(editor.submitButton(), Qt::LeftButton);
    ASSERT_TRUE(editor.result().has_value());
    EXPECT_EQ(fieldOf(*editor.result(), "_pin_action"), Json("set"));
    EXPECT_EQ(fieldOf(*editor.result(), "role"), Json("store_owner"));
}

TEST_F(StaffSettingsScreensTest, ANewMemberIsApprovedByPinAndEndsOnTheSignUpAdvice)
{
    open();
    QTest::mouseClick(children<QPushButton>(u"staffCreate"_s).front(), Qt::LeftButton);
    StaffMemberEditorDialog *editor = topDialog<StaffMemberEditorDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"New Staff Member"_s);
    EXPECT_EQ(editor->submitButton()->text(), u"Create staff member"_s);
    EXPECT_EQ(editor->removePinBox(), nullptr);
    editor->nameField()->setText(u"Aisha Adam"_s);
    editor->emailField()->setText(u"aisha@kelvra.test"_s);
    editor->pinField()->setText(u"1357"_s);
    QTest::mouseClick(editor->submitButton(), Qt::LeftButton);

    StepUpDialog *approval = topDialog<StepUpDialog>();
    ASSERT_NE(approval, nullptr);
    EXPECT_EQ(approval->windowTitle(), u"Staff confirmation"_s);
    QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
    approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
    QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);

    QDialog *advice = dialogNamed(u"staffSignUpDialog"_s);
    ASSERT_NE(advice, nullptr);
    const QStringList shown = staffSettingsScreensLabelTexts(advice);
    EXPECT_TRUE(shown.contains(u"Ask them to sign up"_s));
    EXPECT_TRUE(shown.contains(u"aisha@kelvra.test"_s));
    EXPECT_EQ(advice->findChildren<QLabel *>(u"staffSignUpDetail"_s).size(), 1)
        << "only the e-mail: no phone was given";
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(u"1357"_s)) << "the PIN is never shown";
    EXPECT_TRUE(panel->controller().state().busy) << "busy until the advice is closed";
    EXPECT_FALSE(saveSnapshot(advice, u"admin_settings_staff_sign_up"_s).isEmpty());
    QPushButton *done = advice->findChild<QPushButton *>(u"staffSignUpDone"_s);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), u"Got it"_s);
    QTest::mouseClick(done, Qt::LeftButton);
    settle();
    EXPECT_TRUE(staffSettingsScreensLabelTexts(panel.get()).contains(u"31 total"_s));
}

TEST_F(StaffSettingsScreensTest, ADeleteAsksFirstAndDismissingSendsNothing)
{
    open();
    QTest::mouseClick(children<QPushButton>(u"staffDelete"_s).at(1), Qt::LeftButton);
    ConfirmDialog *question = topDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(
        staffSettingsScreensLabelTexts(question).contains(u"Remove Ali Hameed from this store?"_s));
    QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/staff/:id"_s), 0);
}

TEST_F(StaffSettingsScreensTest, TheHubOffersTheStaffSection)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.staff"_s));
}
