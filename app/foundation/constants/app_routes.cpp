#include "foundation/constants/app_routes.h"

namespace kelvra {

const QList<const PathTemplate *> &AppRoutes::all()
{
#define KELVRA_APP_ROUTE_ENTRY(name, pattern) &AppRoutes::name,
    static const QList<const PathTemplate *> builders{
        KELVRA_APP_ROUTE_PATHS(KELVRA_APP_ROUTE_ENTRY)};
#undef KELVRA_APP_ROUTE_ENTRY
    return builders;
}

} // namespace kelvra
