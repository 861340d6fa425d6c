// The live preview inside the theme editor against the demo backend (Kelvra Demo Mart), over a
// stand-in view: the widest layout loads the signed link, a write refreshes it, a refused
// link or a browser that does not open says so in the banner, and the header's "Preview"
// opens a fresh signed link.

#include "features/storefront/ui/theme_editor_live_preview.h"

#include "features/auth/ui/step_up_dialog.h"
#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/ui/recording_preview_surface.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "features/storefront/ui/theme_preview_pane.h"
#include "features/storefront/ui/theme_preview_slot.h"
#include "features/storefront/ui/theme_preview_surface_loader.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/theme_editor_settled.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ThemeEditorLivePreviewTest : public SessionRestoreFixture {
protected:
    ThemeEditorLivePreviewTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"settings:write"_s}));
        applyTheme(*qApp, AppTheme::light());
        // The demo backend signs its page on its own loopback origin.
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.environment = Environment::development;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            return config;
        });
        container.overrideProvider(
            themePreviewSurfaceMakerProvider, [this](Ref &) -> ThemePreviewSurfaceMaker {
                return [this](QWidget *parent, ThemePreviewSurfaceSetup) {
                    return std::make_unique<RecordingPreviewSurface>(parent, loads);
                };
            });
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return browserOpens;
            };
        });
        useThemeEditorLivePreview();
    }
    void TearDown() override
    {
        screen.reset();
        setThemePreviewMaker(nullptr);
        SessionRestoreFixture::TearDown();
    }
    ThemeEditorScreen &open(int width)
    {
        screen = std::make_unique<ThemeEditorScreen>(
            container, u"7"_s, u"https://demo-mart.kelvra.test"_s, [] {}, [] {});
        screen->resize(width, 820);
        screen->show();
        settle();
        return *screen;
    }
    void settle() { settleThemeEditor(*screen); }
    QString banner() const
    {
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().startsWith(u"Bad state: "_s))
                return label->text();
        }
        return QString();
    }
    template<typename W> W *one(const QString &name) const
    {
        for (W *found : screen->findChildren<W *>(name)) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    int linksAsked() const { return retail.count("GET", u"/api/v1/themes/7/preview-url"_s); }

    std::unique_ptr<ThemeEditorScreen> screen;
    QStringList loads;
    QStringList opened;
    bool browserOpens = true;
};

} // namespace

TEST_F(ThemeEditorLivePreviewTest, TheWidestLayoutLoadsTheSignedLinkAndAWriteRefreshesIt)
{
    // Narrower layouts make no view, and nothing is asked for it.
    open(1000);
    EXPECT_EQ(screen->findChild<ThemePreviewPane *>(), nullptr);
    EXPECT_EQ(linksAsked(), 0);

    open(1300);
    auto *pane = one<ThemePreviewPane>(u"themePreviewPane"_s);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(waitUntil([this] { return loads.size() == 1; }));
    const QUrl link(loads.first());
    EXPECT_EQ(link.path(), u"/theme-preview"_s);
    EXPECT_TRUE(link.query().contains(u"page=home"_s));
    EXPECT_TRUE(link.query().contains(u"signature="_s));
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_preview_in_editor"_s).isEmpty());

    // Hiding a section (approved with the manager PIN) shows its message, then the preview
    // loads a fresh link.
    ThemeEditorController &editor = screen->controller();
    editor.tasks().start(editor.setSectionVisibility(editor.state().sections[0], false), u"hide"_s);
    StepUpDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<StepUpDialog *>(top); found && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }));
    QTest::keyClicks(dialog->pinField(), QString::fromLatin1(demo::kRetailManagerPin));
    QTest::mouseClick(dialog->authoriseButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shownSnack(screen.get()) == u"Section hidden"_s; }));
    ASSERT_TRUE(waitUntil([this] { return loads.size() == 2; }));
    EXPECT_TRUE(banner().isEmpty());
}

TEST_F(ThemeEditorLivePreviewTest, ARefusedLinkOrAnUnopenedBrowserIsSaidInTheBanner)
{
    open(1300);
    ASSERT_TRUE(waitUntil([this] { return loads.size() == 1; }));
    const char *refused[] = {
        "ftp://127.0.0.1/theme-preview?signature=s",
        "https:///theme-preview?signature=s",
        "https://demo-mart.kelvra.test/theme-preview?theme=7",
        "https://elsewhere.example.test/theme-preview?signature=s",
    };
    for (const char *url : refused) {
        SCOPED_TRACE(url);
        retail.onJson("GET", u"/api/v1/themes/7/preview-url"_s, Json{{"data", {{"url", url}}}});
        const int asked = linksAsked();
        one<QToolButton>(u"themePreviewRefresh"_s)->click();
        ASSERT_TRUE(waitUntil([&] { return linksAsked() == asked + 1 && !banner().isEmpty(); }));
        EXPECT_EQ(banner(), u"Bad state: The server did not return a valid theme preview link."_s);
        EXPECT_EQ(loads.size(), 1);
        if (url == refused[0])
            EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_preview_refused_link"_s).isEmpty());
        one<QToolButton>(u"themeEditorDismissError"_s)->click();
        drainEvents();
    }

    // The header's "Preview": a fresh signed link in the browser, or the banner's sentence.
    retail.onJson(
        "GET", u"/api/v1/themes/7/preview-url"_s,
        Json{{"data", {{"url", "https://demo-mart.kelvra.test/theme-preview?signature=b"}}}});
    one<QPushButton>(u"themeEditorPreview"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return opened.size() == 1; }));
    EXPECT_EQ(opened.first(), u"https://demo-mart.kelvra.test/theme-preview?signature=b"_s);
    browserOpens = false;
    one<QPushButton>(u"themeEditorPreview"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return !banner().isEmpty(); }));
    EXPECT_EQ(banner(), u"Bad state: Could not open the theme preview."_s);
}

TEST_F(ThemeEditorLivePreviewTest, TheBrowserPreviewWorksInTheTwoPanelLayout)
{
    open(1000);
    one<QPushButton>(u"themeEditorPreview"_s)->click();
    ASSERT_TRUE(waitUntil([this] { return opened.size() == 1; }));
    EXPECT_TRUE(QUrl(opened.first()).query().contains(u"signature="_s));
    EXPECT_TRUE(loads.isEmpty());
}
