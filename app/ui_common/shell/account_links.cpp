#include "ui_common/shell/account_links.h"

#include "foundation/platform/external_url_opener.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool isHostLabel(const QString &text)
{
    static const QRegularExpression label(u"^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"_s);
    return label.match(text).hasMatch();
}

} // namespace

std::optional<QUrl> storefrontAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !isWebAddress(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> adminPanelAddress(const QString &slug, const QString &storefrontDomain)
{
    if (!isHostLabel(slug))
        return std::nullopt;
    const QString host = slug + u'.' + storefrontDomain;
    const QUrl url(u"https://"_s + host + u"/store"_s, QUrl::StrictMode);
    if (!url.isValid() || url.host() != host.toLower() || url.path() != u"/store"_s ||
        !url.userInfo().isEmpty() || url.port() != -1)
        return std::nullopt;
    return url;
}

} // namespace kelvra
