#include "foundation/utils/log.h"

namespace kelvra {
Q_LOGGING_CATEGORY(lcApp, "kelvra.App")
Q_LOGGING_CATEGORY(lcSecureStorage, "kelvra.SecureStorage")
Q_LOGGING_CATEGORY(lcDatabase, "kelvra.Database")
Q_LOGGING_CATEGORY(lcTheme, "kelvra.Theme")
Q_LOGGING_CATEGORY(lcHttp, "kelvra.HTTP")
Q_LOGGING_CATEGORY(lcState, "kelvra.State")
Q_LOGGING_CATEGORY(lcKelvraAuth, "kelvra.KelvraAuth")
Q_LOGGING_CATEGORY(lcAppConfig, "kelvra.AppConfig")
Q_LOGGING_CATEGORY(lcRelease, "kelvra.Release")
Q_LOGGING_CATEGORY(lcUpdater, "kelvra.Updater")
Q_LOGGING_CATEGORY(lcAuthRepository, "kelvra.AuthRepository")
Q_LOGGING_CATEGORY(lcConnectivity, "kelvra.Connectivity")
Q_LOGGING_CATEGORY(lcLocation, "kelvra.Location")
Q_LOGGING_CATEGORY(lcNotifications, "kelvra.Notifications")
Q_LOGGING_CATEGORY(lcAuth, "kelvra.Auth")
Q_LOGGING_CATEGORY(lcClearCaches, "kelvra.ClearCaches")
Q_LOGGING_CATEGORY(lcSessionGuard, "kelvra.SessionGuard")
Q_LOGGING_CATEGORY(lcCustomerDisplay, "kelvra.CustomerDisplay")
} // namespace kelvra
