#pragma once
// The application's route table and the router made from it. Each route names the screen
// it builds by its class name ("OrdersScreen"); the widget side maps names to screens.
//
// Arguments handed to screens (absent when the table gives none):
//   "token" (text)            StaffInvitationScreen, ResetPasswordScreen
//   "identifier" (text)       ForgotPasswordScreen, VerifyPasswordResetOtpScreen,
//                             ResetPasswordScreen
//   "email" (text)            VerifyEmailOtpScreen
//   "id" (text)               screens opened with one identifier
//   "productId", "variantId"  NewOrderScreen (from a QVariantMap extra)
//   "productId", "suppressOpeningStock" (bool), "duplicateFromId"  ProductEditorScreen
//   "initialTab" (int), "from", "to" (QDateTime)  ProductsHubScreen
//   "tab" (text)              SettingsHubScreen
//   "embedded", "receiptPrinterMode", "openedFromOrder" (bool)  settings screens
// TableOrderScreen and StockCountSessionScreen read the state's extra object themselves.

#include "foundation/router/app_home.h"
#include "foundation/router/refresh_listenable.h"
#include "foundation/router/route.h"
#include "foundation/router/router.h"

#include <QtCore/QLatin1StringView>
#include <QtCore/QString>

#include <memory>
#include <vector>

namespace kelvra {

inline constexpr QLatin1StringView rootNavigatorKey{"root"};
inline constexpr QLatin1StringView backofficeShellNavigatorKey{"backofficeShell"};
inline constexpr QLatin1StringView inventoryShellNavigatorKey{"inventoryShell"};
inline constexpr QLatin1StringView routeErrorScreen{"RouteErrorScreen"};
inline constexpr int appRedirectLimit = 5;

std::vector<Route> appRoutes();

// "/welcome", unless the platform reports a start route other than "/".
QString initialAppLocation(const QString &platformStartRoute = {});

// `redirect` is the global one (the sign-in redirect); `refresh` re-runs it on each notice.
std::unique_ptr<Router> makeAppRouter(RouteRedirect redirect = {},
                                      std::shared_ptr<RefreshListenable> refresh = {},
                                      const QString &initialLocation = initialAppLocation());

} // namespace kelvra
