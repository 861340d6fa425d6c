// The sign-in road in this build offers only ways on whose screens exist: account and store
// creation, and the password reset.

#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/sign_in_screen_fixture.h"
#include "features/auth/ui/store_select_screen.h"
#include "features/auth/ui/welcome_screen.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class SignInEntriesTest : public SignInScreenFixture {
protected:
    SignInEntriesTest() { useThisBuild(); }
};

} // namespace

TEST_F(SignInEntriesTest, WelcomeAndLoginLeadOnlyToBuiltScreens)
{
    WelcomeScreen *welcome = show<WelcomeScreen>(QStringLiteral("/welcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->createAccountButton()->isVisibleTo(welcome));
    EXPECT_TRUE(welcome->signInButton()->isVisibleTo(welcome));
    saveSnapshot(view.get(), QStringLiteral("welcome_this_build"));

    LoginScreen *login = show<LoginScreen>(QStringLiteral("/login"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->forgotPasswordButton()->isVisibleTo(login));
    EXPECT_TRUE(login->createAccountButton()->isVisibleTo(login));
    EXPECT_TRUE(shownTexts(login).contains(QStringLiteral("Don't have an account? ")));
    EXPECT_TRUE(login->backButton()->isVisibleTo(login)) << "the way back stays";
    saveSnapshot(view.get(), QStringLiteral("login_this_build"));
}

TEST_F(SignInEntriesTest, StoreSelectionOffersStoreCreation)
{
    AuthState::Fields fields;
    fields.status = AuthStatus::authenticated;
    fields.unifiedStores = {
        UnifiedStore({.id = "7", .name = "Reef Mart", .backend = StoreBackend::retail})};
    auth->set(AuthState(fields));
    auto *stores = show<StoreSelectScreen>(QStringLiteral("/store-select"), {560, 760});
    ASSERT_NE(stores, nullptr);
    EXPECT_TRUE(stores->createNewStoreButton()->isVisibleTo(stores));

    auth->set(AuthState({.status = AuthStatus::authenticated}));
    stores = show<StoreSelectScreen>(QStringLiteral("/store-select"), {560, 760});
    ASSERT_NE(stores, nullptr);
    ASSERT_TRUE(waitUntil([&] { return stores->emptyStateCreateButton() != nullptr; }));
    EXPECT_TRUE(stores->emptyStateCreateButton()->isVisibleTo(stores));
    EXPECT_TRUE(shownTexts(stores).contains(QStringLiteral("Create a store to get started")));
    saveSnapshot(view.get(), QStringLiteral("store_select_empty_this_build"));
}
