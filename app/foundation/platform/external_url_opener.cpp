#include "foundation/platform/external_url_opener.h"

#include <QtGui/QDesktopServices>
#include <QtNetwork/QHostAddress>

namespace kelvra {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool isServerWebAddress(const QUrl &url, Environment environment)
{
    if (!isWebAddress(url))
        return false;
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    if (environment != Environment::development)
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

const Provider<ExternalUrlOpener> externalUrlOpenerProvider(
    [](Ref &) -> ExternalUrlOpener {
        return [](const QUrl &url) { return isWebAddress(url) && QDesktopServices::openUrl(url); };
    },
    ProviderOptions{QStringLiteral("externalUrlOpenerProvider")});

} // namespace kelvra
