// The theme settings forms offscreen: the header and announcement rows against the demo theme
// and its save, the typography group's fonts (the demo's uploaded font in its own face, and
// the downloads that must leave a row in the default face), and the busy editor.

#include "features/storefront/ui/theme_settings_form.h"

#include "features/auth/ui/step_up_dialog.h"
#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/state/theme_font_previews.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "features/storefront/ui/theme_setting_inputs.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/demo_theme_editor_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/theme_editor_settled.h"
#include "support/widget_snapshot.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The family the demo's font file draws as.
QString themeSettingsServedFamily()
{
    const int id = QFontDatabase::addApplicationFontFromData(demoThemeFontFile());
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFontDatabase::removeApplicationFont(id);
    return families.value(0);
}

QWidget *themeSettingsRow(QWidget *form, const QString &label)
{
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->property("fieldLabel") == label)
            return w;
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    return nullptr;
}

QList<QLabel *> themeSettingsFontTitles(QWidget *form)
{
    return form->findChildren<QLabel *>(u"themeCustomFontTitle"_s);
}

class ThemeSettingsFormTest : public SessionRestoreFixture {
protected:
    ThemeSettingsFormTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
        // A development build: the demo's font is served over http on this machine.
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.environment = Environment::development;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            return config;
        });
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        screen.reset();
        SessionRestoreFixture::TearDown();
    }
    ThemeEditorScreen &open()
    {
        screen = std::make_unique<ThemeEditorScreen>(
            container, u"7"_s, u"https://demo-mart.kelvra.test"_s, [] {}, [] {});
        screen->resize(1280, 900);
        screen->show();
        settle();
        return *screen;
    }
    void settle() { settleThemeEditor(*screen); }
    ThemeSettingsForm *openGroup(const QString &key)
    {
        for (QPushButton *button : screen->findChildren<QPushButton *>(u"themeSettingGroup"_s)) {
            if (button->property("groupKey") == key && button->isVisible())
                button->click();
        }
        drainEvents();
        return screen->findChild<ThemeSettingsForm *>(u"themeSettingsForm"_s);
    }
    void approve()
    {
        StepUpDialog *dialog = nullptr;
        waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<StepUpDialog *>(top); found && found->isVisible())
                    dialog = found;
            }
            return dialog != nullptr;
        });
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->pinField(), QString::fromLatin1(demo::kRetailManagerPin));
        QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    }

    std::unique_ptr<ThemeEditorScreen> screen;
};

} // namespace

TEST_F(ThemeSettingsFormTest, TheHeaderShowsItsCustomRowsAndSavesOnlyTheSettings)
{
    open();
    // Every group's button shows its whole label in the two-column panel.
    for (QPushButton *button : screen->findChildren<QPushButton *>(u"themeSettingGroup"_s)) {
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        EXPECT_EQ(button->width(), 137);
    }
    ThemeSettingsForm *form = openGroup(u"header"_s);
    ASSERT_NE(form, nullptr);
    const QStringList shown = shownTexts(form);
    EXPECT_TRUE(shown.contains(u"Header and navigation"_s));
    // The demo's layout is "topbar-search": its three switches show, the wishlist one off.
    auto *wishlist = themeSettingsRow(form, u"Show wishlist action"_s)->findChild<SwitchToggle *>();
    EXPECT_FALSE(themeSettingsRow(form, u"Show utility top bar"_s)->isHidden());
    EXPECT_FALSE(wishlist->isChecked());

    const QStringList colours{u"Header background"_s, u"Header text"_s,
                              u"Menu text"_s,         u"Menu hover"_s,
                              u"Active link"_s,       u"Dropdown background"_s,
                              u"Dropdown text"_s,     u"Dropdown hover background"_s};
    for (const QString &label : colours)
        EXPECT_TRUE(themeSettingsRow(form, label)->isHidden()) << label.toStdString();
    const qsizetype made = form->findChildren<QWidget *>().size();
    auto *preset = themeSettingsRow(form, u"Color preset"_s)->findChild<QComboBox *>();
    preset->setCurrentIndex(preset->findData(u"custom"_s));
    Q_EMIT preset->activated(preset->currentIndex());
    for (const QString &label : colours) {
        QWidget *row = themeSettingsRow(form, label);
        EXPECT_FALSE(row->isHidden()) << label.toStdString();
        EXPECT_EQ(static_cast<ColorSetting *>(row)->value(), u"#ffffff"_s);
    }
    EXPECT_EQ(form->findChildren<QWidget *>().size(), made);

    // The flat keys switch the bar on and give its text until the bar is written.
    auto *bar = themeSettingsRow(form, u"Show announcement bar"_s)->findChild<SwitchToggle *>();
    EXPECT_TRUE(bar->isChecked());
    auto *text = themeSettingsRow(form, u"Announcement text"_s)->findChild<QLineEdit *>();
    EXPECT_EQ(text->text(), u"Free delivery in Male' on orders over MVR 300"_s);
    screen->resize(1280, 1400);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_settings_header"_s).isEmpty());
    bar->click();
    EXPECT_TRUE(themeSettingsRow(form, u"Announcement text"_s)->isHidden());
    EXPECT_EQ(form->announcementBarSettings().at("enabled"), false);

    // A change that shows nothing new still goes out.
    auto *behaviour = themeSettingsRow(form, u"Header behavior"_s)->findChild<QComboBox *>();
    behaviour->setCurrentIndex(behaviour->findData(u"transparent"_s));
    Q_EMIT behaviour->activated(behaviour->currentIndex());

    form->findChild<QPushButton *>(u"themeSettingsSave"_s)->click();
    approve();
    ASSERT_TRUE(
        waitUntil([this] { return shownSnack(screen.get()) == u"Theme settings saved"_s; }));
    settle();
    const Json body = retail.requests("PUT", u"/api/v1/themes/7"_s).last().json();
    ASSERT_EQ(body.size(), 1u) << body.dump();
    const Json &settings = body.at("settings");
    EXPECT_EQ(settings.at("announcement_bar"), (Json{{"enabled", false}}));
    EXPECT_EQ(settings.at("show_announcement_bar"), true);
    EXPECT_EQ(settings.at("announcement_text"), "Free delivery in Male' on orders over MVR 300");
    EXPECT_EQ(settings.at("header_color_preset"), "custom");
    EXPECT_EQ(settings.at("header_style"), "transparent");
    // Members the form never showed go back as they came.
    EXPECT_EQ(settings.at("cart_drawer").at("title"), "Your basket");
    // The form outlives the reload with its own copy.
    EXPECT_EQ(screen->findChild<ThemeSettingsForm *>(u"themeSettingsForm"_s), form);
}

TEST_F(ThemeSettingsFormTest, TypographyDrawsTheDemoFontInItsFaceFetchedWithoutTheSession)
{
    const QString served = themeSettingsServedFamily();
    ASSERT_FALSE(served.isEmpty()) << "no system font to serve";
    open();
    ThemeSettingsForm *form = openGroup(u"typography"_s);
    ASSERT_NE(form, nullptr);
    const QList<QLabel *> titles = themeSettingsFontTitles(form);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first()->text(), u"Harbour Serif"_s);
    ASSERT_TRUE(waitUntil([&] { return QFontInfo(titles.first()->font()).family() == served; }));
    const RecordedRequest fetched =
        retail.requests("GET", u"/storage/fonts/harbour-serif.ttf"_s).last();
    EXPECT_TRUE(fetched.header("authorization").isEmpty());
    EXPECT_TRUE(fetched.header("x-store-id").isEmpty());
    EXPECT_EQ(themeSettingsRow(form, u"Heading font"_s)->findChild<QComboBox *>()->currentText(),
              u"Montserrat"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_settings_typography"_s).isEmpty());

    // While the editor writes, neither button can start another.
    form->setBusy(true);
    EXPECT_FALSE(form->findChild<QPushButton *>(u"themeSettingsSave"_s)->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton *>(u"themeUploadFont"_s)->isEnabled());
    form->setBusy(false);

    openGroup(u"cart"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_settings_cart"_s).isEmpty());
    openGroup(u"social"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_settings_social"_s).isEmpty());
    openGroup(u"colors"_s);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_settings_colors"_s).isEmpty());
}

TEST_F(ThemeSettingsFormTest, FontsThatCannotBeFetchedStayInTheDefaultFaceAndWeightsAreHeld)
{
    const QString served = themeSettingsServedFamily();
    ASSERT_FALSE(served.isEmpty()) << "no system font to serve";
    retail.on("GET", u"/fonts/huge.ttf"_s,
              FakeResponse::raw(200, QByteArray(5 * 1024 * 1024 + 1, 'x'), "font/ttf"));
    retail.on("GET", u"/fonts/slow.ttf"_s,
              FakeResponse::raw(200, demoThemeFontFile(), "font/ttf").withDelay(60s));
    retail.on("GET", u"/fonts/good.ttf"_s, FakeResponse::raw(200, demoThemeFontFile(), "font/ttf"));
    const std::string origin = retail.baseUrl().toString().toStdString();
    const auto font = [](const char *family, std::string url, Json weight) {
        Json out{{"family", family}, {"url", std::move(url)}};
        if (!weight.is_null())
            out["weight"] = std::move(weight);
        return out;
    };
    const Json theme{{"heading_font", "  "},
                     {"body_font", "Comic Neue"},
                     {"custom_fonts",
                      Json::array({font("Remote Sans", "http://fonts.kelvra.test/remote.ttf", 950),
                                   font("Huge Sans", origin + "/fonts/huge.ttf", "50"),
                                   font("Slow Sans", origin + "/fonts/slow.ttf", "x"),
                                   font("Good Serif", origin + "/fonts/good.ttf", Json())})}};
    Json saved;
    ThemeSettingsFormHooks hooks;
    hooks.save = [&saved](Json payload) { saved = std::move(payload); };
    ThemeSettingsForm form(u"typography"_s, theme, hooks, &container);
    form.resize(430, 900);
    form.show();

    // One at a time: the slow file is asked for only after the huge one was refused.
    ASSERT_TRUE(waitUntil([&] { return retail.count("GET", u"/fonts/slow.ttf"_s) == 1; }));
    EXPECT_EQ(retail.count("GET", u"/fonts/good.ttf"_s), 0);
    clock.advance(15s);
    const QList<QLabel *> titles = themeSettingsFontTitles(&form);
    ASSERT_EQ(titles.size(), 4);
    ASSERT_TRUE(waitUntil([&] { return QFontInfo(titles[3]->font()).family() == served; }));
    const int weights[] = {900, 100, 400, 400};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titles[i]->font().weight(), weights[i]) << i;
        if (i < 3)
            EXPECT_NE(QFontInfo(titles[i]->font()).family(), served) << i;
    }
    EXPECT_TRUE(shownTexts(&form).contains(u"x · normal"_s));

    // The heading reads "Inter"; the body font nobody offers is listed last in both.
    for (const QString &label : {u"Heading font"_s, u"Body font"_s}) {
        auto *box = themeSettingsRow(&form, label)->findChild<QComboBox *>();
        EXPECT_EQ(box->itemText(box->count() - 1), u"Comic Neue"_s);
        EXPECT_EQ(box->itemText(box->count() - 2), u"Good Serif"_s);
    }
    EXPECT_EQ(themeSettingsRow(&form, u"Heading font"_s)->findChild<QComboBox *>()->currentText(),
              u"Inter"_s);
    form.findChild<QPushButton *>(u"themeSettingsSave"_s)->click();
    EXPECT_EQ(saved.at("heading_font"), "Inter");
    EXPECT_EQ(saved.at("body_font"), "Comic Neue");
}

TEST_F(ThemeSettingsFormTest, AnUploadedFontNamedLikeTheProgramsOwnFaceIsNotAdded)
{
    const QByteArray file = demoThemeFontFile();
    ASSERT_FALSE(file.isEmpty()) << "no system font to serve";
    const QString own = QGuiApplication::font().families().value(0);
    ASSERT_FALSE(own.isEmpty());
    const QString drawn = QFontInfo(QGuiApplication::font()).family();
    ThemeFontPreviews previews(container);
    EXPECT_FALSE(previews.install(own, file));
    EXPECT_FALSE(previews.install(own.toUpper(), file));
    EXPECT_FALSE(previews.isLoaded(own));
    EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), drawn);
    // Any other family is drawn from the file.
    EXPECT_TRUE(previews.install(u"Brand Display"_s, file));
    EXPECT_EQ(QFontInfo(QFont(u"Brand Display"_s)).family(), themeSettingsServedFamily());
}
