#pragma once
// The web addresses the account menu opens. Both come from the server (the store's slug and
// storefront address), so only a plain web address with the expected host is ever produced.

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace kelvra {

// An absolute http or https address with a host; nullopt for anything else (no scheme,
// another scheme such as file: or javascript:, no host, unparsable).
std::optional<QUrl> storefrontAddress(const QString &text);

// "https://<slug>.<storefrontDomain>/store". nullopt unless the slug is one host label
// (letters, digits and inner hyphens, at most 63) and the parsed host is exactly the one meant,
// so a slug cannot move the address to another host or path.
std::optional<QUrl> adminPanelAddress(const QString &slug, const QString &storefrontDomain);

} // namespace kelvra
