#pragma once
// The live preview's rules, free of any web engine so they are tested alone: which signed
// link the editor accepts, which navigations the embedded view may follow, the width of each
// device and the script that keeps the page read only.

#include "foundation/config/env_config.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <optional>

namespace kelvra {

inline constexpr int kThemePreviewPhoneWidth = 390;
inline constexpr int kThemePreviewTabletWidth = 768;
// The margin on each side of the preview's box.
inline constexpr int kThemePreviewMargin = 12;

// "desktop", "tablet" and "mobile", in the order of the device buttons.
const QStringList &themePreviewDevices();
// The device of a button position; "desktop" for any other.
QString themePreviewDeviceAt(int index);
// "mobile" 390, "tablet" 768, anything else the pane less both margins (never below 0).
int themePreviewWidth(const QString &device, int paneWidth);

// The sentence of a refused link.
QString themePreviewInvalidLinkSentence();

// Where a preview may come from: the storefront's own host, a host under the configured
// storefront domain, or the retail backend's host.
struct ThemePreviewOrigins {
    std::optional<QString> storefrontUrl;
    QString storefrontDomain;
    QString apiBaseUrl;
    Environment environment = Environment::production;

    static ThemePreviewOrigins of(const EnvConfig &config, std::optional<QString> storefrontUrl);
};

// A link the view may load: https with a host (plain http only on loopback in a development
// build), a query holding "signature", and one of the preview's hosts.
bool isAcceptedThemePreviewLink(const QUrl &link, const ThemePreviewOrigins &origins);
// The "url" of the answer's "data"; throws a state failure ("Bad state: ...") when that is
// not an accepted link.
QUrl themePreviewLinkOf(const Json &answer, const ThemePreviewOrigins &origins);

// The address the preview starts from: the storefront address (an absent one reads as empty)
// with the path "/theme-preview" and the query "theme" and "page"; none when it does not parse.
std::optional<QUrl> themePreviewStartAddress(const std::optional<QString> &storefrontUrl,
                                             const QString &themeId, const QString &page);

// A navigation (a redirect included) the view follows: a web address allowed for this build
// with the scheme, host and port of the page on show.
bool allowsThemePreviewNavigation(const QUrl &request, const QUrl &previewAddress,
                                  Environment environment);

// The elements a click inside the preview may act on.
QString themePreviewInteractiveSelector();
// The storefront's mega-menu containers, whose toggles still open.
QString themePreviewMegaMenuSelector();

// One element on a click's path, as the script sees it.
struct ThemePreviewClickedElement {
    QString tag;                         // lower case: "a", "button", "div", ...
    std::optional<QString> xData;        // the x-data attribute
    std::optional<QString> ariaControls; // the aria-controls attribute
    std::optional<QString> href;         // the href attribute
};

// Whether a click proceeds, given the clicked element first and its ancestors after it: the
// decision the script makes, for the machines where the view cannot start.
bool themePreviewClickProceeds(const QList<ThemePreviewClickedElement> &path);

// The click-blocking script, run in every document of the preview before the page's own.
QString themePreviewClickGuardScript();

} // namespace kelvra
