#pragma once
// The sign-in screens offscreen in a router view at a given location, with a session the test
// sets and a fixed version text.

#include "features/auth/ui/sign_in_screens.h"
#include "features/auth/ui/version_override.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/test_auth_notifier.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {

class SignInScreenFixture : public ::testing::Test {
protected:
    SignInScreenFixture()
        : auth(overrideAuth(container, AuthState({.status = AuthStatus::unauthenticated})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        setVersion(true);
        // Every way on is offered; what this build leaves out is a test of its own.
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }
    void useThisBuild()
    {
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::ofThisBuild(); });
    }
    ~SignInScreenFixture() override
    {
        view.reset();
        QCoreApplication::processEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void setVersion(bool available) { overrideVersion(container, available); }

    // No redirect: the screens' own navigation is what is looked at.
    template<typename Screen> Screen *show(const QString &location, QSize size = {480, 800})
    {
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addSignInScreens(registry, container);
        view = std::make_unique<RouterView>(*router, std::move(registry));
        view->resize(size);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
        return qobject_cast<Screen *>(view->currentPage());
    }

    ProviderContainer container;
    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
