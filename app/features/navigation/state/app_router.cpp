#include "features/navigation/state/app_router.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

ScreenTarget withId(const QString &screen, const RouterState &state)
{
    return {screen, {{u"id"_s, state.pathParameter(u"id"_s)}}, {}};
}

ScreenBuilder idScreen(const QString &screen)
{
    return [screen](const RouterState &state) { return withId(screen, state); };
}

ScreenBuilder fixedArguments(const QString &screen, QVariantMap arguments)
{
    return [screen, arguments](const RouterState &) { return ScreenTarget{screen, arguments, {}}; };
}

RouteRedirect redirectTo(const QString &location)
{
    return [location](const RouterState &) { return std::optional<QString>(location); };
}

const QVariantMap *extraMap(const RouterState &state)
{
    return std::any_cast<QVariantMap>(&state.extra);
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

std::optional<QDateTime> parseDateTime(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString iso = *text;
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

ScreenTarget staffInvitation(const RouterState &state)
{
    const QString token = state.queryParameter(u"token"_s).value_or(QString());
    return {u"StaffInvitationScreen"_s, {{u"token"_s, token}}, token};
}

ScreenTarget forgotPassword(const RouterState &state)
{
    QVariantMap arguments;
    auto identifier = state.queryParameter(u"identifier"_s);
    if (!identifier)
        identifier = state.queryParameter(u"email"_s);
    if (identifier)
        arguments.insert(u"identifier"_s, *identifier);
    return {u"ForgotPasswordScreen"_s, arguments, {}};
}

ScreenTarget verifyPasswordResetOtp(const RouterState &state)
{
    const QString identifier = state.queryParameter(u"identifier"_s).value_or(QString());
    if (identifier.isEmpty())
        return {u"ForgotPasswordScreen"_s, {}, {}};
    return {u"VerifyPasswordResetOtpScreen"_s, {{u"identifier"_s, identifier}}, {}};
}

ScreenTarget resetPassword(const RouterState &state)
{
    auto token = state.queryParameter(u"reset_token"_s);
    if (!token)
        token = state.queryParameter(u"token"_s);
    if (!token || token->isEmpty())
        return {u"ForgotPasswordScreen"_s, {}, {}};
    QVariantMap arguments{{u"token"_s, *token}};
    if (const auto identifier = state.queryParameter(u"identifier"_s))
        arguments.insert(u"identifier"_s, *identifier);
    return {u"ResetPasswordScreen"_s, arguments, {}};
}

ScreenTarget verifyEmailOtp(const RouterState &state)
{
    return {u"VerifyEmailOtpScreen"_s,
            {{u"email"_s, state.queryParameter(u"email"_s).value_or(QString())}},
            {}};
}

ScreenTarget newOrder(const RouterState &state)
{
    QVariantMap arguments;
    if (const QVariantMap *extra = extraMap(state)) {
        for (const QString &key : {u"productId"_s, u"variantId"_s}) {
            const QVariant value = extra->value(key);
            if (isText(value) && !value.toString().isEmpty())
                arguments.insert(key, value);
        }
    }
    return {u"NewOrderScreen"_s, arguments, {}};
}

ScreenTarget newProduct(const RouterState &state)
{
    QVariantMap arguments{{u"suppressOpeningStock"_s, false}};
    if (const QVariantMap *extra = extraMap(state)) {
        const QVariant suppress = extra->value(u"suppressOpeningStock"_s);
        arguments.insert(u"suppressOpeningStock"_s,
                         suppress.typeId() == QMetaType::Bool && suppress.toBool());
        const QVariant duplicateFrom = extra->value(u"duplicateFromId"_s);
        if (isText(duplicateFrom))
            arguments.insert(u"duplicateFromId"_s, duplicateFrom);
    }
    return {u"ProductEditorScreen"_s, arguments, {}};
}

ScreenTarget editProduct(const RouterState &state)
{
    return {u"ProductEditorScreen"_s,
            {{u"productId"_s, state.pathParameter(u"id"_s)}, {u"suppressOpeningStock"_s, false}},
            {}};
}

ScreenTarget productsHub(const RouterState &state)
{
    const bool topMovers = state.queryParameter(u"view"_s) == u"top-movers"_s;
    QVariantMap arguments{{u"initialTab"_s, topMovers ? 2 : 0}};
    if (const auto from = parseDateTime(state.queryParameter(u"from"_s)))
        arguments.insert(u"from"_s, *from);
    if (const auto to = parseDateTime(state.queryParameter(u"to"_s)))
        arguments.insert(u"to"_s, *to);
    return {u"ProductsHubScreen"_s, arguments, {}};
}

ScreenTarget settingsHub(const RouterState &state)
{
    QVariantMap arguments;
    if (const auto tab = state.queryParameter(u"tab"_s))
        arguments.insert(u"tab"_s, *tab);
    return {u"SettingsHubScreen"_s, arguments, {}};
}

std::vector<Route> inventoryShellRoutes()
{
    return {
        Route::screen(u"/inventory"_s, u"inventoryOverview"_s, u"InventoryOverviewScreen"_s),
        Route::screen(u"/inventory/receive"_s, u"inventoryReceive"_s, u"InventoryReceiveScreen"_s),
        Route::screen(u"/inventory/transfers"_s, u"inventoryTransfers"_s,
                      u"InventoryTransfersScreen"_s),
        Route::screen(u"/inventory/counts"_s, u"inventoryCounts"_s, u"InventoryCountsScreen"_s),
        Route::screen(u"/inventory/stock"_s, u"inventoryStock"_s, u"InventoryStockScreen"_s),
        Route::screen(u"/inventory/expiration"_s, u"inventoryExpiration"_s,
                      u"BatchExpirationScreen"_s),
    };
}

std::vector<Route> settingsChildren()
{
    return {
        Route::screen(u"store"_s, u"backofficeAdminSettings"_s, u"AdminSettingsScreen"_s),
        Route::page(u"printer"_s, u"backofficePrinterSettings"_s,
                    fixedArguments(u"PrinterSettingsScreen"_s,
                                   {{u"embedded"_s, false}, {u"receiptPrinterMode"_s, false}})),
        Route::screen(u"scanner"_s, u"backofficeScannerSettings"_s, u"ScannerSettingsScreen"_s),
        Route::page(
            u"customer-display"_s, u"backofficeCustomerDisplaySettings"_s,
            fixedArguments(u"CustomerDisplaySettingsScreen"_s, {{u"openedFromOrder"_s, false}})),
        Route::screen(u"scale"_s, u"backofficeScaleSettings"_s, u"ScaleSettingsScreen"_s),
        Route::screen(u"barcode"_s, u"backofficeBarcodeSettings"_s, u"BarcodeSettingsScreen"_s),
        Route::page(u"receipt"_s, u"backofficeReceiptSettings"_s,
                    fixedArguments(u"ReceiptSettingsScreen"_s, {{u"embedded"_s, false}})),
        Route::screen(u"notifications"_s, u"backofficeNotificationSettings"_s,
                      u"NotificationSettingsScreen"_s),
    };
}

std::vector<Route> backofficeShellRoutes()
{
    std::vector<Route> collectionChildren{
        Route::screen(u"new"_s, u"backofficeCollectionEditorNew"_s, u"CollectionEditorScreen"_s),
        Route::page(u":id/edit"_s, u"backofficeCollectionEditor"_s,
                    idScreen(u"CollectionEditorScreen"_s)),
    };
    std::vector<Route> productChildren{
        Route::screen(u"collections"_s, u"backofficeCollections"_s, u"CollectionsAdminScreen"_s,
                      std::move(collectionChildren)),
    };
    return {
        Route::screen(u"/"_s, u"pos"_s, u"PosScreen"_s),
        Route::screen(u"/backoffice/dashboard"_s, u"backofficeDashboard"_s, u"DashboardScreen"_s),
        Route::screen(u"/backoffice/orders"_s, u"backofficeOrders"_s, u"OrdersHubScreen"_s),
        Route::page(u"/orders/:id"_s, u"orderDetails"_s, idScreen(u"OrdersScreen"_s)),
        Route::page(u"/backoffice/products"_s, u"backofficeProducts"_s, productsHub,
                    std::move(productChildren)),
        Route::screen(u"/backoffice/customers"_s, u"backofficeCustomers"_s,
                      u"CustomersHubScreen"_s),
        Route::screen(u"/backoffice/inventory"_s, u"backofficeInventory"_s,
                      u"InventoryAdminScreen"_s),
        Route::screen(u"/backoffice/reports"_s, u"backofficeReports"_s, u"ReportsHubScreen"_s),
        Route::screen(u"/backoffice/marketing"_s, u"backofficeMarketing"_s,
                      u"MarketingHubScreen"_s),
        Route::screen(u"/backoffice/channels"_s, u"backofficeChannels"_s, u"ChannelsHubScreen"_s),
        Route::screen(u"/backoffice/notifications"_s, u"backofficeNotifications"_s,
                      u"NotificationsInboxScreen"_s),
        Route::screen(u"/quotations"_s, u"quotations"_s, u"QuotationsScreen"_s),
        Route::screen(u"/quotations/new"_s, u"quotationNew"_s, u"QuotationEditorScreen"_s),
        Route::page(u"/quotations/:id"_s, u"quotationDetails"_s,
                    idScreen(u"QuotationDetailScreen"_s)),
        Route::page(u"/quotations/:id/edit"_s, u"quotationEdit"_s,
                    idScreen(u"QuotationEditorScreen"_s)),
        Route::screen(u"/backoffice/finance"_s, u"backofficeFinance"_s, u"ExpensesHubScreen"_s),
        Route::screen(u"/backoffice/expenses"_s, u"backofficeExpenses"_s, u"ExpensesScreen"_s),
        Route::screen(u"/backoffice/vendors"_s, u"backofficeVendors"_s, u"VendorsScreen"_s),
        Route::screen(u"/backoffice/expense-categories"_s, u"backofficeExpenseCategories"_s,
                      u"ExpenseCategoriesScreen"_s),
        Route::screen(u"/backoffice/recurring-expenses"_s, u"backofficeRecurringExpenses"_s,
                      u"RecurringExpensesScreen"_s),
        Route::screen(u"/expenses/new"_s, u"expenseNew"_s, u"ExpenseEditorScreen"_s),
        Route::page(u"/expenses/:id"_s, u"expenseDetails"_s, idScreen(u"ExpenseDetailScreen"_s)),
        Route::page(u"/expenses/:id/edit"_s, u"expenseEdit"_s, idScreen(u"ExpenseEditorScreen"_s)),
        Route::page(u"/backoffice/settings"_s, u"backofficeSettings"_s, settingsHub,
                    settingsChildren()),
    };
}

} // namespace

std::vector<Route> appRoutes()
{
    std::vector<Route> routes{
        Route::screen(u"/account/sessions"_s, {}, u"AccountSessionsScreen"_s),
        Route::screen(u"/welcome"_s, u"welcome"_s, u"WelcomeScreen"_s),
        Route::screen(u"/register"_s, u"register"_s, u"RegisterScreen"_s),
        Route::screen(u"/verify-email"_s, u"verifyEmail"_s, u"VerifyEmailScreen"_s),
        Route::screen(u"/verify-phone"_s, u"verifyPhone"_s, u"VerifyPhoneScreen"_s),
        Route::screen(u"/create-store"_s, u"createStore"_s, u"CreateStoreScreen"_s),
        Route::screen(u"/store-details"_s, u"storeDetails"_s, u"StoreDetailsScreen"_s),
        Route::screen(u"/setup-complete"_s, u"setupComplete"_s, u"SetupCompleteScreen"_s),
        Route::page(u"/staff-invitation"_s, u"staffInvitation"_s, staffInvitation),
        Route::screen(u"/login"_s, u"login"_s, u"LoginScreen"_s),
        Route::page(u"/forgot-password"_s, u"forgotPassword"_s, forgotPassword),
        Route::page(u"/verify-password-reset-otp"_s, u"verifyPasswordResetOtp"_s,
                    verifyPasswordResetOtp),
        Route::page(u"/reset-password"_s, u"resetPassword"_s, resetPassword),
        Route::screen(u"/store-select"_s, u"storeSelect"_s, u"StoreSelectScreen"_s),
        Route::screen(u"/pin-login"_s, u"pinLogin"_s, u"PinLoginScreen"_s),
        Route::screen(u"/mfa-verify"_s, u"mfaVerify"_s, u"MfaVerifyScreen"_s),
        Route::screen(u"/complete-profile"_s, u"completeProfile"_s, u"CompleteProfileScreen"_s),
        Route::page(u"/verify-email-otp"_s, u"verifyEmailOtp"_s, verifyEmailOtp),
        Route::screen(u"/cart"_s, u"cart"_s, u"MobileCartScreen"_s),
        Route::screen(u"/session/open"_s, u"openSession"_s, u"OpenSessionScreen"_s),
        Route::screen(u"/session/close"_s, u"closeSession"_s, u"CloseSessionScreen"_s),
        Route::screen(u"/sessions"_s, u"posSessions"_s, u"PosSessionsListScreen"_s),
        Route::page(u"/sessions/:id"_s, u"posSessionDetail"_s,
                    idScreen(u"PosSessionDetailScreen"_s)),
        Route::screen(u"/payment"_s, u"payment"_s, u"PaymentScreen"_s),
        Route::screen(u"/reports"_s, u"reports"_s, u"ReportsScreen"_s),
        Route::screen(u"/customers"_s, u"customers"_s, u"CustomersAdminScreen"_s),
        Route::screen(u"/customers/new"_s, u"customerEditorNew"_s, u"CustomerEditorScreen"_s),
        Route::screen(u"/customers/import"_s, u"customerImport"_s, u"CustomerImportScreen"_s),
        Route::page(u"/customers/:id/edit"_s, u"customerEditor"_s,
                    idScreen(u"CustomerEditorScreen"_s)),
        Route::page(u"/customers/:id/credit"_s, u"customerCredit"_s,
                    idScreen(u"CustomerCreditScreen"_s)),
        Route::page(u"/customers/:id"_s, u"customerDetails"_s, idScreen(u"CustomerDetailScreen"_s)),
        Route::screen(u"/orders"_s, u"orders"_s, u"OrdersScreen"_s),
        Route::page(u"/orders/new"_s, u"newOrder"_s, newOrder),
        Route::page(u"/orders/:id/refund"_s, u"refund"_s, idScreen(u"RefundScreen"_s)),
        Route::page(u"/orders/:id/payment-proofs"_s, u"paymentProofs"_s,
                    idScreen(u"PaymentProofsScreen"_s)),
        Route::redirect(u"/orders/:id/payments"_s,
                        [](const RouterState &state) {
                            // Re-encoded: the captured id arrives decoded.
                            const QString id = QString::fromLatin1(
                                QUrl::toPercentEncoding(state.pathParameter(u"id"_s)));
                            return std::optional<QString>(u"/orders/"_s + id);
                        }),
    };
    for (const char *setting : {"printer", "scanner", "customer-display", "scale", "barcode",
                                "receipt", "notifications"}) {
        const QString name = QString::fromLatin1(setting);
        routes.push_back(
            Route::redirect(u"/settings/"_s + name, redirectTo(u"/backoffice/settings/"_s + name)));
    }
    routes.push_back(
        Route::redirect(u"/notifications"_s, redirectTo(u"/backoffice/notifications"_s)));

    routes.push_back(Route::screen(u"/restaurant"_s, u"restaurantPos"_s, u"RestaurantPosScreen"_s));
    // The table, order and order type come in the extra object; the id only labels it.
    routes.push_back(Route::screen(u"/restaurant/order/:tableId"_s, u"restaurantOrderEntry"_s,
                                   u"TableOrderScreen"_s));
    // A finished order of the history, read-only; "number" labels it.
    routes.push_back(Route::screen(u"/restaurant/history/:id"_s, u"restaurantOrderHistoryDetails"_s,
                                   u"OrderHistoryDetailsScreen"_s));
    // Opened over the order screen; its back button returns to the order.
    routes.push_back(Route::page(
        u"/restaurant/customer-display"_s, u"restaurantCustomerDisplaySettings"_s,
        fixedArguments(u"CustomerDisplaySettingsScreen"_s, {{u"openedFromOrder"_s, true}})));
    // The printers page's full pages; their back buttons return to it.
    routes.push_back(Route::page(
        u"/restaurant/printers/receipt-printer"_s, u"restaurantReceiptPrinterSettings"_s,
        fixedArguments(u"PrinterSettingsScreen"_s,
                       {{u"embedded"_s, false}, {u"receiptPrinterMode"_s, true}})));
    routes.push_back(Route::page(
        u"/restaurant/printers/preparation"_s, u"restaurantPreparationPrinterSettings"_s,
        fixedArguments(u"RestaurantPreparationPrinterSettingsScreen"_s, {{u"embedded"_s, false}})));
    routes.push_back(Route::screen(u"/restaurant/kds"_s, u"restaurantKds"_s, u"KdsScreen"_s));
    routes.push_back(Route::screen(u"/restaurant/staff"_s, u"restaurantStaffManagement"_s,
                                   u"StaffManagementScreen"_s));
    routes.push_back(Route::shell(QString(inventoryShellNavigatorKey), u"InventoryShellScreen"_s,
                                  inventoryShellRoutes()));
    routes.push_back(Route::screen(u"/inventory/transfers/new"_s, u"inventoryTransferNew"_s,
                                   u"CreateStockTransferScreen"_s));
    routes.push_back(Route::page(u"/inventory/transfers/:id"_s, u"inventoryTransferDetail"_s,
                                 idScreen(u"StockTransferDetailScreen"_s)));
    // The prefill comes in the extra object, when it is one.
    routes.push_back(Route::screen(u"/inventory/counts/new"_s, u"inventoryCountNew"_s,
                                   u"StockCountSessionScreen"_s));
    routes.push_back(Route::screen(u"/inventory/cost-corrections"_s, u"inventoryCostCorrections"_s,
                                   u"InventoryCostCorrectionsScreen"_s));
    routes.push_back(Route::page(u"/inventory/batches/:id"_s, u"inventoryBatchDetail"_s,
                                 idScreen(u"BatchDetailScreen"_s)));
    routes.push_back(Route::screen(u"/products"_s, u"productsAdmin"_s, u"ProductsAdminScreen"_s));
    routes.push_back(Route::page(u"/products/new"_s, u"productEditorNew"_s, newProduct));
    routes.push_back(Route::page(u"/products/:id/edit"_s, u"productEditor"_s, editProduct));
    routes.push_back(
        Route::screen(u"/products/imports"_s, u"productImports"_s, u"ProductImportsScreen"_s));
    routes.push_back(Route::screen(u"/products/imports/new"_s, u"productImportNew"_s,
                                   u"ProductImportWizardScreen"_s));
    routes.push_back(Route::page(u"/products/imports/:id"_s, u"productImportDetail"_s,
                                 idScreen(u"ProductImportDetailScreen"_s)));
    routes.push_back(Route::shell(QString(backofficeShellNavigatorKey), u"BackofficeShellScreen"_s,
                                  backofficeShellRoutes()));
    return routes;
}

QString initialAppLocation(const QString &platformStartRoute)
{
    if (platformStartRoute.isEmpty() || platformStartRoute == u"/"_s)
        return u"/welcome"_s;
    return platformStartRoute;
}

std::unique_ptr<Router> makeAppRouter(RouteRedirect redirect,
                                      std::shared_ptr<RefreshListenable> refresh,
                                      const QString &initialLocation)
{
    RouterSettings settings;
    settings.routes = appRoutes();
    settings.redirect = std::move(redirect);
    settings.refreshListenable = std::move(refresh);
    settings.initialLocation = initialLocation;
    settings.navigatorKey = QString(rootNavigatorKey);
    settings.errorScreen = QString(routeErrorScreen);
    settings.redirectLimit = appRedirectLimit;
    return std::make_unique<Router>(std::move(settings));
}

} // namespace kelvra
