#include "features/storefront/state/theme_preview_rules.h"

#include "foundation/platform/external_url_opener.h"

#include <QtCore/QUrlQuery>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QStringList &themePreviewInteractiveTags()
{
    static const QStringList tags{u"a"_s,      u"button"_s,   u"input"_s,
                                  u"select"_s, u"textarea"_s, u"form"_s};
    return tags;
}

const QStringList &themePreviewMegaMenuData()
{
    static const QStringList data{u"megaMenu()"_s, u"mobileMegaMenu()"_s};
    return data;
}

QString themePreviewHostOf(const QString &address)
{
    return QUrl(address, QUrl::StrictMode).host().toLower();
}

bool themePreviewIsMenuToggle(const ThemePreviewClickedElement &element)
{
    if (!element.ariaControls)
        return false;
    if (element.tag == u"button"_s)
        return true;
    if (element.tag != u"a"_s)
        return false;
    return !element.href || element.href->isEmpty() || *element.href == u"#"_s;
}

} // namespace

const QStringList &themePreviewDevices()
{
    static const QStringList devices{u"desktop"_s, u"tablet"_s, u"mobile"_s};
    return devices;
}

QString themePreviewDeviceAt(int index)
{
    const QStringList &devices = themePreviewDevices();
    return index >= 0 && index < devices.size() ? devices.at(index) : devices.first();
}

int themePreviewWidth(const QString &device, int paneWidth)
{
    if (device == u"mobile"_s)
        return kThemePreviewPhoneWidth;
    if (device == u"tablet"_s)
        return kThemePreviewTabletWidth;
    return std::max(0, paneWidth - 2 * kThemePreviewMargin);
}

QString themePreviewInvalidLinkSentence()
{
    return u"The server did not return a valid theme preview link."_s;
}

ThemePreviewOrigins ThemePreviewOrigins::of(const EnvConfig &config,
                                            std::optional<QString> storefrontUrl)
{
    ThemePreviewOrigins origins;
    origins.storefrontUrl = std::move(storefrontUrl);
    origins.storefrontDomain = config.storefrontDomain;
    origins.apiBaseUrl = config.apiBaseUrl;
    origins.environment = config.environment;
    return origins;
}

bool isAcceptedThemePreviewLink(const QUrl &link, const ThemePreviewOrigins &origins)
{
    if (!isServerWebAddress(link, origins.environment))
        return false;
    if (!QUrlQuery(link).hasQueryItem(u"signature"_s))
        return false;
    const QString host = link.host().toLower();
    if (origins.storefrontUrl && host == themePreviewHostOf(*origins.storefrontUrl))
        return true;
    const QString domain = origins.storefrontDomain.toLower();
    if (!domain.isEmpty() && (host == domain || host.endsWith(u'.' + domain)))
        return true;
    const QString backend = themePreviewHostOf(origins.apiBaseUrl);
    return !backend.isEmpty() && host == backend;
}

QUrl themePreviewLinkOf(const Json &answer, const ThemePreviewOrigins &origins)
{
    const Json &url = json::member(json::member(answer, "data"), "url");
    const QUrl link(url.is_string() ? json::textOf(url) : QString(), QUrl::StrictMode);
    if (!isAcceptedThemePreviewLink(link, origins))
        throw std::logic_error(
            (u"Bad state: "_s + themePreviewInvalidLinkSentence()).toStdString());
    return link;
}

std::optional<QUrl> themePreviewStartAddress(const std::optional<QString> &storefrontUrl,
                                             const QString &themeId, const QString &page)
{
    // An absent address reads as the empty text, which parses (to an address without a host,
    // so no navigation matches it until a signed link replaces it).
    const QString text = storefrontUrl.value_or(QString());
    QUrl address(text, QUrl::StrictMode);
    if (!text.isEmpty() && !address.isValid())
        return std::nullopt;
    address.setPath(u"/theme-preview"_s);
    address.setQuery(u"theme="_s + QString::fromUtf8(QUrl::toPercentEncoding(themeId)) +
                     u"&page="_s + QString::fromUtf8(QUrl::toPercentEncoding(page)));
    return address;
}

bool allowsThemePreviewNavigation(const QUrl &request, const QUrl &previewAddress,
                                  Environment environment)
{
    if (!isServerWebAddress(request, environment) || previewAddress.host().isEmpty())
        return false;
    const QString scheme = request.scheme().toLower();
    const int defaultPort = scheme == u"https"_s ? 443 : 80;
    return scheme == previewAddress.scheme().toLower() &&
           request.host().toLower() == previewAddress.host().toLower() &&
           request.port(defaultPort) == previewAddress.port(defaultPort);
}

QString themePreviewInteractiveSelector()
{
    return themePreviewInteractiveTags().join(u',');
}

QString themePreviewMegaMenuSelector()
{
    QStringList selectors;
    for (const QString &data : themePreviewMegaMenuData())
        selectors << u"[x-data=\""_s + data + u"\"]"_s;
    return selectors.join(u',');
}

bool themePreviewClickProceeds(const QList<ThemePreviewClickedElement> &path)
{
    const auto nearest = std::find_if(path.begin(), path.end(), [](const auto &element) {
        return themePreviewInteractiveTags().contains(element.tag);
    });
    if (nearest == path.end())
        return true;
    const bool inMegaMenu = std::any_of(nearest, path.end(), [](const auto &element) {
        return element.xData && themePreviewMegaMenuData().contains(*element.xData);
    });
    return inMegaMenu && themePreviewIsMenuToggle(*nearest);
}

QString themePreviewClickGuardScript()
{
    // Listening on the document in the capture phase, before any handler of the page. A form
    // sent with the Enter key is no click, so a submit is stopped as well: the page stays
    // read only either way.
    static const QString script = uR"js((function () {
  'use strict';
  var interactive = '%1';
  var megaMenus = '%2';
  function isMenuToggle(element) {
    if (element.matches('button[aria-controls]')) return true;
    if (!element.matches('a[aria-controls]')) return false;
    var href = element.getAttribute('href');
    return href === null || href === '' || href === '#';
  }
  document.addEventListener('click', function (event) {
    var target = event.target;
    if (target && !(target instanceof Element)) target = target.parentElement;
    var element = target ? target.closest(interactive) : null;
    if (!element) return;
    if (element.closest(megaMenus) && isMenuToggle(element)) return;
    event.preventDefault();
    event.stopPropagation();
  }, true);
  document.addEventListener('submit', function (event) {
    event.preventDefault();
    event.stopPropagation();
  }, true);
})();
)js"_s.arg(themePreviewInteractiveSelector(), themePreviewMegaMenuSelector());
    return script;
}

} // namespace kelvra
