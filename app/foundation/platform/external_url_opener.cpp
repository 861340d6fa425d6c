#include "foundation/platform/external_url_opener.h"

#include <QtGui/QDesktopServices>

namespace kelvra {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

const Provider<ExternalUrlOpener> externalUrlOpenerProvider(
    [](Ref &) -> ExternalUrlOpener {
        return [](const QUrl &url) { return isWebAddress(url) && QDesktopServices::openUrl(url); };
    },
    ProviderOptions{QStringLiteral("externalUrlOpenerProvider")});

} // namespace kelvra
