#include "foundation/router/path_pattern.h"

#include "foundation/constants/invalid_path_argument.h"
#include "foundation/constants/path_segment.h"
#include "foundation/router/location.h"

namespace kelvra {

PathPattern::PathPattern(const QString &pattern)
    : m_text(pattern)
{
    const QStringList parts = pattern.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part.startsWith(u':'))
            m_segments.push_back({part.mid(1), true});
        else
            m_segments.push_back({part, false});
    }
}

std::optional<qsizetype> PathPattern::matchPrefix(const QStringList &segments, qsizetype offset,
                                                  QMap<QString, QString> &parameters) const
{
    const auto count = static_cast<qsizetype>(m_segments.size());
    if (segments.size() - offset < count)
        return std::nullopt;
    QMap<QString, QString> captured;
    for (qsizetype i = 0; i < count; ++i) {
        const Segment &segment = m_segments[static_cast<size_t>(i)];
        const QString &actual = segments.at(offset + i);
        if (segment.parameter) {
            if (actual.isEmpty())
                return std::nullopt;
            captured.insert(segment.text, decodeLocationComponent(actual, false));
        } else if (actual != segment.text) {
            return std::nullopt;
        }
    }
    parameters.insert(captured);
    return count;
}

QString PathPattern::fill(const QMap<QString, QString> &parameters) const
{
    QString result;
    for (const Segment &segment : m_segments) {
        result += u'/';
        if (!segment.parameter) {
            result += segment.text;
            continue;
        }
        const auto found = parameters.constFind(segment.text);
        if (found == parameters.constEnd()) {
            throw InvalidPathArgument(
                QStringLiteral("Cannot build the location: %1 is missing.").arg(segment.text),
                QStringLiteral("invalid_path_argument"));
        }
        result += pathSegment(*found, QLatin1StringView(segment.text.toLatin1()));
    }
    return result.isEmpty() ? QStringLiteral("/") : result;
}

QStringList PathPattern::parameterNames() const
{
    QStringList names;
    for (const Segment &segment : m_segments) {
        if (segment.parameter)
            names.append(segment.text);
    }
    return names;
}

} // namespace kelvra
