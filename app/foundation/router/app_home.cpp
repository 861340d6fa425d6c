#include "foundation/router/app_home.h"

namespace kelvra {

bool isAppHomeLocation(const QString &path)
{
    return path == QStringLiteral("/") || path == QStringLiteral("/restaurant") ||
           path == QStringLiteral("/backoffice/dashboard");
}

} // namespace kelvra
