// The storefront section's launch wizard, offscreen against the demo backend (Kelvra Demo
// Mart): where it opens, what Continue and Finish send and when they step back, the domain's
// status, and what the colour picker writes.

#include "features/admin_settings/ui/storefront_setup_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "features/admin_settings/ui/admin_settings_panel.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/answering_colour_picker.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/colour_picker.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPropertyAnimation>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kStorefrontWizardSetupPath = u"/api/v1/settings/storefront-setup"_s;

class StorefrontSetupPanelTest : public SessionRestoreFixture {
protected:
    StorefrontSetupPanelTest()
    {
        registerDemoRetailRoutes(retail);
        // The account owner's token: the demo's managers may not change settings.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(
            container, staffSession(u"11"_s, u"501"_s, {u"settings:write"_s, u"themes:write"_s}));
        applyTheme(*qApp, AppTheme::light());
        setColourPickerForTests(picker);
    }
    void TearDown() override
    {
        setColourPickerForTests(nullptr);
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    AdminSettingsPanel &open()
    {
        panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::storefront,
                                                     [this] { ++completed; });
        panel->resize(1100, 1000);
        panel->show();
        settle();
        return *panel;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            const AdminSettingsPanelState &state = panel->controller().state();
            return !state.loading && !state.busy;
        }));
        drainEvents();
    }
    StorefrontSetupPanel *wizard() const { return panel->findChild<StorefrontSetupPanel *>(); }
    template<typename W> W *child(const QString &name) const { return panel->findChild<W *>(name); }
    void click(const QString &name)
    {
        auto *button = child<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    QStringList labelsOf(const QString &name) const
    {
        QStringList out;
        for (QLabel *label : panel->findChildren<QLabel *>(name))
            out << label->text();
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanel> panel;
    std::shared_ptr<AnsweringColourPicker> picker = std::make_shared<AnsweringColourPicker>();
    int completed = 0;
};

} // namespace

TEST_F(StorefrontSetupPanelTest, TheDemoStoreOpensAtItsDomainWithTheDnsRecords)
{
    open();
    ASSERT_NE(wizard(), nullptr);
    EXPECT_EQ(wizard()->form().step(), 1);
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep1"_s), nullptr);
    EXPECT_EQ(panel->findChildren<QWidget *>(u"storefrontDnsRow"_s).size(), 2);
    EXPECT_EQ(labelsOf(u"storefrontStatus"_s), (QStringList{u"Active"_s, u"Action needed"_s}));
    EXPECT_EQ(labelsOf(u"storefrontStatusSubtitle"_s).last(), u"DNS pending \u00b7 SSL pending"_s);
    EXPECT_TRUE(child<QPushButton>(u"storefrontCheckDomain"_s)->isEnabled());
    EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_domain"_s).isEmpty());

    // The check finds the records: the document it answers is shown at once.
    click(u"storefrontCheckDomain"_s);
    settle();
    EXPECT_EQ(labelsOf(u"storefrontStatus"_s), (QStringList{u"Active"_s, u"Checking"_s}));
    EXPECT_EQ(labelsOf(u"storefrontStatusSubtitle"_s).last(),
              u"DNS verified \u00b7 SSL verified"_s);
}

TEST_F(StorefrontSetupPanelTest, ContinueOnAnUntouchedStoreSavesTheDefaultsAndStepsBackOnARefusal)
{
    // A store with its name only: the rest goes as the defaults.
    retail.onJson("GET", kStorefrontWizardSetupPath,
                  Json{{"data", {{"store", {{"name", "Mart Online"}}}}}});
    retail.onJson("PUT", kStorefrontWizardSetupPath,
                  Json{{"message", "The store is being moved; try again later."}}, 422);
    open();
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep0"_s), nullptr);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_store"_s).isEmpty());
    click(u"storefrontSetupContinue"_s);
    settle();

    const Json sent = retail.lastRequest().json();
    EXPECT_EQ(fieldOf(sent, "current_step"), Json(1));
    EXPECT_EQ(fieldOf(sent, "completed"), Json(false));
    EXPECT_EQ(fieldOf(sent, "publication_status"), Json("coming_soon"));
    EXPECT_EQ(fieldOf(sent, "theme"),
              Json::parse(R"({"primary_color":"#16a34a","secondary_color":"#0f172a",
                  "accent_color":"#f59e0b","background_color":"#ffffff","text_color":"#1f2937",
                  "heading_font":"Inter","body_font":"Inter",
                  "social_links":{"instagram":"","facebook":"","tiktok":"","youtube":""}})"));
    // Refused: back at Store, the holder with it.
    EXPECT_EQ(wizard()->form().step(), 0);
    EXPECT_NE(child<QWidget>(u"storefrontSetupStep0"_s), nullptr);
    EXPECT_EQ(storefrontSetupStep(container, u"Mart Online"_s), 0);
    EXPECT_EQ(panel->controller().state().error, u"The store is being moved; try again later."_s);
}

TEST_F(StorefrontSetupPanelTest, TextTypedWhileASaveRunsStaysWhenItsAnswerComesBack)
{
    open();
    click(u"storefrontSetupBack"_s);
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep0"_s), nullptr);
    child<QLineEdit>(u"storefrontField_name"_s)->setText(u"Mart Online"_s);
    QTest::keyClick(child<QLineEdit>(u"storefrontField_name"_s), Qt::Key_Exclam);
    retail.on("PUT", kStorefrontWizardSetupPath, [](const RecordedRequest &, const RouteParams &) {
        Json saved{{"store", {{"id", "11"}, {"name", "Saved name"}}},
                   {"current_step", 1},
                   {"theme", {{"primary_color", "#222222"}}}};
        return FakeResponse::json(200, Json{{"data", saved}}).withDelay(std::chrono::seconds(1));
    });
    click(u"storefrontSetupContinue"_s);
    // Domain shows while the save runs; the domain typed there is kept.
    ASSERT_TRUE(waitUntil([this] { return child<QWidget>(u"storefrontSetupStep1"_s) != nullptr; }));
    child<QLineEdit>(u"storefrontField_domain"_s)->selectAll();
    QTest::keyClicks(child<QLineEdit>(u"storefrontField_domain"_s), u"shop.mart.mv"_s);
    ASSERT_TRUE(waitUntil([this] { return retail.count("PUT", kStorefrontWizardSetupPath) == 1; }));
    clock.advance(std::chrono::seconds(2));
    settle();
    EXPECT_EQ(wizard()->form().field(u"name"_s), u"Saved name"_s);
    EXPECT_EQ(wizard()->form().field(u"primary_color"_s), u"#222222"_s);
    EXPECT_EQ(wizard()->form().field(u"domain"_s), u"shop.mart.mv"_s);
    EXPECT_EQ(child<QLineEdit>(u"storefrontField_domain"_s)->text(), u"shop.mart.mv"_s);
}

TEST_F(StorefrontSetupPanelTest, ADomainWithoutAHostingIdIsNotRegistered)
{
    retail.onJson(
        "GET", kStorefrontWizardSetupPath,
        Json{{"data",
              {{"store", {{"id", "11"}}},
               {"current_step", 1},
               {"domain", {{"name", "shop.mart.mv"}, {"cloud_domain_id", "   "}}},
               {"dns_instructions", Json::array({Json{{"name", "@"}, {"value", "x"}}})}}}});
    open();
    EXPECT_EQ(labelsOf(u"storefrontStatus"_s), (QStringList{u"Active"_s, u"Not registered"_s}));
    EXPECT_FALSE(child<QPushButton>(u"storefrontCheckDomain"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"storefrontRemoveDomain"_s)->isEnabled());
    // A record without a type is a CNAME.
    QWidget *row = child<QWidget>(u"storefrontDnsRow"_s);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChildren<QLabel *>().first()->text(), u"CNAME"_s);
}

TEST_F(StorefrontSetupPanelTest, TheColourPickerWritesOnlyAChosenColour)
{
    retail.onJson("GET", kStorefrontWizardSetupPath,
                  Json{{"data",
                        {{"store", {{"id", "11"}}},
                         {"current_step", 2},
                         {"theme", {{"primary_color", " #1E40AF "}, {"accent_color", "#abc"}}}}}});
    open();
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep2"_s), nullptr);
    EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_design"_s).isEmpty());
    auto *accent = child<QLineEdit>(u"storefrontField_accent_color"_s);
    ASSERT_NE(accent, nullptr);

    // Dismissed: the unreadable text stays as typed.
    click(u"storefrontSwatch_accent_color"_s);
    ASSERT_EQ(picker->starts.size(), 1);
    EXPECT_EQ(picker->starts.front().rgba(), 0xFF9CA3AFu);
    EXPECT_EQ(picker->titles.front(), u"Choose Accent color"_s);
    EXPECT_EQ(accent->text(), u"#abc"_s);

    picker->answer = QColor::fromRgb(0x1E, 0x40, 0xAF);
    click(u"storefrontSwatch_primary_color"_s);
    EXPECT_EQ(picker->starts.last().rgba(), 0xFF1E40AFu);
    EXPECT_EQ(child<QLineEdit>(u"storefrontField_primary_color"_s)->text(), u"#1e40af"_s);
    EXPECT_EQ(wizard()->form().field(u"primary_color"_s), u"#1e40af"_s);
}

TEST_F(StorefrontSetupPanelTest, FinishingCompletesTheSetupAndRunsTheCallback)
{
    open();
    setStorefrontSetupStep(container, u"11"_s, 3);
    panel = std::make_unique<AdminSettingsPanel>(container, AdminSettingsSection::storefront,
                                                 [this] { ++completed; });
    panel->resize(1100, 1000);
    panel->show();
    settle();
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep3"_s), nullptr);
    QStringList ticked;
    for (QWidget *row : panel->findChildren<QWidget *>(u"storefrontChecklistRow"_s))
        ticked << (row->property("ticked").toBool() ? u"y"_s : u"n"_s);
    // The demo store's name, contact and theme; its domain waits for DNS.
    EXPECT_EQ(ticked, (QStringList{u"y"_s, u"y"_s, u"y"_s, u"n"_s, u"n"_s, u"n"_s, u"n"_s}));
    EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_launch"_s).isEmpty());
    click(u"storefrontSetupFinish"_s);
    settle();
    const Json sent = retail.lastRequest().json();
    EXPECT_EQ(fieldOf(sent, "completed"), Json(true));
    EXPECT_EQ(fieldOf(sent, "current_step"), Json(3));
    EXPECT_EQ(completed, 1);
}

TEST_F(StorefrontSetupPanelTest, RemovingTheDomainIsConfirmedFirst)
{
    open();
    const auto confirmation = [this]() -> ConfirmDialog * {
        ConfirmDialog *dialog = nullptr;
        waitUntil([&] {
            dialog = panel->window()->findChild<ConfirmDialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    };
    click(u"storefrontRemoveDomain"_s);
    ConfirmDialog *asked = confirmation();
    ASSERT_NE(asked, nullptr);
    QTest::mouseClick(asked->cancelButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(retail.count("DELETE", u"/api/v1/settings/storefront-setup/domain"_s), 0);

    click(u"storefrontRemoveDomain"_s);
    asked = confirmation();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->confirmButton()->text(), u"Remove"_s);
    QTest::mouseClick(asked->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        return retail.count("DELETE", u"/api/v1/settings/storefront-setup/domain"_s) == 1;
    }));
    settle();
    // The answer has no domain: its tile and records are gone.
    EXPECT_EQ(panel->findChild<QPushButton *>(u"storefrontRemoveDomain"_s), nullptr);
    EXPECT_TRUE(panel->findChildren<QWidget *>(u"storefrontDnsRow"_s).isEmpty());
}

TEST_F(StorefrontSetupPanelTest, ADesignPageSwitchesItsLayoutsAtTheirWidths)
{
    retail.onJson("GET", kStorefrontWizardSetupPath,
                  Json{{"data", {{"store", {{"id", "11"}}}, {"current_step", 2}}}});
    open();
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep2"_s), nullptr);
    // Sizes the panel so that the given part of the page is exactly that wide; tall enough
    // that no scroll bar takes width away.
    const auto widen = [this](QWidget *part, int width) {
        panel->resize(1100, 3000);
        drainEvents();
        panel->resize(width + panel->width() - part->width(), 3000);
        drainEvents();
        ASSERT_EQ(part->width(), width);
    };

    QWidget *fonts = panel->findChildren<QWidget *>(u"storefrontTwoColumns"_s).first();
    for (const int width : {620, 619}) {
        SCOPED_TRACE(width);
        widen(fonts, width);
        const QList<QWidget *> controls =
            fonts->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(controls.size(), 2);
        if (width >= 620) {
            EXPECT_EQ(controls[1]->y(), controls[0]->y());
            EXPECT_EQ(controls[0]->width(), (width - 12) / 2);
            EXPECT_EQ(controls[1]->x(), controls[0]->width() + 12);
        } else {
            EXPECT_EQ(controls[1]->y(), controls[0]->geometry().bottom() + 1 + 12);
            EXPECT_EQ(controls[0]->width(), width);
        }
    }

    const auto presets = [this] {
        return panel->findChildren<QFrame *>(u"storefrontPresetCard"_s);
    };
    ASSERT_EQ(presets().size(), 6);
    QWidget *strip = child<QWidget>(u"storefrontPresets"_s);
    ASSERT_NE(strip, nullptr);
    for (const int width : {600, 599}) {
        SCOPED_TRACE(width);
        widen(strip, width);
        const QList<QFrame *> cards = presets();
        ASSERT_EQ(cards.size(), 6);
        auto *scroller = panel->findChild<QScrollArea *>(u"storefrontPresetStrip"_s);
        if (width >= 600) {
            ASSERT_NE(scroller, nullptr);
            EXPECT_EQ(scroller->height(), 118);
            EXPECT_EQ(cards[0]->width(), 210);
            EXPECT_EQ(cards[1]->x() - cards[0]->x(), 220);
            EXPECT_EQ(cards[1]->y(), cards[0]->y());
            // Six cards do not fit: the strip scrolls sideways.
            EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
            EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_design_wide"_s).isEmpty());
        } else {
            EXPECT_EQ(scroller, nullptr);
            EXPECT_EQ(cards[0]->width(), width);
            EXPECT_GT(cards[1]->y(), cards[0]->geometry().bottom());
            EXPECT_EQ(cards[1]->x(), cards[0]->x());
            EXPECT_FALSE(saveSnapshot(panel.get(), u"storefront_wizard_design_narrow"_s).isEmpty());
        }
    }
    // Back across the switch: the strip comes back with every Install still working.
    widen(strip, 700);
    ASSERT_NE(panel->findChild<QScrollArea *>(u"storefrontPresetStrip"_s), nullptr);
    EXPECT_EQ(presets().size(), 6);
}

TEST_F(StorefrontSetupPanelTest, AStepChangeFadesTheNewPageInAndARefreshDoesNot)
{
    open();
    const auto fading = [this](const QString &page) {
        QWidget *shown = child<QWidget>(page);
        return shown ? shown->findChild<QPropertyAnimation *>(u"storefrontSetupTransition"_s)
                     : nullptr;
    };
    // Opening shows its page at once.
    ASSERT_NE(child<QWidget>(u"storefrontSetupStep1"_s), nullptr);
    EXPECT_EQ(fading(u"storefrontSetupStep1"_s), nullptr);

    // One round of events only: the page is rebuilt, its fade has just begun.
    QTest::mouseClick(child<QPushButton>(u"storefrontSetupBack"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    QPropertyAnimation *fade = fading(u"storefrontSetupStep0"_s);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->duration(), 220);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(
        child<QWidget>(u"storefrontSetupStep0"_s)->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return fading(u"storefrontSetupStep0"_s) == nullptr; }));
    EXPECT_EQ(child<QWidget>(u"storefrontSetupStep0"_s)->graphicsEffect(), nullptr);

    // Back at Domain, a checked domain brings a new document on the same step: no fade.
    click(u"storefrontSetupContinue"_s);
    settle();
    ASSERT_TRUE(waitUntil([&] { return child<QWidget>(u"storefrontSetupStep1"_s) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return fading(u"storefrontSetupStep1"_s) == nullptr; }));
    click(u"storefrontCheckDomain"_s);
    settle();
    EXPECT_EQ(labelsOf(u"storefrontStatus"_s), (QStringList{u"Active"_s, u"Checking"_s}));
    EXPECT_EQ(fading(u"storefrontSetupStep1"_s), nullptr);
}
