#include "ui_common/shell/update_links.h"

#include <QtCore/QRegularExpression>

namespace kelvra {

bool isExternalStoreUrl(const QString &url)
{
    if (url.isEmpty())
        return false;
    const QString lower = url.toLower();
    for (const char *scheme : {"macappstore://", "itms-apps://", "market://"}) {
        if (lower.startsWith(QLatin1String(scheme)))
            return true;
    }
    for (const char *host : {"apps.apple.com", "itunes.apple.com", "play.google.com"}) {
        if (lower.contains(QLatin1String(host)))
            return true;
    }
    return false;
}

bool useInAppDownloader(const std::optional<QString> &downloadUrl)
{
    return downloadUrl && !downloadUrl->isEmpty() && !isExternalStoreUrl(*downloadUrl);
}

std::optional<QString> releaseNotesText(const std::optional<QString> &notes)
{
    if (!notes || notes->isEmpty() || notes->contains(QLatin1String("<p></p>")))
        return std::nullopt;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(*notes).remove(tag).trimmed();
}

} // namespace kelvra
