#include "host/host_paths.h"

namespace kelvra::test {

QString posBinaryPath()
{
    return QStringLiteral(KELVRA_POS_BINARY);
}

QString demoHomeScriptPath()
{
    return QStringLiteral(KELVRA_DEMO_HOME_SCRIPT);
}

} // namespace kelvra::test
