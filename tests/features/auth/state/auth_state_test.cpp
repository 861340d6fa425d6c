// The session value: its status order, copy-with and equality, and the permission, role,
// store, profile and report questions screens ask of it.

#include "data/local/qt_printers.h"
#include "session/auth_state.h"
#include "support/record_printers.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const StoreModel kAuthStateStore({.id = "7", .name = "Reef Mart"});

UnifiedStore entry(StoreBackend backend, std::optional<QString> role, bool isOwner = false,
                   bool isAdmin = false)
{
    return UnifiedStore({.id = "7",
                         .name = backend == StoreBackend::retail ? "Reef Mart" : "Reef Grill",
                         .backend = backend,
                         .role = std::move(role),
                         .isOwner = isOwner,
                         .isAdmin = isAdmin});
}

StaffModel staffWithRole(std::optional<QString> role)
{
    return StaffModel({.id = "31", .name = "Mira", .role = std::move(role)});
}

} // namespace

TEST(AuthStateTest, StatusOrderAndTextForm)
{
    const AuthStatus order[] = {AuthStatus::initial,         AuthStatus::authenticated,
                                AuthStatus::storeSelected,   AuthStatus::staffLoggedIn,
                                AuthStatus::unauthenticated, AuthStatus::mfaRequired,
                                AuthStatus::loading,         AuthStatus::error};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<int>(order[i]), i);
    EXPECT_EQ(enumText(AuthStatus::mfaRequired), "AuthStatus.mfaRequired");

    const AuthState state;
    EXPECT_EQ(state.status(), AuthStatus::initial);
    EXPECT_EQ(state.toString(),
              "AuthState(status: AuthStatus.initial, user: null, platformUser: null, "
              "selectedStore: null, staff: null, platformStores: [], restaurantStores: [], "
              "unifiedStores: [], selectedStoreBackend: null, permissions: [], "
              "mfaChallenge: null, errorMessage: null, profileIncomplete: null, "
              "profileCompletionDismissed: false, emailVerificationDismissed: false, "
              "phoneVerificationDismissed: false, retailSessionMode: null)");
}

TEST(AuthStateTest, CopyWithKeepsWhatIsNotGivenAndClearsWhatIsGivenAsAbsent)
{
    const AuthState signedIn({
        .status = AuthStatus::staffLoggedIn,
        .selectedStore = kAuthStateStore,
        .staff = staffWithRole("cashier"),
        .selectedStoreBackend = StoreBackend::retail,
        .permissions = {"orders:refund"},
        .errorMessage = "PIN login failed",
    });
    const AuthState loading =
        signedIn.copyWith({.status = AuthStatus::loading, .errorMessage = std::nullopt});
    EXPECT_EQ(loading.status(), AuthStatus::loading);
    EXPECT_EQ(loading.errorMessage(), std::nullopt);
    EXPECT_EQ(loading.selectedStore(), kAuthStateStore);
    EXPECT_EQ(loading.permissions(), QStringList{"orders:refund"});
    EXPECT_EQ(signedIn.errorMessage(), "PIN login failed");

    const AuthState cleared =
        signedIn.copyWith({.staff = std::nullopt, .permissions = QStringList{}});
    EXPECT_EQ(cleared.staff(), std::nullopt);
    EXPECT_EQ(cleared.permissions(), QStringList{}) << "an empty list given replaces the list";
    EXPECT_EQ(signedIn.copyWith({}), signedIn);
}

TEST(AuthStateTest, EqualityCoversEveryFieldAndHashFollowsIt)
{
    const AuthState a({.status = AuthStatus::authenticated,
                       .unifiedStores = {entry(StoreBackend::retail, "owner")},
                       .profileIncomplete = FlagMap{{"email", true}}});
    const AuthState same({.status = AuthStatus::authenticated,
                          .unifiedStores = {entry(StoreBackend::retail, "owner")},
                          .profileIncomplete = FlagMap{{"email", true}}});
    EXPECT_EQ(a, same);
    EXPECT_EQ(qHash(a), qHash(same));
    EXPECT_NE(a, a.copyWith({.profileIncomplete = FlagMap{{"email", false}}}));
    EXPECT_NE(a, a.copyWith({.phoneVerificationDismissed = true}));
    EXPECT_NE(a, a.copyWith({.unifiedStores = QList{entry(StoreBackend::restaurant, "owner")}}));
    // Store entries compare as themselves: other details, same store.
    EXPECT_EQ(a, a.copyWith({.unifiedStores = QList{entry(StoreBackend::retail, "cashier")}}));
    EXPECT_EQ(a.copyWith({.mfaChallenge = nullptr}), a);
}

TEST(AuthStateTest, HasPermissionIsAnExactWholeTextMatch)
{
    const AuthState state({.permissions = {"orders:refund", "loyalty:write"}});
    struct Case {
        const char *asked;
        bool held;
    };
    const Case cases[] = {
        {"orders:refund", true}, {"orders:*", false},          {"Orders:refund", false},
        {"orders", false},       {"orders:refund:all", false}, {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(state.hasPermission(c.asked), c.held);
    }
    EXPECT_TRUE(state.canRedeemLoyalty());
    EXPECT_TRUE(AuthState({.permissions = {"loyalty:redeem"}}).canRedeemLoyalty());
    EXPECT_FALSE(AuthState({.permissions = {"loyalty:read"}}).canRedeemLoyalty());

    // Administrators are not let through here.
    const AuthState owner({.selectedStore = kAuthStateStore,
                           .staff = staffWithRole("owner"),
                           .selectedStoreBackend = StoreBackend::retail,
                           .retailSessionMode = RetailSessionMode::shared});
    ASSERT_TRUE(owner.isAdmin());
    EXPECT_FALSE(owner.hasPermission("orders:refund"));
}

// Who is at the till (staff role, session mode, backend) against the account's entry for the
// selected store. A PIN sign-in on a shared terminal answers for the staff member only.
TEST(AuthStateTest, AdminAndOwnerRules)
{
    using B = StoreBackend;
    using M = RetailSessionMode;
    struct Case {
        const char *label;
        B backend;
        std::optional<QString> staffRole; // "-" : no staff member
        std::optional<M> mode;
        QList<UnifiedStore> stores;
        bool admin;
        bool owner;
    };
    const std::optional<QString> none = "-";
    const Case cases[] = {
        // restaurant: the staff member's role alone, exact case
        {"restaurant owner",
         B::restaurant,
         "owner",
         {},
         {entry(B::restaurant, "waiter")},
         true,
         true},
        {"restaurant manager", B::restaurant, "manager", {}, {}, true, false},
        {"restaurant Manager", B::restaurant, "Manager", {}, {}, false, false},
        {"restaurant admin role", B::restaurant, "admin", {}, {}, false, false},
        {"restaurant waiter, owner account",
         B::restaurant,
         "waiter",
         {},
         {entry(B::restaurant, "owner", true, true)},
         false,
         false},
        {"restaurant without staff",
         B::restaurant,
         none,
         {},
         {entry(B::restaurant, "owner", true, true)},
         true,
         true},
        // retail staff roles, compared in lower case
        {"STORE_OWNER", B::retail, "STORE_OWNER", M::shared, {}, true, true},
        {"Admin", B::retail, "Admin", M::shared, {}, true, false},
        {"manager is no retail admin", B::retail, "manager", M::shared, {}, false, false},
        // shared terminal: never the account's entry
        {"shared cashier, general_manager entry",
         B::retail,
         "cashier",
         M::shared,
         {entry(B::retail, "general_manager")},
         false,
         false},
        {"shared cashier, owner entry",
         B::retail,
         "cashier",
         M::shared,
         {entry(B::retail, "owner", true, true)},
         false,
         false},
        {"cashier, mode unknown, owner entry",
         B::retail,
         "cashier",
         {},
         {entry(B::retail, "owner", true, true)},
         false,
         false},
        {"restored staff without role",
         B::retail,
         std::nullopt,
         M::shared,
         {entry(B::retail, "owner", true, true)},
         false,
         false},
        // personal session and no staff member: the account's entry
        {"personal, general_manager entry",
         B::retail,
         "cashier",
         M::personal,
         {entry(B::retail, "general_manager")},
         true,
         false},
        {"personal, STORE_OWNER entry",
         B::retail,
         "cashier",
         M::personal,
         {entry(B::retail, "STORE_OWNER")},
         true,
         true},
        {"no staff, entry flags",
         B::retail,
         none,
         {},
         {entry(B::retail, "staff", true, true)},
         true,
         true},
        {"no staff, admin flag only",
         B::retail,
         none,
         {},
         {entry(B::retail, {}, false, true)},
         true,
         false},
        {"no staff, no entries", B::retail, none, {}, {}, false, false},
        // the entry must be the selected store on its own backend
        {"only a restaurant entry shares the id",
         B::retail,
         none,
         {},
         {entry(B::restaurant, "owner", true, true)},
         false,
         false},
        {"restaurant entry first, retail entry second",
         B::retail,
         none,
         {},
         {entry(B::restaurant, "owner", true, true), entry(B::retail, "cashier")},
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const AuthState state({
            .status = AuthStatus::staffLoggedIn,
            .selectedStore = kAuthStateStore,
            .staff = c.staffRole == none ? std::nullopt : std::optional(staffWithRole(c.staffRole)),
            .unifiedStores = c.stores,
            .selectedStoreBackend = c.backend,
            .retailSessionMode = c.mode,
        });
        EXPECT_EQ(state.isAdmin(), c.admin);
        EXPECT_EQ(state.isOwner(), c.owner);
    }

    const AuthState noStore({.unifiedStores = {entry(B::retail, "owner", true, true)}});
    EXPECT_FALSE(noStore.isAdmin());
    const AuthState backendUnknown({.selectedStore = kAuthStateStore,
                                    .unifiedStores = {entry(B::restaurant, "owner", true, true),
                                                      entry(B::retail, "owner", true, true)}});
    EXPECT_TRUE(backendUnknown.isOwner()) << "a missing backend is retail";
}

TEST(AuthStateTest, SelectedUnifiedStoreMatchesIdentifierAndKnownBackend)
{
    const QList<UnifiedStore> both{entry(StoreBackend::restaurant, "owner"),
                                   entry(StoreBackend::retail, "cashier")};
    const AuthState retail({.selectedStore = kAuthStateStore,
                            .unifiedStores = both,
                            .selectedStoreBackend = StoreBackend::retail});
    ASSERT_TRUE(retail.selectedUnifiedStore());
    EXPECT_EQ(retail.selectedUnifiedStore()->backend(), StoreBackend::retail);
    EXPECT_EQ(retail.selectedUnifiedStore()->role(), "cashier");

    EXPECT_EQ(retail.copyWith({.unifiedStores = QList{entry(StoreBackend::restaurant, "owner")}})
                  .selectedUnifiedStore(),
              std::nullopt);
    EXPECT_EQ(
        retail.copyWith({.selectedStoreBackend = std::nullopt}).selectedUnifiedStore()->backend(),
        StoreBackend::restaurant)
        << "without a backend the first entry with the identifier";
    EXPECT_EQ(retail.copyWith({.selectedStore = std::nullopt}).selectedUnifiedStore(),
              std::nullopt);
    EXPECT_EQ(retail.copyWith({.selectedStore = StoreModel({.id = "8", .name = "Other"})})
                  .selectedUnifiedStore(),
              std::nullopt);

    EXPECT_FALSE(retail.hasPlatformStores());
    EXPECT_TRUE(
        retail.copyWith({.platformStores = QList{PlatformStore({.name = "R", .slug = "r"})}})
            .hasPlatformStores());
}

TEST(AuthStateTest, ProfileCompletionAndEmail)
{
    struct Case {
        const char *label;
        std::optional<FlagMap> incomplete;
        bool dismissed;
        std::optional<StoreBackend> backend;
        bool store;
        bool needsCompletion;
        bool needsEmail;
    };
    const FlagMap emailMissing{{"phone", false}, {"email", true}};
    const FlagMap phoneMissing{{"email", false}, {"phone", true}};
    const Case cases[] = {
        {"nothing reported", std::nullopt, false, StoreBackend::retail, true, false, false},
        {"every field present", FlagMap{{"email", false}, {"phone", false}}, false,
         StoreBackend::retail, true, false, false},
        {"email missing", emailMissing, false, StoreBackend::retail, true, true, true},
        {"email missing, backend unknown", emailMissing, false, std::nullopt, true, true, true},
        {"phone missing", phoneMissing, false, StoreBackend::retail, true, true, false},
        {"dismissed", emailMissing, true, StoreBackend::retail, true, false, false},
        {"restaurant", emailMissing, false, StoreBackend::restaurant, true, true, false},
        {"no store", emailMissing, false, StoreBackend::retail, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const AuthState state({
            .selectedStore = c.store ? std::optional(kAuthStateStore) : std::nullopt,
            .selectedStoreBackend = c.backend,
            .profileIncomplete = c.incomplete,
            .profileCompletionDismissed = c.dismissed,
        });
        EXPECT_EQ(state.needsProfileCompletion(), c.needsCompletion);
        EXPECT_EQ(state.needsEmail(), c.needsEmail);
    }
}

TEST(AuthStateTest, ReportAccess)
{
    const ReportCategory all[] = {ReportCategory::sales,     ReportCategory::profit,
                                  ReportCategory::tax,       ReportCategory::inventory,
                                  ReportCategory::customers, ReportCategory::expenses,
                                  ReportCategory::pos};
    EXPECT_EQ(reportCategoryPermission(ReportCategory::customers), "reports:customers:read");

    const AuthState salesOnly({.permissions = {"reports:sales:read"}});
    EXPECT_TRUE(salesOnly.canViewReport(ReportCategory::sales));
    EXPECT_FALSE(salesOnly.canViewReport(ReportCategory::profit));
    EXPECT_TRUE(salesOnly.canViewAnyReport());

    const AuthState posOnly({.permissions = {"reports:pos:read"}});
    EXPECT_TRUE(posOnly.canViewAnyReport());

    const AuthState readAll({.permissions = {"reports:read"}});
    const AuthState admin({.selectedStore = kAuthStateStore,
                           .unifiedStores = {entry(StoreBackend::retail, "admin")},
                           .selectedStoreBackend = StoreBackend::retail});
    ASSERT_TRUE(admin.isAdmin());
    for (ReportCategory category : all) {
        SCOPED_TRACE(reportCategoryName(category).toStdString());
        EXPECT_TRUE(readAll.canViewReport(category));
        EXPECT_TRUE(admin.canViewReport(category));
    }

    // A cashier signed in by PIN on the owner's shared terminal sees only what they hold.
    const AuthState sharedCashier(
        {.status = AuthStatus::staffLoggedIn,
         .selectedStore = kAuthStateStore,
         .staff = staffWithRole("cashier"),
         .unifiedStores = {entry(StoreBackend::retail, "owner", true, true)},
         .selectedStoreBackend = StoreBackend::retail,
         .permissions = {"orders:create", "reports:*"},
         .retailSessionMode = RetailSessionMode::shared});
    EXPECT_FALSE(sharedCashier.canViewAnyReport());
    for (ReportCategory category : all)
        EXPECT_FALSE(sharedCashier.canViewReport(category));
}
