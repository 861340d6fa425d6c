#pragma once
// The social media accounts over the demo backend (Kelvra Demo Mart) on the fixture's fake
// clock: a development build whose Meta sign-in host is www.facebook.com, so the demo's loopback
// sign-in page may open; a browser that records what it is given and answers `browserOpens`;
// and the manager (PIN 1111), who holds no "settings:write" in the demo.

#include "features/admin_settings/state/social_media_browser_provider.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/config/meta_sign_in_host_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <QtCore/QList>
#include <QtCore/QUrl>

#include <memory>

namespace kelvra::test {

class SocialMediaFixture : public SessionRestoreFixture {
protected:
    SocialMediaFixture()
    {
        registerDemoRetailRoutes(retail);
        container.overrideProvider(envConfigProvider, [this](Ref &) {
            EnvConfig config;
            config.environment = Environment::development;
            config.apiBaseUrl = retail.baseUrl().toString();
            config.restaurantApiBaseUrl = restaurant.baseUrl().toString();
            config.authBaseUrl = auth.baseUrl().toString();
            return config;
        });
        container.overrideProvider(metaSignInHostProvider,
                                   [](Ref &) { return QStringLiteral("www.facebook.com"); });
        container.overrideProvider(socialMediaBrowserProvider, [this](Ref &) -> SocialMediaBrowser {
            return [this](QUrl address) -> QCoro::Task<bool> {
                opened << address;
                co_return browserOpens;
            };
        });
        store->set(StorageKeys::authTokenRetail, QStringLiteral("demo-retail.1001.11.501"));
        store->set(QString(StorageKeys::storeId), QStringLiteral("11"));
        session =
            overrideAuth(container, staffSession(QStringLiteral("11"), QStringLiteral("501"), {}));
    }

    // Another store selected, as a store switch leaves the session and the store header.
    void selectStore(const QString &storeId, QStringList permissions = {})
    {
        store->set(QString(StorageKeys::storeId), storeId);
        session->set(staffSession(storeId, QStringLiteral("501"), std::move(permissions)));
    }

    std::shared_ptr<TestAuthNotifier> session;
    QList<QUrl> opened;
    bool browserOpens = true;
};

} // namespace kelvra::test
