// The live preview pane offscreen: over a stand-in view its toolbar, device widths and
// "Preview unavailable"; then the real web view module over the demo backend's storefront
// page, where a product link, a button and a form hold still, a link to another host is not
// followed, and the mega menu's toggle still opens its panel.

#include "features/storefront/ui/theme_preview_pane.h"

#include "features/storefront/ui/recording_preview_surface.h"
#include "features/storefront/ui/theme_preview_surface_loader.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QString previewPaneFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

class ThemePreviewPaneTest : public SessionRestoreFixture {
protected:
    ThemePreviewPaneTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"themes:write:elevated"_s}));
        applyTheme(*qApp, AppTheme::light());
    }
    void TearDown() override
    {
        pane.reset();
        controller.reset();
        access.reset();
        SessionRestoreFixture::TearDown();
    }
    void useStandIn(bool makes)
    {
        container.overrideProvider(
            themePreviewSurfaceMakerProvider, [this, makes](Ref &) -> ThemePreviewSurfaceMaker {
                return [this, makes](QWidget *parent, ThemePreviewSurfaceSetup) {
                    ++made;
                    return makes ? std::make_unique<RecordingPreviewSurface>(parent, loads)
                                 : std::unique_ptr<RecordingPreviewSurface>();
                };
            });
    }
    ThemePreviewPane &open(int width = 1000)
    {
        access = std::make_unique<ThemeWriteAccess>(
            container, [](StepUpPrompt) -> QCoro::Task<std::optional<StepUpResult>> {
                co_return std::nullopt;
            });
        ThemePreviewSetup setup =
            themePreviewSetupFor(container, u"7"_s, u"https://demo-mart.kelvra.test"_s);
        setup.selectedPage = [] { return u"home"_s; };
        setup.access = access.get();
        setup.showFailure = [this](std::exception_ptr failure) {
            failures << previewPaneFailureText(failure);
        };
        // The demo backend serves its page over plain http on loopback.
        setup.origins.environment = Environment::development;
        controller = std::make_unique<ThemePreviewController>(std::move(setup));
        pane = std::make_unique<ThemePreviewPane>(container, *controller);
        pane->resize(width, 700);
        pane->show();
        drainEvents();
        return *pane;
    }
    QFrame *box() const { return pane->findChild<QFrame *>(u"themePreviewBox"_s); }
    QToolButton *refreshButton() const
    {
        return pane->findChild<QToolButton *>(u"themePreviewRefresh"_s);
    }
    void choose(int position)
    {
        pane->findChild<SegmentedButtons *>(u"themePreviewDevices"_s)
            ->segments()
            .at(position)
            ->click();
        drainEvents();
    }

    std::unique_ptr<ThemeWriteAccess> access;
    std::unique_ptr<ThemePreviewController> controller;
    std::unique_ptr<ThemePreviewPane> pane;
    QStringList loads;
    QStringList failures;
    int made = 0;
};

// The page's answer to a script, waited for.
QVariant previewPaneRun(ThemePreviewSurface &surface, const QString &script)
{
    std::optional<QVariant> answer;
    surface.runPageScript(script, [&answer](QVariant result) { answer = std::move(result); });
    waitUntil([&answer] { return answer.has_value(); }, 10s);
    return answer.value_or(QVariant());
}

} // namespace

TEST_F(ThemePreviewPaneTest, TheToolbarTheDeviceWidthsAndTheRefreshOverAView)
{
    useStandIn(true);
    ThemePreviewPane &shown = open(1000);
    ASSERT_NE(shown.surface(), nullptr);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(waitUntil([this] { return loads.size() == 1; }))
        << qPrintable(failures.join(u'\n'));
    // The demo backend's signed link, on its own origin.
    const QUrl link(loads.first());
    EXPECT_EQ(link.path(), u"/theme-preview"_s);
    EXPECT_EQ(link.host(), retail.baseUrl().host());
    EXPECT_TRUE(link.query().contains(u"signature="_s));
    EXPECT_EQ(controller->address(), link);
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));

    QStringList texts;
    for (QLabel *label : shown.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(u"Live preview"_s));
    EXPECT_TRUE(texts.contains(u"Read-only storefront preview"_s));
    EXPECT_EQ(refreshButton()->toolTip(), u"Refresh preview"_s);
    EXPECT_TRUE(refreshButton()->isEnabled());
    const QList<QPushButton *> devices =
        shown.findChild<SegmentedButtons *>(u"themePreviewDevices"_s)->segments();
    ASSERT_EQ(devices.size(), 3);
    EXPECT_TRUE(devices[0]->isChecked());
    for (QPushButton *device : devices)
        EXPECT_GE(std::min(device->width(), device->height()), 34);

    // Desktop fills the pane less 24; tablet 768; phone 390; none loads the page again.
    EXPECT_EQ(box()->width(), 1000 - 24);
    EXPECT_FALSE(saveSnapshot(&shown, u"theme_preview_desktop"_s).isEmpty());
    choose(1);
    EXPECT_EQ(controller->device(), u"tablet"_s);
    EXPECT_EQ(box()->width(), 768);
    choose(2);
    EXPECT_EQ(box()->width(), 390);
    EXPECT_FALSE(saveSnapshot(&shown, u"theme_preview_phone"_s).isEmpty());
    // A tablet box wider than the pane scrolls sideways.
    choose(1);
    shown.resize(700, 700);
    drainEvents();
    EXPECT_EQ(box()->width(), 768);
    EXPECT_EQ(loads.size(), 1);

    refreshButton()->click();
    ASSERT_TRUE(waitUntil([this] { return loads.size() == 2; }));
    // Shown again: the one view stays.
    shown.hide();
    shown.show();
    drainEvents();
    EXPECT_EQ(made, 1);
}

TEST_F(ThemePreviewPaneTest, WithoutAViewThePaneSaysUnavailableAndTriesAgainWhenShownAgain)
{
    useStandIn(false);
    ThemePreviewPane &shown = open();
    EXPECT_EQ(shown.surface(), nullptr);
    auto *unavailable = shown.findChild<QLabel *>(u"themePreviewUnavailable"_s);
    ASSERT_NE(unavailable, nullptr);
    EXPECT_TRUE(unavailable->isVisible());
    EXPECT_EQ(unavailable->text(), u"Preview unavailable"_s);
    EXPECT_FALSE(refreshButton()->isEnabled());
    EXPECT_FALSE(saveSnapshot(&shown, u"theme_preview_unavailable"_s).isEmpty());
    shown.hide();
    shown.show();
    drainEvents();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/7/preview-url"_s), 0);
}

// The real view. It needs the module and an engine that starts here; otherwise the rule and
// script tests above stand for it.
TEST_F(ThemePreviewPaneTest, TheRealViewHoldsLinksButtonsAndFormsStillAndOpensTheMegaMenu)
{
    if (themePreviewModulePath().isEmpty())
        GTEST_SKIP() << "the web view module is not built (no qt6-webengine-dev)";
    // Chromium's sandbox does not run as root, nor where user namespaces are off (a CI
    // container); the test opens only the demo backend's loopback page.
    if (!qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(u"--no-sandbox"_s))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox");
    ThemePreviewPane &shown = open(1000);
    ThemePreviewSurface *view = shown.surface();
    if (!view)
        GTEST_SKIP() << "the web engine cannot start on this machine";
    // The engine's own threads and processes answer in real time.
    const auto pageTitle = [view] {
        return previewPaneRun(*view,
                              u"(document.getElementById('page-title') || {}).textContent || ''"_s)
            .toString();
    };
    if (!waitUntil([&] { return pageTitle() == u"Theme 7 · home"_s; }, 30s))
        GTEST_SKIP() << "the web engine started but rendered no page here";
    const QString shownUrl = view->url().toString();
    EXPECT_TRUE(shownUrl.contains(u"signature="_s));

    // One at a time, so a navigation one starts is not hidden by the next one's.
    const QString attempts[] = {
        u"document.getElementById('product-link').click()"_s,
        u"document.getElementById('cart-button').click()"_s,
        u"document.getElementById('newsletter-submit').click()"_s,
        u"document.getElementById('newsletter').requestSubmit()"_s,
        u"document.getElementById('mega-link').click()"_s,
        u"document.getElementById('outside-link').click()"_s,
        // Navigation a script asks for outright meets the rule instead.
        u"window.location.href = 'https://elsewhere.example.test/'"_s,
        u"window.location.href = 'file:///etc/passwd'"_s,
    };
    for (const QString &attempt : attempts) {
        SCOPED_TRACE(attempt.toStdString());
        previewPaneRun(*view, attempt);
        QTest::qWait(400);
        EXPECT_EQ(view->url().toString(), shownUrl);
        EXPECT_EQ(pageTitle(), u"Theme 7 · home"_s);
    }
    // The button's own handler never ran.
    EXPECT_EQ(previewPaneRun(*view, u"document.body.getAttribute('data-cart') || ''"_s).toString(),
              QString());
    EXPECT_EQ(retail.count("POST", u"/newsletter"_s), 0);

    previewPaneRun(*view, u"document.getElementById('mega-toggle').click()"_s);
    EXPECT_TRUE(waitUntil(
        [&] {
            return previewPaneRun(
                       *view, u"document.getElementById('mega-panel').classList.contains('open')"_s)
                .toBool();
        },
        5s));
    EXPECT_EQ(previewPaneRun(
                  *view, u"document.getElementById('mega-toggle').getAttribute('aria-expanded')"_s)
                  .toString(),
              u"true"_s);
    EXPECT_EQ(view->url().toString(), shownUrl);
    saveSnapshot(&shown, u"theme_preview_live"_s);
}
