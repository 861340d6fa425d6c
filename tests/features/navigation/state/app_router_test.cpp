#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QVariantMap>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

const RouterPage &top(const std::vector<RouterPage> &stack)
{
    const RouterPage *page = &stack.back();
    while (page->isShell())
        page = &page->pages.back();
    return *page;
}

// The navigator key of the shell around the page on top, empty when it fills the window.
QString shellOf(const std::vector<RouterPage> &stack)
{
    return stack.back().isShell() ? stack.back().navigatorKey : QString();
}

struct MatchCase {
    const char *location;
    const char *screen;
    const char *shell; // navigator key, "" for a full-window page
    QVariantMap arguments;
};

class AppRouterTest : public ::testing::Test {
protected:
    std::unique_ptr<Router> router = makeAppRouter();
};

} // namespace

TEST_F(AppRouterTest, MatchesEachLocationToItsScreen)
{
    const QString bo = QString(backofficeShellNavigatorKey);
    const QString inv = QString(inventoryShellNavigatorKey);
    const std::vector<MatchCase> cases{
        // Literal routes stand before the parameter route they share a prefix with.
        {"/customers/new", "CustomerEditorScreen", "", {}},
        {"/customers/import", "CustomerImportScreen", "", {}},
        {"/customers/42", "CustomerDetailScreen", "", {{u"id"_s, u"42"_s}}},
        {"/customers/42/edit", "CustomerEditorScreen", "", {{u"id"_s, u"42"_s}}},
        {"/customers/42/credit", "CustomerCreditScreen", "", {{u"id"_s, u"42"_s}}},
        {"/orders", "OrdersScreen", "", {}},
        {"/orders/new", "NewOrderScreen", "", {}},
        {"/orders/9/refund", "RefundScreen", "", {{u"id"_s, u"9"_s}}},
        {"/orders/9", "OrdersScreen", "backoffice", {{u"id"_s, u"9"_s}}},
        {"/inventory/transfers/new", "CreateStockTransferScreen", "", {}},
        {"/inventory/transfers/7", "StockTransferDetailScreen", "", {{u"id"_s, u"7"_s}}},
        {"/inventory/transfers", "InventoryTransfersScreen", "inventory", {}},
        {"/inventory/cost-corrections", "InventoryCostCorrectionsScreen", "", {}},
        {"/inventory", "InventoryOverviewScreen", "inventory", {}},
        {"/quotations/new", "QuotationEditorScreen", "backoffice", {}},
        {"/quotations/5", "QuotationDetailScreen", "backoffice", {{u"id"_s, u"5"_s}}},
        {"/expenses/new", "ExpenseEditorScreen", "backoffice", {}},
        {"/expenses/5/edit", "ExpenseEditorScreen", "backoffice", {{u"id"_s, u"5"_s}}},
        {"/products/imports/new", "ProductImportWizardScreen", "", {}},
        {"/products/imports/3", "ProductImportDetailScreen", "", {{u"id"_s, u"3"_s}}},
        {"/products/3/edit",
         "ProductEditorScreen",
         "",
         {{u"productId"_s, u"3"_s}, {u"suppressOpeningStock"_s, false}}},
        {"/", "PosScreen", "backoffice", {}},
        {"/restaurant/order/12", "TableOrderScreen", "", {}},
        {"/restaurant/customer-display",
         "CustomerDisplaySettingsScreen",
         "",
         {{u"openedFromOrder"_s, true}}},
        {"/backoffice/products/collections/new", "CollectionEditorScreen", "backoffice", {}},
        {"/backoffice/products/collections/c1/edit",
         "CollectionEditorScreen",
         "backoffice",
         {{u"id"_s, u"c1"_s}}},
        // Captured segments arrive decoded.
        {"/orders/a%2Fb%20c", "OrdersScreen", "backoffice", {{u"id"_s, u"a/b c"_s}}},
        {"/sessions/%E2%82%AC1", "PosSessionDetailScreen", "", {{u"id"_s, u"€1"_s}}},
        // Query parameters.
        {"/staff-invitation", "StaffInvitationScreen", "", {{u"token"_s, u""_s}}},
        {"/staff-invitation?token=a%2Bb", "StaffInvitationScreen", "", {{u"token"_s, u"a+b"_s}}},
        {"/forgot-password", "ForgotPasswordScreen", "", {}},
        {"/forgot-password?email=a%40b.mv",
         "ForgotPasswordScreen",
         "",
         {{u"identifier"_s, u"a@b.mv"_s}}},
        {"/forgot-password?identifier=x&email=y",
         "ForgotPasswordScreen",
         "",
         {{u"identifier"_s, u"x"_s}}},
        {"/verify-password-reset-otp", "ForgotPasswordScreen", "", {}},
        {"/verify-password-reset-otp?identifier=7771234",
         "VerifyPasswordResetOtpScreen",
         "",
         {{u"identifier"_s, u"7771234"_s}}},
        {"/reset-password", "ForgotPasswordScreen", "", {}},
        {"/reset-password?token=t1", "ResetPasswordScreen", "", {{u"token"_s, u"t1"_s}}},
        {"/reset-password?token=t1&reset_token=r1&identifier=me",
         "ResetPasswordScreen",
         "",
         {{u"token"_s, u"r1"_s}, {u"identifier"_s, u"me"_s}}},
        {"/verify-email-otp", "VerifyEmailOtpScreen", "", {{u"email"_s, u""_s}}},
        {"/backoffice/settings?tab=tax", "SettingsHubScreen", "backoffice", {{u"tab"_s, u"tax"_s}}},
        {"/backoffice/settings/printer",
         "PrinterSettingsScreen",
         "backoffice",
         {{u"embedded"_s, false}, {u"receiptPrinterMode"_s, false}}},
        {"/backoffice/products?view=top-movers&from=2024-01-01&to=2024-01-31T18:30:00",
         "ProductsHubScreen",
         "backoffice",
         {{u"initialTab"_s, 2},
          {u"from"_s, QDate(2024, 1, 1).startOfDay()},
          {u"to"_s, QDateTime(QDate(2024, 1, 31), QTime(18, 30))}}},
        // The comparison is exact; an unreadable date is no date.
        {"/backoffice/products?view=TOP-MOVERS&from=soon",
         "ProductsHubScreen",
         "backoffice",
         {{u"initialTab"_s, 0}}},
    };
    for (const MatchCase &c : cases) {
        SCOPED_TRACE(c.location);
        const auto stack = router->resolve(QString::fromUtf8(c.location));
        const RouterPage &page = top(stack);
        EXPECT_FALSE(page.state.error);
        EXPECT_EQ(page.screen, QString::fromLatin1(c.screen));
        const QString shell = QString::fromLatin1(c.shell);
        EXPECT_EQ(shellOf(stack), shell.isEmpty()            ? QString()
                                  : shell == u"backoffice"_s ? bo
                                                             : inv);
        EXPECT_EQ(page.arguments, c.arguments);
    }
}

TEST_F(AppRouterTest, OnlyWholePathsMatch)
{
    for (const char *location : {"/nowhere", "/welcome/more", "/customers/42/edit/x", "/orders/",
                                 "/backoffice", "welcome", "/Welcome", "//"}) {
        SCOPED_TRACE(location);
        const auto stack = router->resolve(QString::fromLatin1(location));
        ASSERT_EQ(stack.size(), 1u);
        EXPECT_TRUE(stack.front().state.error);
        EXPECT_EQ(stack.front().screen, QString(routeErrorScreen));
        EXPECT_EQ(stack.front().state.location, QString::fromLatin1(location));
    }
}

TEST_F(AppRouterTest, ReadsMapExtrasOnlyWhenTheyHaveTheExpectedShape)
{
    const QVariantMap order{{u"productId"_s, u"p1"_s}, {u"variantId"_s, u""_s}};
    EXPECT_EQ(top(router->resolve(u"/orders/new"_s, order)).arguments,
              (QVariantMap{{u"productId"_s, u"p1"_s}}));
    EXPECT_EQ(top(router->resolve(u"/orders/new"_s, 42)).arguments, QVariantMap());

    const QVariantMap product{{u"suppressOpeningStock"_s, true}, {u"duplicateFromId"_s, u"d7"_s}};
    EXPECT_EQ(top(router->resolve(u"/products/new"_s, product)).arguments,
              (QVariantMap{{u"suppressOpeningStock"_s, true}, {u"duplicateFromId"_s, u"d7"_s}}));
    const QVariantMap loose{{u"suppressOpeningStock"_s, u"yes"_s}, {u"duplicateFromId"_s, 7}};
    EXPECT_EQ(top(router->resolve(u"/products/new"_s, loose)).arguments,
              (QVariantMap{{u"suppressOpeningStock"_s, false}}));
    EXPECT_EQ(top(router->resolve(u"/products/new"_s, u"text"_s)).arguments,
              (QVariantMap{{u"suppressOpeningStock"_s, false}}));
}

TEST_F(AppRouterTest, RedirectsOldLocationsIntoTheBackOffice)
{
    const std::vector<std::pair<const char *, const char *>> cases{
        {"/orders/123/payments", "/orders/123"},
        {"/orders/a%2Fb/payments", "/orders/a%2Fb"},
        {"/settings/printer", "/backoffice/settings/printer"},
        {"/settings/scanner", "/backoffice/settings/scanner"},
        {"/settings/customer-display", "/backoffice/settings/customer-display"},
        {"/settings/scale", "/backoffice/settings/scale"},
        {"/settings/barcode", "/backoffice/settings/barcode"},
        {"/settings/receipt", "/backoffice/settings/receipt"},
        {"/settings/notifications", "/backoffice/settings/notifications"},
        {"/notifications", "/backoffice/notifications"},
    };
    for (const auto &[from, to] : cases) {
        SCOPED_TRACE(from);
        router->go(QString::fromLatin1(from));
        EXPECT_EQ(router->location(), QString::fromLatin1(to));
        ASSERT_EQ(router->stack().size(), 1u);
        EXPECT_EQ(router->stack().front().navigatorKey, QString(backofficeShellNavigatorKey));
    }

    router->go(u"/orders/123/payments"_s);
    EXPECT_EQ(router->state().name, u"orderDetails"_s);
    EXPECT_EQ(router->state().pathParameter(u"id"_s), u"123"_s);

    // A child route's page stands on its parent's, inside the same frame.
    router->go(u"/settings/receipt"_s);
    const auto &pages = router->stack().front().pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].screen, u"SettingsHubScreen"_s);
    EXPECT_EQ(pages[1].screen, u"ReceiptSettingsScreen"_s);
    ASSERT_TRUE(router->pop());
    EXPECT_EQ(router->location(), u"/backoffice/settings"_s);
}

TEST_F(AppRouterTest, EveryNamedRouteRoundTripsThroughItsLocation)
{
    const QStringList names = router->names();
    EXPECT_EQ(names.size(), 94);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString location =
            router->namedLocation(name, {{u"id"_s, u"x/1"_s}, {u"tableId"_s, u"t 1"_s}});
        const auto stack = router->resolve(location);
        const RouterState &state = top(stack).state;
        EXPECT_EQ(state.name, name);
        for (const auto &value : state.pathParameters)
            EXPECT_TRUE(value == u"x/1"_s || value == u"t 1"_s);
    }
}

TEST_F(AppRouterTest, TheFourRoutesUsedByNameTakeTheirParameters)
{
    EXPECT_EQ(router->namedLocation(u"posSessions"_s), u"/sessions"_s);
    EXPECT_EQ(router->namedLocation(u"closeSession"_s), u"/session/close"_s);
    router->goNamed(u"posSessionDetail"_s, {{u"id"_s, u"s/7"_s}});
    EXPECT_EQ(router->location(), u"/sessions/s%2F7"_s);
    EXPECT_EQ(router->state().pathParameter(u"id"_s), u"s/7"_s);

    router->pushNamed(u"restaurantOrderEntry"_s, {{u"tableId"_s, u"T4"_s}}, {}, u"args"_s);
    EXPECT_EQ(router->location(), u"/restaurant/order/T4"_s);
    EXPECT_EQ(std::any_cast<QString>(router->state().extra), u"args"_s);
    EXPECT_EQ(router->stack().size(), 2u);
}

TEST(AppRouterStart, StartsAtWelcomeUnlessThePlatformNamesAnotherRoute)
{
    EXPECT_EQ(initialAppLocation(), u"/welcome"_s);
    EXPECT_EQ(initialAppLocation(u"/"_s), u"/welcome"_s);
    EXPECT_EQ(initialAppLocation(u"/login"_s), u"/login"_s);
    EXPECT_EQ(makeAppRouter()->location(), u"/welcome"_s);
}
