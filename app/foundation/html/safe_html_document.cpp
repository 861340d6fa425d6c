#include "foundation/html/safe_html_document.h"

#include <QtGui/QImage>

namespace kelvra {

SafeHtmlDocument::SafeHtmlDocument(QObject *parent)
    : QTextDocument(parent)
{}

QImage SafeHtmlDocument::dataImage(const QUrl &address)
{
    if (address.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
        return {};
    // "image/png;base64,<payload>": the path keeps the text after "data:" as written.
    const QString rest = address.path(QUrl::FullyEncoded);
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const QString header = rest.left(comma).toLower();
    if (!header.startsWith(QLatin1String("image/")) || !header.endsWith(QLatin1String(";base64")))
        return {};
    const QByteArray payload =
        QByteArray::fromPercentEncoding(rest.mid(comma + 1).toLatin1()).trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(payload);
    if (!decoded)
        return {};
    return QImage::fromData(*decoded);
}

QVariant SafeHtmlDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QImage image = dataImage(name);
    if (image.isNull())
        return {};
    return image;
}

} // namespace kelvra

#include "moc_safe_html_document.cpp"
