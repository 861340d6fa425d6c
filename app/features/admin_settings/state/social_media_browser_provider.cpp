#include "features/admin_settings/state/social_media_browser_provider.h"

#include "foundation/platform/external_url_opener.h"
#include "foundation/state/ref.h"

namespace kelvra {

namespace {

QCoro::Task<bool> openSocialMediaAddress(ExternalUrlOpener open, QUrl address)
{
    co_return open &&open(address);
}

} // namespace

const Provider<SocialMediaBrowser> socialMediaBrowserProvider(
    [](Ref &ref) -> SocialMediaBrowser {
        ExternalUrlOpener open = ref.read(externalUrlOpenerProvider);
        return [open](QUrl address) { return openSocialMediaAddress(open, std::move(address)); };
    },
    ProviderOptions{QStringLiteral("socialMediaBrowserProvider")});

} // namespace kelvra
