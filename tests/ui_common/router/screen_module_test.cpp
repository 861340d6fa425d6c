// A module registered the way each feature registers its own: its screens reach the router
// view, its names the list of built screens; modules add their screens in area order and
// leave with their registrar.

#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/state/provider_container.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/route_error_page.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_module.h"
#include "ui_common/router/screen_registry.h"

#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

ScreenRegistry::ScreenFactory probeModulePage(const QString &text)
{
    return [text](const RouterPage &, Router &) -> QWidget * { return new QLabel(text); };
}

// The test module, made at static-initialisation time like the features' modules.
const ScreenModule kProbeScreenModule(u"probe"_s, {u"ProbeModuleScreen"_s},
                                      [](ScreenRegistry &registry, ProviderContainer &) {
                                          registry.addScreen(u"ProbeModuleScreen"_s,
                                                             probeModulePage(u"Probe page"_s));
                                      });

std::unique_ptr<Router> probeModuleRouter()
{
    RouterSettings settings;
    settings.routes = {Route::screen(u"/"_s, u"home"_s, u"ProbeHomeScreen"_s),
                       Route::screen(u"/probe"_s, u"probe"_s, u"ProbeModuleScreen"_s),
                       Route::screen(u"/order"_s, u"order"_s, u"OrderProbeScreen"_s)};
    return std::make_unique<Router>(std::move(settings));
}

QString shownText(QWidget *page)
{
    auto *label = qobject_cast<QLabel *>(page);
    return label ? label->text() : u"<not a label>"_s;
}

} // namespace

TEST(ScreenModule, TheModulesScreensReachTheRouterViewAndItsNamesTheBuiltScreens)
{
    ProviderContainer container;
    const std::unique_ptr<Router> router = probeModuleRouter();
    ScreenRegistry registry;
    ScreenModule::addAllScreens(registry, container);
    RouterView view(*router, registry);
    view.resize(640, 480);
    view.show();

    router->go(u"/probe"_s);
    EXPECT_EQ(shownText(view.currentPage()), u"Probe page"_s);

    const BuiltScreens built = container.read(builtScreensProvider);
    EXPECT_TRUE(built.contains(u"ProbeModuleScreen"_s));
    EXPECT_TRUE(built.offers(*router, u"/probe"_s));
    EXPECT_FALSE(built.offers(*router, u"/"_s)) << "no module builds the home of this table";
    // The application's modules are there as well.
    for (const QString &screen : {u"PosScreen"_s, u"LoginScreen"_s, u"SettingsHubScreen"_s})
        EXPECT_TRUE(built.contains(screen)) << screen.toStdString();
}

TEST(ScreenModule, ModulesAddTheirScreensInAreaOrderAndLeaveWithTheirRegistrar)
{
    ProviderContainer container;
    const std::unique_ptr<Router> router = probeModuleRouter();
    RouterPage page;
    page.screen = u"OrderProbeScreen"_s;
    {
        // Registered against the order of their areas.
        const ScreenModule zeta(
            u"zeta"_s, {u"OrderProbeScreen"_s}, [](ScreenRegistry &registry, ProviderContainer &) {
                registry.addScreen(u"OrderProbeScreen"_s, probeModulePage(u"zeta"_s));
            });
        const ScreenModule alpha(u"alpha"_s, {}, [](ScreenRegistry &registry, ProviderContainer &) {
            registry.addScreen(u"OrderProbeScreen"_s, probeModulePage(u"alpha"_s));
        });
        ScreenRegistry registry;
        ScreenModule::addAllScreens(registry, container);
        const std::unique_ptr<QWidget> made(registry.createPage(page, *router));
        EXPECT_EQ(shownText(made.get()), u"zeta"_s) << "the later area's registration stands";
        EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"OrderProbeScreen"_s));
    }

    ScreenRegistry registry;
    ScreenModule::addAllScreens(registry, container);
    const std::unique_ptr<QWidget> made(registry.createPage(page, *router));
    EXPECT_NE(qobject_cast<RouteErrorPage *>(made.get()), nullptr);
    EXPECT_FALSE(BuiltScreens::ofThisBuild().contains(u"OrderProbeScreen"_s));
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(u"ProbeModuleScreen"_s));
}

// Entries offer a screen only when a module's list names it, so a screen a module registers
// but no list names would be built and never reached.
TEST(ScreenModule, EveryScreenTheModulesRegisterIsNamedInAModulesList)
{
    ProviderContainer container;
    ScreenRegistry registry;
    ScreenModule::addAllScreens(registry, container);
    ASSERT_TRUE(registry.contains(u"OnlineStoreScreen"_s)) << "the application's modules register";
    EXPECT_EQ(ScreenModule::unnamedScreens(registry).join(u", "_s).toStdString(), "");

    // A module that registers one screen more than it names.
    const ScreenModule forgetful(
        u"forgetful"_s, {u"NamedProbeScreen"_s}, [](ScreenRegistry &registry, ProviderContainer &) {
            registry.addScreen(u"NamedProbeScreen"_s, probeModulePage(u"named"_s));
            registry.addScreen(u"UnnamedProbeScreen"_s, probeModulePage(u"unnamed"_s));
        });
    ScreenRegistry withProbe;
    ScreenModule::addAllScreens(withProbe, container);
    EXPECT_EQ(ScreenModule::unnamedScreens(withProbe).join(u", "_s).toStdString(),
              "UnnamedProbeScreen");
}
