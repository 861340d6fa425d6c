#include "config/router/router.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "presentation/providers/theme_mode_provider.h"
#include "presentation/screens/auth/welcome_screen.h"
#include "presentation/screens/root/kelvra_pos_app.h"
#include "presentation/widgets/common/theme_applier.h"
#include "presentation/widgets/router/router_view.h"
#include "support/async_test.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(KelvraPosApp, FollowsTheChosenThemeMode)
{
    auto container = std::make_unique<ProviderContainer>();
    container->overrideProvider(keyValueStoreProvider, [](Ref &) -> std::shared_ptr<KeyValueStore> {
        return std::make_shared<InMemoryKeyValueStore>();
    });
    ProviderContainer &c = *container;
    KelvraPosApp app(std::move(container));
    app.resize(1280, 720);
    app.show();

    test::await(c.notifier(themeModeProvider)->setThemeMode(ThemeMode::dark));
    EXPECT_EQ(&appliedTheme(), &AppTheme::dark());
    test::saveSnapshot(&app, QStringLiteral("root_dark"));

    test::await(c.notifier(themeModeProvider)->setThemeMode(ThemeMode::light));
    EXPECT_EQ(&appliedTheme(), &AppTheme::light());
    test::saveSnapshot(&app, QStringLiteral("root_light"));
}

TEST(KelvraPosApp, OpensTheRoutedPagesAtWelcome)
{
    auto container = std::make_unique<ProviderContainer>();
    container->overrideProvider(keyValueStoreProvider, [](Ref &) -> std::shared_ptr<KeyValueStore> {
        return std::make_shared<InMemoryKeyValueStore>();
    });
    KelvraPosApp app(std::move(container));
    EXPECT_EQ(app.router().location(), QStringLiteral("/welcome"));
    auto *view = app.findChild<RouterView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(qobject_cast<WelcomeScreen *>(view->currentPage()), nullptr);
    app.resize(800, 600);
    test::saveSnapshot(&app, QStringLiteral("root_welcome"));
}

// The root view's router follows the session by itself: no screen navigates here.
TEST(KelvraPosApp, RouterFollowsTheSession)
{
    auto container = std::make_unique<ProviderContainer>();
    container->overrideProvider(keyValueStoreProvider, [](Ref &) -> std::shared_ptr<KeyValueStore> {
        return std::make_shared<InMemoryKeyValueStore>();
    });
    auto session = test::overrideAuth(*container);
    KelvraPosApp app(std::move(container));

    app.router().go(QStringLiteral("/backoffice/orders"));
    EXPECT_EQ(app.router().location(), QStringLiteral("/backoffice/orders")); // initial: stays

    session->set(session->state().copyWith({.status = AuthStatus::unauthenticated}));
    EXPECT_EQ(app.router().location(), QStringLiteral("/welcome"));

    session->set(session->state().copyWith({.status = AuthStatus::authenticated}));
    EXPECT_EQ(app.router().location(), QStringLiteral("/create-store"));
}
