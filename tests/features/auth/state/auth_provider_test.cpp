#include "features/auth/state/auth_provider.h"

#include "foundation/state/provider_container.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

TEST(AuthProvider, FollowsItsTestHolder)
{
    ProviderContainer container;
    auto holder = test::overrideAuth(container);
    QList<AuthStatus> seen;
    auto subscription = container.listen(
        authProvider, [&](const AuthState *, const AuthState &next) { seen << next.status(); });
    holder->set(container.read(authProvider).copyWith({.status = AuthStatus::unauthenticated}));
    EXPECT_EQ(container.read(authProvider).status(), AuthStatus::unauthenticated);
    EXPECT_EQ(seen, QList<AuthStatus>{AuthStatus::unauthenticated});
}

} // namespace
