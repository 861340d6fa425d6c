#include "features/backoffice/ui/backoffice_shell_view.h"

namespace kelvra {

QString staffInitial(const QString &staffName)
{
    return staffName.isEmpty() ? QStringLiteral("S") : staffName.left(1).toUpper();
}

} // namespace kelvra
