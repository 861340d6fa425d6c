// The image generation section of the administration panel, offscreen against the demo backend
// (Kelvra Demo Mart): the switch, the paused line, the defaults from the option lists (a stored
// value outside them shown as the first and saved unchanged), and a save that sends only the
// members the settings hold.

#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/ui/ai_images_settings_panel.h"
#include "features/auth/ui/step_up_dialog.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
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

class AiImagesSettingsScreensTest : public SessionRestoreFixture {
protected:
    AiImagesSettingsScreensTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager (PIN 1111) without "settings:write": the save is approved by PIN first.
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
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::aiImages);
        panel->resize(1200, 900);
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
    AiImagesSettingsPanel *view() const
    {
        AiImagesSettingsPanel *found = nullptr;
        for (AiImagesSettingsPanel *candidate : panel->findChildren<AiImagesSettingsPanel *>()) {
            if (candidate->isVisibleTo(panel.get()))
                found = candidate;
        }
        return found;
    }
    AiDropdown *dropdownWhenLoaded(const QString &key) const
    {
        AiDropdown *found = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            found = view() ? view()->dropdown(key) : nullptr;
            return found != nullptr;
        }));
        return found;
    }
    void approveByPin()
    {
        StepUpDialog *approval = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<StepUpDialog *>(top); dialog && dialog->isVisible())
                    approval = dialog;
            }
            return approval != nullptr;
        }));
        QTest::mouseClick(approval->managerModeButton(), Qt::LeftButton);
        approval->pinField()->setText(QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(approval->authoriseButton(), Qt::LeftButton);
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
};

QStringList aiImagesLabelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root))
            out << label->text();
    return out;
}

} // namespace

TEST_F(AiImagesSettingsScreensTest, TheStoredDefaultsAreShownFromTheOptionLists)
{
    open();
    ASSERT_NE(view(), nullptr);
    EXPECT_TRUE(view()->enabledSwitch()->isChecked());
    AiDropdown *background = dropdownWhenLoaded(u"background"_s);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->comboBox()->currentText(), u"White"_s);
    EXPECT_EQ(view()->dropdown(u"aspect_ratio"_s)->comboBox()->currentText(), u"Square"_s);
    EXPECT_EQ(view()->dropdown(u"style"_s)->comboBox()->count(), 2);
    EXPECT_FALSE(aiImagesLabelTexts(view()).contains(
        u"AI image generation is paused under the fair-use policy."_s));
    EXPECT_FALSE(saveSnapshot(panel.get(), u"admin_settings_ai_images"_s).isEmpty());
}

TEST_F(AiImagesSettingsScreensTest, ASaveSendsOnlyTheMembersTheSettingsHold)
{
    // A style the lists do not offer, and no background or ratio at all.
    retail.onJson("GET", u"/api/v1/ai-images/settings"_s,
                  Json{{"data", {{"enabled", true}, {"style", "retro"}}}});
    open();
    AiDropdown *style = dropdownWhenLoaded(u"style"_s);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->comboBox()->currentText(), u"Studio"_s) << "the first style is shown";
    EXPECT_EQ(view()->dropdown(u"aspect_ratio"_s)->comboBox()->currentText(), u"Square"_s);
    QTest::mouseClick(view()->enabledSwitch(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "enabled"), Json(false));
    QTest::mouseClick(panel->findChild<QPushButton *>(u"adminSettingsSave"_s), Qt::LeftButton);
    approveByPin();
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("PUT", u"/api/v1/ai-images/settings"_s) == 1; }));
    settle();
    const RecordedRequest sent = retail.requests("PUT", u"/api/v1/ai-images/settings"_s).front();
    EXPECT_EQ(sent.json().dump(), (Json{{"enabled", false}, {"style", "retro"}}).dump())
        << "the stored style unchanged, nothing the settings did not hold";
    EXPECT_EQ(panel->controller().state().error, std::nullopt);
    EXPECT_EQ(shownSnack(panel.get()), u"AI Image Generation saved"_s);

    // A pick reports its id.
    AiDropdown *ratio = dropdownWhenLoaded(u"aspect_ratio"_s);
    ASSERT_NE(ratio, nullptr);
    ratio->comboBox()->setCurrentIndex(2);
    Q_EMIT ratio->comboBox()->activated(2);
    drainEvents();
    EXPECT_EQ(fieldOf(panel->controller().state().sectionData, "aspect_ratio"), Json("16:9"));
}

TEST_F(AiImagesSettingsScreensTest, ThePausedLineAndTheOptionListsFailures)
{
    const struct {
        Json settings;
        bool paused;
    } cases[] = {
        {Json{{"enabled", true}, {"can_generate", false}}, true},
        {Json{{"enabled", false}, {"can_generate", false}}, false},
        {Json{{"enabled", true}, {"can_generate", true}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.dump());
        AiImagesSettingsPanel shown(container, c.settings, {});
        EXPECT_EQ(aiImagesLabelTexts(&shown).contains(
                      u"AI image generation is paused under the fair-use policy."_s),
                  c.paused);
    }

    // Lists that cannot be read over HTTP arrive empty: the card keeps its title, no selector.
    retail.onJson("GET", u"/api/v1/ai-images/styles"_s, Json{{"message", "Down"}}, 500);
    container.invalidate(aiImageOptionsProvider);
    AiImagesSettingsPanel failed(container, Json{{"enabled", true}, {"style", "studio"}}, {});
    failed.show();
    ASSERT_TRUE(
        waitUntil([&] { return !failed.findChild<QWidget *>(u"aiImagesOptionsLoading"_s); }));
    EXPECT_TRUE(aiImagesLabelTexts(&failed).contains(u"Defaults"_s));
    EXPECT_EQ(failed.dropdown(u"style"_s), nullptr) << "a default with no options shows nothing";
    EXPECT_TRUE(failed.enabledSwitch()->isEnabled());
}

TEST_F(AiImagesSettingsScreensTest, TheHubOffersTheSection)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"AdminSettingsSection.aiImages"_s));
}
