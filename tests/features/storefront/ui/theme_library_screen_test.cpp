// The theme library offscreen against the demo backend (Kelvra Demo Mart): the installed
// cards, the catalogue, an install, and the preview's address.

#include "features/storefront/ui/theme_library_screen.h"

#include "features/storefront/state/theme_library_controller.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/solid_png.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/warning_capture.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class ThemeLibraryScreenTest : public SessionRestoreFixture {
protected:
    ThemeLibraryScreenTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // The demo's themes need an approval the test does not give: the owner holds them.
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"themes:write:elevated"_s}));
        applyTheme(*qApp, AppTheme::light());
        container.overrideProvider(externalUrlOpenerProvider, [this](Ref &) -> ExternalUrlOpener {
            return [this](const QUrl &url) {
                opened << url.toString();
                return true;
            };
        });
    }
    void TearDown() override
    {
        screen.reset();
        SessionRestoreFixture::TearDown();
    }
    ThemeLibraryScreen &open(std::optional<QString> storefront, bool published)
    {
        screen = std::make_unique<ThemeLibraryScreen>(container, storefront, published,
                                                      [this] { ++closed; });
        screen->resize(1100, 800);
        screen->show();
        settle();
        return *screen;
    }
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] {
            const ThemeLibraryState &state = screen->controller().state();
            return !state.loading && !state.busy;
        }));
        drainEvents();
    }
    template<typename W> QList<W *> all(const QString &name) const
    {
        return screen->findChildren<W *>(name);
    }

    std::unique_ptr<ThemeLibraryScreen> screen;
    QStringList opened;
    int closed = 0;
};

} // namespace

TEST_F(ThemeLibraryScreenTest, TheInstalledThemesShowTheActiveOneAndPreviewOnlyWhenLive)
{
    open(u"https://shop.test:8443/a?b=1"_s, true);
    QTabBar *tabs = screen->findChild<QTabBar *>(u"themeLibraryTabs"_s);
    EXPECT_EQ(tabs->tabText(0), u"Installed (3)"_s);
    EXPECT_EQ(tabs->tabText(1), u"Theme catalog"_s);
    EXPECT_EQ(all<QLabel>(u"themeActiveBadge"_s).size(), 1);
    // The active theme can be neither activated again nor uninstalled.
    EXPECT_EQ(all<QPushButton>(u"themeActivate"_s).size(), 2);
    EXPECT_EQ(all<QToolButton>(u"themeUninstall"_s).size(), 2);
    EXPECT_EQ(all<QLabel>(u"themeColourDot"_s).first()->property("colour").toUInt(), 0xFF1E40AFu);
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_installed"_s).isEmpty());

    QPushButton *preview = all<QPushButton>(u"themePreview"_s).first();
    EXPECT_EQ(preview->toolTip(), u"Preview this theme"_s);
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"https://shop.test:8443/theme-preview?theme=7"_s});

    for (const bool published : {false, true}) {
        open(published ? std::nullopt : std::optional<QString>(u"https://shop.test"_s), published);
        for (QPushButton *button : all<QPushButton>(u"themePreview"_s)) {
            EXPECT_FALSE(button->isEnabled());
            EXPECT_EQ(button->toolTip(), u"Publish the storefront to enable browser preview"_s);
        }
    }
}

TEST_F(ThemeLibraryScreenTest, InstallingAPresetMovesToTheInstalledTab)
{
    // The demo's owner may not write themes without an approval; this server lets it.
    retail.onJson("POST", u"/api/v1/themes/install/preset"_s, Json{{"data", {{"id", 101}}}}, 201);
    open(u"https://shop.test"_s, true);
    screen->controller().setTab(1);
    drainEvents();
    const QList<QPushButton *> installs = all<QPushButton>(u"themeInstall"_s);
    ASSERT_EQ(installs.size(), 6);
    // The preset without a key cannot be installed.
    EXPECT_FALSE(installs.last()->isEnabled());
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_catalog"_s).isEmpty());
    QTest::mouseClick(installs.first(), Qt::LeftButton);
    settle();
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes"_s), 2); // read again after the install
    EXPECT_EQ(screen->controller().state().tab, 0);
    EXPECT_EQ(screen->findChild<QTabBar *>(u"themeLibraryTabs"_s)->currentIndex(), 0);
    const QList<RecordedRequest> sent = retail.requests("POST", u"/api/v1/themes/install/preset"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.front().json().dump(), R"({"preset":"atoll","activate":false})");
}

TEST_F(ThemeLibraryScreenTest, APreviewPicturePathLoadsFromTheBackendWithoutTheSession)
{
    // A development build: plain http to this machine is a server address.
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.environment = Environment::development;
        config.apiBaseUrl = retail.baseUrl().toString();
        config.authBaseUrl = auth.baseUrl().toString();
        config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
        return config;
    });
    retail.onJson(
        "GET", u"/api/v1/themes/presets"_s,
        Json{{"data",
              {{"presets",
                Json::array(
                    {Json{{"key", "atoll"}, {"name", "Atoll"}, {"preview_image", "themes/a.png"}},
                     Json{{"key", "reef"},
                          {"name", "Reef"},
                          {"preview_image", "ftp://cdn.test/r.png"}}})}}}});
    retail.on("GET", u"/themes/a.png"_s,
              FakeResponse::raw(200, solidPng(QSize(40, 20), Qt::red), "image/png"));
    open(u"https://shop.test"_s, true);
    screen->controller().setTab(1);
    drainEvents();
    const QList<QWidget *> pictures = screen->findChildren<QWidget *>(u"themeFallbackPreview"_s);
    ASSERT_EQ(pictures.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return pictures[0]->property("pictureShown").toBool(); }));
    const QList<RecordedRequest> sent = retail.requests("GET", u"/themes/a.png"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.front().header("authorization").isEmpty());
    // Not a server address: the stand-in stays.
    EXPECT_FALSE(pictures[1]->property("pictureShown").toBool());
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_pictures"_s).isEmpty());
}

TEST_F(ThemeLibraryScreenTest, EachGridChangesItsColumnCountAtItsWidths)
{
    open(u"https://shop.test"_s, true);
    struct Case {
        int tab;
        int width;
        int columns;
    };
    // Either side of every switch; the demo has 3 installed themes and 6 presets.
    const Case cases[] = {{0, 1200, 3}, {0, 1199, 2}, {0, 720, 2}, {0, 719, 1}, {1, 1200, 4},
                          {1, 1199, 3}, {1, 760, 3},  {1, 759, 2}, {1, 500, 2}, {1, 499, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " at " << c.width);
        screen->controller().setTab(c.tab);
        // Tall enough that no scroll bar takes width from the grid.
        screen->resize(c.width, 2600);
        drainEvents();
        const QString name = c.tab == 0 ? u"themeInstalledCard"_s : u"themePresetCard"_s;
        const QList<QFrame *> cards = all<QFrame>(name);
        ASSERT_FALSE(cards.isEmpty());
        EXPECT_EQ(cards.first()->parentWidget()->width(), c.width);
        const int firstRow = cards.first()->y();
        int inFirstRow = 0;
        for (const QFrame *card : cards)
            inFirstRow += card->y() == firstRow ? 1 : 0;
        EXPECT_EQ(inFirstRow, c.columns);
        // Equal columns, 12 apart, with the fixed card height of the tab.
        EXPECT_EQ(cards[1]->x() - cards[0]->geometry().right() - 1,
                  c.columns > 1 ? 12 : -cards[0]->width());
        EXPECT_EQ(cards.first()->height(), c.tab == 0 ? 250 : 300);
        for (const QFrame *card : cards)
            EXPECT_EQ(card->width(), cards.first()->width());
    }
    // The stand-ins draw their category and name at sizes of the theme's pixel-sized font.
    const WarningCapture warnings;
    screen->resize(1200, 900);
    screen->controller().setTab(1);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_catalog_wide"_s).isEmpty());
    screen->resize(480, 900);
    drainEvents();
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_catalog_narrow"_s).isEmpty());
    EXPECT_TRUE(warnings.entries().isEmpty()) << warnings.all().toStdString();
}

TEST_F(ThemeLibraryScreenTest, ASpinnerCoversAPreviewOnlyWhileItsPictureLoads)
{
    container.overrideProvider(envConfigProvider, [this](Ref &) {
        EnvConfig config;
        config.environment = Environment::development;
        config.apiBaseUrl = retail.baseUrl().toString();
        config.authBaseUrl = auth.baseUrl().toString();
        config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
        return config;
    });
    retail.onJson(
        "GET", u"/api/v1/themes/presets"_s,
        Json{{"data",
              {{"presets", Json::array({Json{{"key", "atoll"}, {"preview_image", "a.png"}},
                                        Json{{"key", "reef"}, {"preview_image", "b.png"}},
                                        Json{{"key", "lagoon"}}})}}}});
    retail.on("GET", u"/a.png"_s,
              FakeResponse::raw(200, solidPng(QSize(40, 20), Qt::red), "image/png")
                  .withDelay(std::chrono::milliseconds(400)));
    retail.on("GET", u"/b.png"_s,
              FakeResponse::raw(404, QByteArray("missing"), "text/plain")
                  .withDelay(std::chrono::milliseconds(400)));
    open(u"https://shop.test"_s, true);
    screen->controller().setTab(1);
    drainEvents();
    const QList<QWidget *> pictures = screen->findChildren<QWidget *>(u"themeFallbackPreview"_s);
    ASSERT_EQ(pictures.size(), 3);
    const auto spinning = [](QWidget *picture) {
        auto *spinner = picture->findChild<QWidget *>(u"themePreviewLoading"_s);
        return spinner && spinner->isVisible();
    };
    EXPECT_TRUE(spinning(pictures[0]));
    EXPECT_TRUE(spinning(pictures[1]));
    EXPECT_FALSE(spinning(pictures[2])); // no picture to wait for
    EXPECT_FALSE(saveSnapshot(screen.get(), u"theme_library_pictures_loading"_s).isEmpty());

    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 2; }));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(waitUntil([&] { return !spinning(pictures[0]) && !spinning(pictures[1]); }));
    EXPECT_TRUE(pictures[0]->property("pictureShown").toBool());
    // A picture that fails leaves the stand-in without the spinner.
    EXPECT_FALSE(pictures[1]->property("pictureShown").toBool());
}
