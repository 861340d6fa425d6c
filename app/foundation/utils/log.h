#pragma once
// One logging category per diagnostic tag. Lines keep their bracketed tag in the text
// ("[SecureStorage] read failed ..."), the category lets a developer switch a tag on or off
// with QT_LOGGING_RULES="kelvra.SecureStorage.debug=true". Never log keys, values or tokens.

#include <QtCore/QLoggingCategory>

namespace kelvra {
Q_DECLARE_LOGGING_CATEGORY(lcApp)             // untagged start-up and background lines
Q_DECLARE_LOGGING_CATEGORY(lcSecureStorage)   // [SecureStorage]
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)        // [Database]
Q_DECLARE_LOGGING_CATEGORY(lcTheme)           // [Theme]
Q_DECLARE_LOGGING_CATEGORY(lcHttp)            // [HTTP] request log
Q_DECLARE_LOGGING_CATEGORY(lcState)           // [State] provider container
Q_DECLARE_LOGGING_CATEGORY(lcKelvraAuth)      // authentication service client
Q_DECLARE_LOGGING_CATEGORY(lcAppConfig)       // [AppConfig] remote app configuration
Q_DECLARE_LOGGING_CATEGORY(lcRelease)         // [Release] release policy
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)         // [Updater] in-app updater
Q_DECLARE_LOGGING_CATEGORY(lcAuthRepository)  // [AuthRepository] retail sign-in session
Q_DECLARE_LOGGING_CATEGORY(lcConnectivity)    // [Connectivity]
Q_DECLARE_LOGGING_CATEGORY(lcLocation)        // [LocationProvider], [LocationRepository]
Q_DECLARE_LOGGING_CATEGORY(lcNotifications)   // [Notifications] feed poller and push stub
Q_DECLARE_LOGGING_CATEGORY(lcAuth)            // [Auth] session holder
Q_DECLARE_LOGGING_CATEGORY(lcClearCaches)     // [ClearCaches] the clear-all
Q_DECLARE_LOGGING_CATEGORY(lcSessionGuard)    // [SessionGuard] account session validation
Q_DECLARE_LOGGING_CATEGORY(lcCustomerDisplay) // [CustomerDisplay] display window, both sides
} // namespace kelvra
