#include "foundation/config/env_config.h"

#include "foundation/config/meta_sign_in_host_provider.h"

#include <QtCore/QRegularExpression>

#ifndef KELVRA_ENVIRONMENT
#define KELVRA_ENVIRONMENT "production"
#define KELVRA_API_BASE_URL ""
#define KELVRA_RESTAURANT_API_BASE_URL ""
#define KELVRA_AUTH_BASE_URL ""
#define KELVRA_STOREFRONT_DOMAIN ""
#define KELVRA_META_SIGN_IN_HOST ""
#define KELVRA_RESTAURANT_ONBOARDING_ENABLED "true"
#define KELVRA_REVERB_APP_KEY ""
#define KELVRA_REVERB_HOST ""
#define KELVRA_REVERB_PORT "443"
#define KELVRA_REVERB_SCHEME "wss"
#define KELVRA_SUPPORT_WHATSAPP_NUMBER ""
#define KELVRA_RELEASE_MIRROR_ORIGIN ""
#endif

namespace kelvra {
namespace {

bool flagFromText(const QString &text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("on"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("off"))
        return false;
    return fallback;
}

QString originWithoutTrailingSlash(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

EnvConfig fromBuildDefinitions()
{
    EnvConfig c;
    c.environment = EnvConfig::environmentFromName(QStringLiteral(KELVRA_ENVIRONMENT));
    c.apiBaseUrl = originWithoutTrailingSlash(QStringLiteral(KELVRA_API_BASE_URL));
    c.restaurantApiBaseUrl =
        originWithoutTrailingSlash(QStringLiteral(KELVRA_RESTAURANT_API_BASE_URL));
    c.authBaseUrl = originWithoutTrailingSlash(QStringLiteral(KELVRA_AUTH_BASE_URL));
    c.storefrontDomain = QStringLiteral(KELVRA_STOREFRONT_DOMAIN);
    c.restaurantOnboardingEnabled =
        flagFromText(QStringLiteral(KELVRA_RESTAURANT_ONBOARDING_ENABLED), true);
    c.reverbAppKey = QStringLiteral(KELVRA_REVERB_APP_KEY);
    c.reverbHost = QStringLiteral(KELVRA_REVERB_HOST);
    bool ok = false;
    const int port = QStringLiteral(KELVRA_REVERB_PORT).trimmed().toInt(&ok);
    c.reverbPort = ok && port > 0 && port < 65536 ? port : 443;
    c.reverbScheme = QStringLiteral(KELVRA_REVERB_SCHEME);
    c.supportWhatsAppNumber = QStringLiteral(KELVRA_SUPPORT_WHATSAPP_NUMBER);
    c.releaseMirrorOrigin =
        originWithoutTrailingSlash(QStringLiteral(KELVRA_RELEASE_MIRROR_ORIGIN));
    return c;
}

} // namespace

const EnvConfig &EnvConfig::current()
{
    static const EnvConfig config = fromBuildDefinitions();
    return config;
}

QString EnvConfig::environmentName(Environment e)
{
    switch (e) {
    case Environment::development:
        return QStringLiteral("development");
    case Environment::staging:
        return QStringLiteral("staging");
    case Environment::production:
        break;
    }
    return QStringLiteral("production");
}

Environment EnvConfig::environmentFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("development"))
        return Environment::development;
    if (n == QLatin1String("staging"))
        return Environment::staging;
    return Environment::production;
}

QString EnvConfig::name() const
{
    return environmentName(environment);
}

QString EnvConfig::environmentDebugText() const
{
    return QStringLiteral("Environment.") + name();
}

bool EnvConfig::isReverbConfigured() const
{
    return !reverbAppKey.trimmed().isEmpty() && !reverbHost.trimmed().isEmpty();
}

QString EnvConfig::normalizeReverbScheme() const
{
    QString scheme = reverbScheme.trimmed().toLower();
    // "https://" reduces to "https".
    static const QRegularExpression trailing(QStringLiteral(":/*$"));
    scheme.remove(trailing);
    if (scheme == QLatin1String("http"))
        return QStringLiteral("ws");
    if (scheme == QLatin1String("https"))
        return QStringLiteral("wss");
    if (scheme == QLatin1String("ws") || scheme == QLatin1String("wss"))
        return scheme;
    throw FormatException(QStringLiteral("Invalid REVERB_SCHEME \"") + reverbScheme +
                          QStringLiteral("\". Use ws, wss, http, or https."));
}

QUrl EnvConfig::supportWhatsAppUri() const
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("wa.me"));
    url.setPath(QLatin1Char('/') + supportWhatsAppNumber);
    return url;
}

// Here, as the only file the build settings reach.
const Provider<QString> metaSignInHostProvider(
    [](Ref &) { return QStringLiteral(KELVRA_META_SIGN_IN_HOST).trimmed().toLower(); },
    ProviderOptions{QStringLiteral("metaSignInHostProvider")});

} // namespace kelvra
