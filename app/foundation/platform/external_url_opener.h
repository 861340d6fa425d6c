#pragma once
// Opening an address from a server in the system's browser. Only web addresses (http and
// https with a host) are ever opened; anything else is refused, since a server-supplied
// file:, custom-scheme or script address could start a program or read local files.

#include "foundation/config/env_config.h"
#include "foundation/state/provider.h"

#include <QtCore/QUrl>

#include <functional>

namespace kelvra {

bool isWebAddress(const QUrl &url);

// An address a server hands over to be opened (a storefront, its preview, an editor): https
// with a host; plain http only to this machine (loopback) in a development build, where the
// fake backend serves it.
bool isServerWebAddress(const QUrl &url, Environment environment);

// Opens `url` when it is a web address; false when it was refused or could not be opened.
using ExternalUrlOpener = std::function<bool(const QUrl &url)>;

// The system browser; tests replace it.
extern const Provider<ExternalUrlOpener> externalUrlOpenerProvider;

} // namespace kelvra
