#include "foundation/constants/api_constants.h"

namespace kelvra {

const QList<const PathTemplate *> &ApiConstants::all()
{
#define KELVRA_API_PATH_ENTRY(name, pattern) &ApiConstants::name,
    static const QList<const PathTemplate *> builders{KELVRA_API_PATHS(KELVRA_API_PATH_ENTRY)};
#undef KELVRA_API_PATH_ENTRY
    return builders;
}

} // namespace kelvra
