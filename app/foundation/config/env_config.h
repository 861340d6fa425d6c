#pragma once
// Deployment settings fixed when the library is built (see cmake/env_config.cmake). Nothing
// here can change while the program runs, and nothing is stored on the device.

#include <QtCore/QString>
#include <QtCore/QUrl>

#include "foundation/errors/exceptions.h"

namespace kelvra {

enum class Environment { production, development, staging };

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
    // Where the release policy's public copy is published (the mirror's origin).
    QString releaseMirrorOrigin;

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
