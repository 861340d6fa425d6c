#include "foundation/constants/path_builder.h"

#include "foundation/constants/path_segment.h"

#include <cstring>

namespace kelvra {

QString PathTemplate::build(std::initializer_list<QString> identifiers) const
{
    Q_ASSERT(int(identifiers.size()) == m_arity);
    QString path;
    const QString *identifier = identifiers.begin();
    const char *at = m_pattern;
    while (*at) {
        const char *open = std::strchr(at, '{');
        if (!open) {
            path += QLatin1StringView(at);
            break;
        }
        path += QLatin1StringView(at, open - at);
        const char *close = std::strchr(open, '}');
        Q_ASSERT(close);
        path += pathSegment(*identifier++, QLatin1StringView(open + 1, close - open - 1));
        at = close + 1;
    }
    return path;
}

} // namespace kelvra
