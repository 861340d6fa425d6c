// The live preview's signed link, loads and browser opening over a loopback backend: the link
// rule's refusals reach the banner, a refused request asks for "themes:write" once and sends
// its token, a cancelled approval shows nothing, and a closed editor takes no late answer.

#include "features/storefront/state/theme_preview_controller.h"

#include "foundation/constants/storage_keys.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

QString previewControllerFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

class ThemePreviewControllerTest : public SessionRestoreFixture {
protected:
    ThemePreviewControllerTest()
    {
        overrideAuth(container, staffSession(u"11"_s, u"501"_s, {}));
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
    }
    ThemePreviewController &open(std::optional<QString> storefront = u"https://mart.shop.test"_s)
    {
        access = std::make_unique<ThemeWriteAccess>(
            container, [this](StepUpPrompt prompt) -> QCoro::Task<std::optional<StepUpResult>> {
                prompts.append(prompt);
                if (!approve)
                    co_return std::nullopt;
                co_return StepUpResult(u"T1"_s, clock.now().addSecs(300));
            });
        ThemePreviewSetup setup = themePreviewSetupFor(container, u"7"_s, storefront);
        setup.selectedPage = [this] { return page; };
        setup.access = access.get();
        setup.showFailure = [this](std::exception_ptr failure) {
            failures << previewControllerFailureText(failure);
        };
        setup.openExternal = [this](const QUrl &url) {
            opened << url.toString();
            return browserOpens;
        };
        controller = std::make_unique<ThemePreviewController>(std::move(setup));
        return *controller;
    }
    void answerLink(const std::string &url)
    {
        retail.onJson("GET", u"/api/v1/themes/7/preview-url"_s, Json{{"data", {{"url", url}}}});
    }
    void attach()
    {
        controller->attachView([this](const QUrl &url) { loaded << url.toString(); });
    }
    void TearDown() override
    {
        controller.reset();
        access.reset();
        SessionRestoreFixture::TearDown();
    }

    std::unique_ptr<ThemeWriteAccess> access;
    std::unique_ptr<ThemePreviewController> controller;
    QString page = u"home"_s;
    QList<StepUpPrompt> prompts;
    QStringList failures;
    QStringList opened;
    QStringList loaded;
    bool approve = true;
    bool browserOpens = true;
};

} // namespace

TEST_F(ThemePreviewControllerTest, ASignedLinkOfTheSelectedPageIsLoadedAndBecomesTheAddressOnShow)
{
    answerLink("https://mart.shop.test/theme-preview?theme=7&page=product&signature=s1");
    ThemePreviewController &preview = open();
    ASSERT_TRUE(preview.prepare());
    EXPECT_EQ(preview.address(), QUrl(u"https://mart.shop.test/theme-preview?theme=7&page=home"_s));
    // Without a view nothing is asked.
    await(preview.loadPreview());
    EXPECT_EQ(retail.count("GET", u"/api/v1/themes/7/preview-url"_s), 0);

    attach();
    page = u"product"_s;
    await(preview.loadPreview());
    const QList<RecordedRequest> asked = retail.requests("GET", u"/api/v1/themes/7/preview-url"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].queryValue(u"page"_s), u"product"_s);
    EXPECT_EQ(asked[0].header("authorization"), "Bearer session-bearer");
    EXPECT_EQ(
        loaded,
        QStringList{u"https://mart.shop.test/theme-preview?theme=7&page=product&signature=s1"_s});
    EXPECT_EQ(preview.address(), QUrl(loaded.first()));
    EXPECT_TRUE(preview.allowsNavigation(QUrl(u"https://mart.shop.test/products/pen"_s)));
    EXPECT_FALSE(preview.allowsNavigation(QUrl(u"https://other.shop.test/"_s)));
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));
}

TEST_F(ThemePreviewControllerTest, ARefusedLinkShowsTheBannerAndTheViewKeepsItsPage)
{
    const char *refused[] = {
        "ftp://mart.shop.test/theme-preview?signature=s1",  // not a web address
        "https:///theme-preview?signature=s1",              // no host
        "https://mart.shop.test/theme-preview?theme=7",     // no signature
        "https://evil.test/theme-preview?signature=s1",     // another host
        "http://mart.shop.test/theme-preview?signature=s1", // plain http off loopback
        "",                                                 // none at all
    };
    ThemePreviewController &preview = open();
    ASSERT_TRUE(preview.prepare());
    attach();
    const std::optional<QUrl> before = preview.address();
    for (const char *link : refused) {
        SCOPED_TRACE(link);
        failures.clear();
        answerLink(link);
        await(preview.loadPreview());
        EXPECT_EQ(
            failures,
            QStringList{u"Bad state: The server did not return a valid theme preview link."_s});
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_EQ(preview.address(), before);
    }
    // An answer without "data" is refused the same way.
    failures.clear();
    retail.onJson("GET", u"/api/v1/themes/7/preview-url"_s,
                  Json{{"url", "https://mart.shop.test/?signature=1"}});
    await(preview.loadPreview());
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(ThemePreviewControllerTest, ARefusedRequestAsksForThemesWriteOnceAndSendsTheToken)
{
    retail.on("GET", u"/api/v1/themes/7/preview-url"_s,
              [](const RecordedRequest &request, const RouteParams &) {
                  if (request.header("authorization") != "Bearer T1")
                      return FakeResponse::json(403, Json{{"message", "Approval needed."}});
                  return FakeResponse::json(
                      200, Json{{"data", {{"url", "https://mart.shop.test/p?signature=s2"}}}});
              });
    ThemePreviewController &preview = open();
    ASSERT_TRUE(preview.prepare());
    attach();
    await(preview.loadPreview());
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts.front().abilities, QStringList{u"themes:write"_s});
    EXPECT_EQ(loaded, QStringList{u"https://mart.shop.test/p?signature=s2"_s});
    EXPECT_TRUE(failures.isEmpty());

    // Cancelled: nothing loaded, nothing shown; the browser is not opened either.
    access->forgetToken();
    approve = false;
    loaded.clear();
    await(preview.loadPreview());
    await(preview.preview());
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));

    // Any other failure is passed on to the banner.
    retail.onJson("GET", u"/api/v1/themes/7/preview-url"_s, Json{{"message", "Down"}}, 500);
    await(preview.loadPreview());
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(ThemePreviewControllerTest, TheBrowserGetsAFreshLinkAndAFailureToOpenIsSaid)
{
    answerLink("https://mart.shop.test/theme-preview?theme=7&page=home&signature=s3");
    ThemePreviewController &preview = open();
    // No view and no prepared address: the browser still opens (the 900 to 1200 layout).
    await(preview.preview());
    EXPECT_EQ(
        opened,
        QStringList{u"https://mart.shop.test/theme-preview?theme=7&page=home&signature=s3"_s});
    EXPECT_TRUE(failures.isEmpty());

    browserOpens = false;
    await(preview.preview());
    EXPECT_EQ(failures, QStringList{u"Bad state: Could not open the theme preview."_s});
}

TEST_F(ThemePreviewControllerTest, AStartAddressNeedsAStorefrontAddressThatParses)
{
    // An absent address parses as the empty text.
    EXPECT_TRUE(open(std::nullopt).prepare());
    EXPECT_EQ(controller->address(), QUrl(u"/theme-preview?theme=7&page=home"_s));
    EXPECT_FALSE(open(u"https://bad host.test"_s).prepare());
    EXPECT_EQ(controller->address(), std::nullopt);
}

TEST_F(ThemePreviewControllerTest, AnAnswerAfterTheEditorClosedChangesNothing)
{
    retail.on(
        "GET", u"/api/v1/themes/7/preview-url"_s,
        FakeResponse::json(200, Json{{"data", {{"url", "https://mart.shop.test/?signature=1"}}}})
            .withDelay(2s));
    ThemePreviewController &preview = open();
    ASSERT_TRUE(preview.prepare());
    attach();
    preview.refresh();
    ASSERT_TRUE(
        waitUntil([this] { return retail.count("GET", u"/api/v1/themes/7/preview-url"_s) == 1; }));
    preview.close();
    clock.advance(3s);
    settleStartedWork();
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(failures.isEmpty());
}
