#include "foundation/router/location.h"

#include <QtCore/QUrl>

namespace kelvra {

Location parseLocation(const QString &location)
{
    Location parsed;
    QString rest = location;
    const qsizetype hash = rest.indexOf(u'#');
    if (hash >= 0)
        rest.truncate(hash);
    QString query;
    const qsizetype question = rest.indexOf(u'?');
    if (question >= 0) {
        query = rest.mid(question + 1);
        rest.truncate(question);
    }
    parsed.path = rest.isEmpty() ? QStringLiteral("/") : rest;
    parsed.absolute = parsed.path.startsWith(u'/');
    if (parsed.absolute && parsed.path.size() > 1)
        parsed.segments = parsed.path.mid(1).split(u'/');

    const QStringList pairs = query.split(u'&', Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(u'=');
        const QString name =
            decodeLocationComponent(pair.left(equals < 0 ? pair.size() : equals), true);
        const QString value =
            equals < 0 ? QString() : decodeLocationComponent(pair.mid(equals + 1), true);
        if (!parsed.queryParameters.contains(name))
            parsed.queryParameters.insert(name, value);
    }
    return parsed;
}

QString decodeLocationComponent(const QString &raw, bool plusIsSpace)
{
    QByteArray bytes = raw.toUtf8();
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}

QString locationWithQuery(const QString &path,
                          const QList<std::pair<QString, QString>> &queryParameters)
{
    QString result = path;
    QChar separator = u'?';
    for (const auto &[name, value] : queryParameters) {
        result += separator;
        result += QString::fromLatin1(QUrl::toPercentEncoding(name));
        result += u'=';
        result += QString::fromLatin1(QUrl::toPercentEncoding(value));
        separator = u'&';
    }
    return result;
}

} // namespace kelvra
