// The selected restaurant read from the session: only a restaurant store with a non-blank
// identifier counts, the identifier is handed on as stored, the currency follows it, and a
// session change that leaves (backend, store identifier) alone rebuilds no dependant.

#include "session/entries/restaurant_context_provider.h"

#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "session/auth_state.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

AuthState restaurantContextSession(std::optional<StoreBackend> backend, const QString &id,
                                   std::optional<QString> currency)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = StoreModel({.id = id, .name = "Reef", .currency = currency}),
                      .selectedStoreBackend = backend});
}

// Counts how often it is built; it only watches the selected restaurant.
int restaurantContextDependantBuilds = 0;
const Provider<std::optional<QString>> restaurantContextDependant(
    [](Ref &ref) {
        ++restaurantContextDependantBuilds;
        return ref.watch(selectedRestaurantIdProvider);
    },
    ProviderOptions{QStringLiteral("restaurantContextDependant")});

} // namespace

TEST(RestaurantContextProviderTest, OnlyARestaurantStoreWithAnIdentifierCounts)
{
    struct Case {
        const char *name;
        std::optional<StoreBackend> backend;
        QString id;
        std::optional<QString> currency;
        std::optional<QString> expectedId;
        std::optional<QString> expectedCurrency;
    };
    const Case cases[] = {
        {"restaurant", StoreBackend::restaurant, "21", "EUR", "21", "EUR"},
        {"blanks kept", StoreBackend::restaurant, " 21 ", "EUR", " 21 ", "EUR"},
        {"empty id", StoreBackend::restaurant, "", "EUR", std::nullopt, std::nullopt},
        {"blank id", StoreBackend::restaurant, "   ", "EUR", std::nullopt, std::nullopt},
        {"no currency", StoreBackend::restaurant, "21", std::nullopt, "21", std::nullopt},
        {"retail", StoreBackend::retail, "21", "EUR", std::nullopt, std::nullopt},
        {"no backend", std::nullopt, "21", "EUR", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProviderContainer container;
        overrideAuth(container, restaurantContextSession(c.backend, c.id, c.currency));
        EXPECT_EQ(container.read(selectedRestaurantIdProvider), c.expectedId);
        EXPECT_EQ(container.read(selectedRestaurantCurrencyProvider), c.expectedCurrency);
    }

    ProviderContainer container;
    overrideAuth(container);
    EXPECT_EQ(container.read(selectedRestaurantIdProvider), std::nullopt) << "no store";
}

TEST(RestaurantContextProviderTest, DependantsRebuildOnlyWhenBackendOrStoreChanges)
{
    ProviderContainer container;
    const AuthState start = restaurantContextSession(StoreBackend::restaurant, "21", "EUR");
    auto session = overrideAuth(container, start);
    auto watching = container.listen(restaurantContextDependant, [](const auto *, const auto &) {});
    restaurantContextDependantBuilds = 0;

    session->set(start.copyWith({.staff = StaffModel({.id = "s1", .name = "Aisha"}),
                                 .permissions = QStringList{"orders:write"},
                                 .errorMessage = QStringLiteral("Offline")}));
    EXPECT_EQ(container.read(restaurantContextDependant), "21");
    EXPECT_EQ(restaurantContextDependantBuilds, 0) << "staff, permissions and error alone";

    session->set(restaurantContextSession(StoreBackend::restaurant, "22", "EUR"));
    EXPECT_EQ(container.read(restaurantContextDependant), "22");
    EXPECT_EQ(restaurantContextDependantBuilds, 1);

    session->set(restaurantContextSession(StoreBackend::retail, "22", "EUR"));
    EXPECT_EQ(container.read(restaurantContextDependant), std::nullopt);
    EXPECT_EQ(restaurantContextDependantBuilds, 2);
}

TEST(RestaurantContextProviderTest, TheCurrencyFollowsTheStoreRecord)
{
    ProviderContainer container;
    auto session = overrideAuth(
        container, restaurantContextSession(StoreBackend::restaurant, "21", QStringLiteral("MVR")));
    auto watching =
        container.listen(selectedRestaurantCurrencyProvider, [](const auto *, const auto &) {});
    EXPECT_EQ(container.read(selectedRestaurantCurrencyProvider), "MVR");
    // The settings load refreshes the store's currency through the session.
    session->set(restaurantContextSession(StoreBackend::restaurant, "21", QStringLiteral("EUR")));
    EXPECT_EQ(container.read(selectedRestaurantCurrencyProvider), "EUR");
}
