#pragma once
// The installed program's own version, as the platform's application information gives it.

#include <QtCore/QString>

namespace kelvra {

struct PackageInfo {
    QString version;     // "2.1.2"
    QString buildNumber; // "15"; empty when the build carries none

    // From the application's version text ("2.1.2" or "2.1.2+15"). Throws AppException when
    // the program has no version at all.
    static PackageInfo current();
    static PackageInfo fromVersionText(const QString &text);

    // "2.1.2+15", or the bare version when there is no build number.
    QString versionWithBuild() const;
};

} // namespace kelvra
