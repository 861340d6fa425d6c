#include "foundation/router/router_state.h"

namespace kelvra {

QString RouterState::pathParameter(const QString &parameterName) const
{
    return pathParameters.value(parameterName);
}

std::optional<QString> RouterState::queryParameter(const QString &parameterName) const
{
    const auto found = queryParameters.constFind(parameterName);
    if (found == queryParameters.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace kelvra
