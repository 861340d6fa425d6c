// The welcome page: its texts in order, its two ways on and the version line.

#include "features/auth/ui/sign_in_screen_fixture.h"
#include "features/auth/ui/welcome_screen.h"
#include "support/widget_snapshot.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class WelcomeScreenTest : public SignInScreenFixture {};

} // namespace

TEST_F(WelcomeScreenTest, ShowsTheFeaturesAndLeadsToRegistrationOrSignIn)
{
    WelcomeScreen *screen = show<WelcomeScreen>(QStringLiteral("/welcome"), {1024, 800});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->featureLabels(),
              (QStringList{QStringLiteral("Fast Checkout"), QStringLiteral("Offline Ready"),
                           QStringLiteral("Inventory"), QStringLiteral("Reports")}));
    EXPECT_EQ(screen->createAccountButton()->text(), QStringLiteral("Create Account"));
    EXPECT_EQ(screen->signInButton()->text(), QStringLiteral("Sign In"));
    EXPECT_EQ(screen->createAccountButton()->height(), 56);
    EXPECT_EQ(screen->createAccountButton()->width(), 500) << "limited on a wide window";
    EXPECT_LT(screen->createAccountButton()->y(), screen->signInButton()->y());
    EXPECT_TRUE(waitUntil(
        [&] { return screen->versionLabel()->text() == QStringLiteral("Version 2.1.2"); }));
    saveSnapshot(view.get(), QStringLiteral("welcome_light"));
    applyTheme(*qApp, AppTheme::dark());
    router->go(QStringLiteral("/login"));
    router->go(QStringLiteral("/welcome"));
    saveSnapshot(view.get(), QStringLiteral("welcome_dark"));
    applyTheme(*qApp, AppTheme::light());

    screen = qobject_cast<WelcomeScreen *>(view->currentPage());
    QTest::mouseClick(screen->createAccountButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/register"));
    router->go(QStringLiteral("/welcome"));
    screen = qobject_cast<WelcomeScreen *>(view->currentPage());
    QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
}

TEST_F(WelcomeScreenTest, VersionLineStaysEmptyWhenTheVersionCannotBeRead)
{
    setVersion(false);
    WelcomeScreen *screen = show<WelcomeScreen>(QStringLiteral("/welcome"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->versionLabel()->text().isEmpty());
}
