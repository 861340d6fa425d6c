#pragma once
// Deployment settings fixed when the library is built (see cmake/env_config.cmake). Nothing
// here can change while the program runs, and nothing is stored on the device.

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <stdexcept>

namespace kelvra {

enum class Environment { production, development, staging };

// Thrown by normalizeReverbScheme for a scheme that is not ws, wss, http or https.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

class EnvConfig {
public:
    static const EnvConfig &current();

    Environment environment = Environment::production;
    QString apiBaseUrl;
    QString restaurantApiBaseUrl;
    QString authBaseUrl;
    QString storefrontDomain;
    bool restaurantOnboardingEnabled = true;
    QString reverbAppKey;
    QString reverbHost;
    int reverbPort = 443;
    QString reverbScheme;
    QString supportWhatsAppNumber;

    // "production"
    QString name() const;
    // "Environment.production"
    QString environmentDebugText() const;

    bool isReverbConfigured() const;
    QString normalizeReverbScheme() const;
    QUrl supportWhatsAppUri() const;

    static QString environmentName(Environment e);
    // Reads a build definition's text; unknown names are production.
    static Environment environmentFromName(const QString &name);
};

} // namespace kelvra
