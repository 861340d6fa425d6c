#include "support/route_pattern.h"

#include <QtCore/QUrl>

namespace kelvra::test {

RoutePattern::RoutePattern(QString pattern)
    : m_text(std::move(pattern))
{
    m_segments = m_text.split(QLatin1Char('/'));
    if (!m_segments.isEmpty() && m_segments.constLast() == QLatin1String("*")) {
        m_segments.removeLast();
        m_hasTail = true;
    }
}

std::optional<RouteParams> RoutePattern::match(const QByteArray &rawPath) const
{
    const QList<QByteArray> parts = rawPath.split('/');
    if (m_hasTail ? parts.size() < m_segments.size() : parts.size() != m_segments.size())
        return std::nullopt;

    RouteParams params;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QString &want = m_segments.at(i);
        const QString got = QUrl::fromPercentEncoding(parts.at(i));
        if (want.startsWith(QLatin1Char(':')) && want.size() > 1) {
            // An empty id must not reach a handler: the client should have refused it.
            if (got.isEmpty())
                return std::nullopt;
            params.insert(want.mid(1), got);
        } else if (want != got) {
            return std::nullopt;
        }
    }
    if (m_hasTail) {
        const QList<QByteArray> rest = parts.mid(m_segments.size());
        params.insert(QStringLiteral("*"), QUrl::fromPercentEncoding(rest.join('/')));
    }
    return params;
}

bool methodMatches(const QByteArray &pattern, const QByteArray &method)
{
    return pattern == "*" || pattern.toUpper() == method;
}

} // namespace kelvra::test
