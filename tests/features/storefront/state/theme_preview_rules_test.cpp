// The live preview's pure rules: which signed links are taken, which navigations the view
// follows, the device widths, and the click decision the guard script makes.

#include "features/storefront/state/theme_preview_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

ThemePreviewOrigins previewRulesOrigins(Environment environment)
{
    ThemePreviewOrigins origins;
    origins.storefrontUrl = u"https://mart.example.com"_s;
    origins.storefrontDomain = u"kelvrapos.store"_s;
    origins.apiBaseUrl = u"http://127.0.0.1:8123"_s;
    origins.environment = environment;
    return origins;
}

} // namespace

TEST(ThemePreviewRules, OnlySignedWebLinksOfThePreviewsHostsAreTaken)
{
    const struct {
        const char *link;
        bool production;
        bool development;
    } cases[] = {
        {"https://mart.example.com/theme-preview?theme=7&signature=abc", true, true},
        {"https://MART.example.com:8443/x?signature=", true, true}, // an empty one counts
        {"https://demo-mart.kelvrapos.store/theme-preview?signature=abc", true, true},
        {"https://kelvrapos.store/theme-preview?signature=abc", true, true},
        {"ftp://mart.example.com/theme-preview?signature=abc", false, false},
        {"https:///theme-preview?signature=abc", false, false},
        {"/theme-preview?signature=abc", false, false},
        {"https://mart.example.com/theme-preview?theme=7&sig=abc", false, false},
        {"https://mart.example.com/theme-preview#signature=abc", false, false},
        {"https://evil.test/theme-preview?signature=abc", false, false},
        {"https://evilkelvrapos.store/theme-preview?signature=abc", false, false},
        {"https://mart.example.com.evil.test/?signature=abc", false, false},
        {"http://mart.example.com/theme-preview?signature=abc", false, false},
        // The fake backend's own origin: plain http on loopback, development builds only.
        {"http://127.0.0.1:8123/theme-preview?signature=abc", false, true},
        {"javascript:alert(1)//?signature=abc", false, false},
        {"file:///etc/passwd?signature=abc", false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.link);
        const QUrl link(QString::fromUtf8(row.link), QUrl::StrictMode);
        EXPECT_EQ(isAcceptedThemePreviewLink(link, previewRulesOrigins(Environment::production)),
                  row.production);
        EXPECT_EQ(isAcceptedThemePreviewLink(link, previewRulesOrigins(Environment::development)),
                  row.development);
    }
}

TEST(ThemePreviewRules, TheLinkIsTheDataUrlOrAStateFailure)
{
    const ThemePreviewOrigins origins = previewRulesOrigins(Environment::production);
    EXPECT_EQ(themePreviewLinkOf(
                  Json{{"data", {{"url", "https://mart.example.com/p?signature=1"}}}}, origins),
              QUrl(u"https://mart.example.com/p?signature=1"_s));
    const Json refused[] = {Json::object(), Json{{"data", "x"}}, Json{{"data", {{"url", 7}}}},
                            Json{{"data", {{"url", "https://mart.example.com/p"}}}}};
    for (const Json &answer : refused) {
        SCOPED_TRACE(answer.dump());
        try {
            themePreviewLinkOf(answer, origins);
            ADD_FAILURE() << "taken";
        } catch (const std::logic_error &error) {
            EXPECT_STREQ(error.what(),
                         "Bad state: The server did not return a valid theme preview link.");
        }
    }
}

TEST(ThemePreviewRules, TheStartAddressKeepsTheStorefrontsOriginWithThePreviewPath)
{
    EXPECT_EQ(themePreviewStartAddress(u"https://mart.example.com:8443/shop?x=1"_s, u"7 8"_s,
                                       u"product"_s),
              QUrl(u"https://mart.example.com:8443/theme-preview?theme=7%208&page=product"_s));
    EXPECT_EQ(themePreviewStartAddress(std::nullopt, u"7"_s, u"home"_s),
              QUrl(u"/theme-preview?theme=7&page=home"_s));
    EXPECT_EQ(themePreviewStartAddress(u"https://bad host"_s, u"7"_s, u"home"_s), std::nullopt);
}

TEST(ThemePreviewRules, NavigationStaysOnTheOriginOfThePageOnShow)
{
    const QUrl shown(u"https://mart.example.com/theme-preview?signature=1"_s);
    const struct {
        const char *request;
        bool allowed;
    } cases[] = {
        {"https://mart.example.com/products/pen", true},
        {"https://MART.example.com:443/cart", true},
        {"https://mart.example.com:8443/cart", false},
        {"https://other.example.com/", false},
        {"http://mart.example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:void(0)", false},
        {"data:text/html,hi", false},
        {"about:blank", false},
        {"not a url", false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.request);
        EXPECT_EQ(allowsThemePreviewNavigation(QUrl(QString::fromUtf8(row.request)), shown,
                                               Environment::production),
                  row.allowed);
    }
    // The fake backend's page in a development build, and not in a production one.
    const QUrl local(u"http://127.0.0.1:8123/theme-preview?signature=1"_s);
    EXPECT_TRUE(allowsThemePreviewNavigation(QUrl(u"http://127.0.0.1:8123/products/pen"_s), local,
                                             Environment::development));
    EXPECT_FALSE(allowsThemePreviewNavigation(QUrl(u"http://127.0.0.1:9999/"_s), local,
                                              Environment::development));
    EXPECT_FALSE(allowsThemePreviewNavigation(QUrl(u"http://127.0.0.1:8123/products/pen"_s), local,
                                              Environment::production));
    // Before any link, an address without a host matches nothing.
    EXPECT_FALSE(allowsThemePreviewNavigation(QUrl(u"https://mart.example.com/"_s),
                                              QUrl(u"/theme-preview"_s), Environment::production));
}

TEST(ThemePreviewRules, EachDeviceHasItsWidth)
{
    EXPECT_EQ(themePreviewWidth(u"mobile"_s, 1000), 390);
    EXPECT_EQ(themePreviewWidth(u"tablet"_s, 500), 768);
    EXPECT_EQ(themePreviewWidth(u"desktop"_s, 1000), 976);
    EXPECT_EQ(themePreviewWidth(u"desktop"_s, 10), 0);
    EXPECT_EQ(themePreviewDeviceAt(0), u"desktop"_s);
    EXPECT_EQ(themePreviewDeviceAt(1), u"tablet"_s);
    EXPECT_EQ(themePreviewDeviceAt(2), u"mobile"_s);
    EXPECT_EQ(themePreviewDeviceAt(3), u"desktop"_s);
}

TEST(ThemePreviewRules, ClicksOnLinksButtonsAndFormsStopButMegaMenuTogglesOpen)
{
    using E = ThemePreviewClickedElement;
    const E megaMenu{u"nav"_s, u"megaMenu()"_s, {}, {}};
    const E mobileMenu{u"div"_s, u"mobileMegaMenu()"_s, {}, {}};
    const E body{u"body"_s, {}, {}, {}};
    const struct {
        const char *what;
        QList<E> path; // the clicked element first
        bool proceeds;
    } cases[] = {
        {"plain text", {E{u"p"_s, {}, {}, {}}, body}, true},
        {"product link", {E{u"a"_s, {}, {}, u"/products/pen"_s}, body}, false},
        {"image inside a product link",
         {E{u"img"_s, {}, {}, {}}, E{u"a"_s, {}, {}, u"/products/pen"_s}, body},
         false},
        {"button", {E{u"button"_s, {}, {}, {}}, body}, false},
        {"form field", {E{u"input"_s, {}, {}, {}}, E{u"form"_s, {}, {}, {}}, body}, false},
        {"form's own padding", {E{u"form"_s, {}, {}, {}}, body}, false},
        {"select", {E{u"select"_s, {}, {}, {}}, body}, false},
        {"mega-menu toggle", {E{u"button"_s, {}, u"panel"_s, {}}, megaMenu, body}, true},
        {"label inside the toggle",
         {E{u"span"_s, {}, {}, {}}, E{u"button"_s, {}, u""_s, {}}, megaMenu, body},
         true},
        {"mobile toggle link #", {E{u"a"_s, {}, u"panel"_s, u"#"_s}, mobileMenu}, true},
        {"toggle link without href", {E{u"a"_s, {}, u"panel"_s, {}}, megaMenu}, true},
        {"toggle link with empty href", {E{u"a"_s, {}, u"panel"_s, u""_s}, megaMenu}, true},
        {"link in the mega menu", {E{u"a"_s, {}, {}, u"/products/pen"_s}, megaMenu}, false},
        {"controlling link to a page", {E{u"a"_s, {}, u"panel"_s, u"/sale"_s}, megaMenu}, false},
        {"toggle outside a mega menu", {E{u"button"_s, {}, u"panel"_s, {}}, body}, false},
        {"mega menu data on another element",
         {E{u"button"_s, {}, u"panel"_s, {}}, E{u"nav"_s, u"menu()"_s, {}, {}}},
         false},
        {"the mega-menu container itself is an input",
         {E{u"input"_s, u"megaMenu()"_s, u"panel"_s, {}}},
         false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(themePreviewClickProceeds(row.path), row.proceeds);
    }
}

TEST(ThemePreviewRules, TheGuardScriptListensInTheCapturePhaseWithTheSameSelectors)
{
    const QString script = themePreviewClickGuardScript();
    EXPECT_EQ(themePreviewInteractiveSelector(), u"a,button,input,select,textarea,form"_s);
    EXPECT_EQ(themePreviewMegaMenuSelector(),
              u"[x-data=\"megaMenu()\"],[x-data=\"mobileMegaMenu()\"]"_s);
    EXPECT_TRUE(script.contains(u"'a,button,input,select,textarea,form'"_s));
    EXPECT_TRUE(script.contains(u"'[x-data=\"megaMenu()\"],[x-data=\"mobileMegaMenu()\"]'"_s));
    EXPECT_TRUE(script.contains(u"button[aria-controls]"_s));
    EXPECT_TRUE(script.contains(u"a[aria-controls]"_s));
    EXPECT_TRUE(script.contains(u"addEventListener('click'"_s));
    EXPECT_TRUE(script.contains(u"}, true);"_s)); // the capture phase
    EXPECT_FALSE(script.contains(u"%1"_s));
}
