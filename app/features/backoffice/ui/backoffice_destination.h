#pragma once
// The back-office shell's destinations and the two questions asked of them on every build:
// which ones the session may see, and which one the current location belongs to.

#include "ui_common/line_icon.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

class AuthState;

struct BackofficeDestination {
    QString label;
    LineIcon icon;
    QString path;
    QStringList furtherPaths;                  // also belong to this destination
    std::optional<QString> requiredPermission; // none: no rule of its own
    QStringList alternativePermissions;        // any one of them admits

    bool operator==(const BackofficeDestination &) const = default;
};

// All twelve, in the shell's order.
const QList<BackofficeDestination> &backofficeDestinations();

// Those the session may see, in the same order. Only "Reports" has a permission rule.
QList<BackofficeDestination> visibleBackofficeDestinations(const AuthState &session);

// The index in `visible` of the destination whose path (or further path) is the longest match
// of `location` (equal, or a prefix followed by "/", except for "/"); the earlier one on a tie;
// the register's when nothing matches; -1 when nothing matches and the register is not in
// `visible`.
int currentBackofficeDestination(const QList<BackofficeDestination> &visible,
                                 const QString &location);

} // namespace kelvra
