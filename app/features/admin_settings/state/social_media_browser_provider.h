#pragma once
// How the social media screen opens Meta's sign-in page: a function that takes the address and
// completes true once it was handed to a browser. The default is the system browser (which
// opens web addresses only); tests replace the entry.

#include "foundation/state/provider.h"

#include <QtCore/QUrl>
#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

using SocialMediaBrowser = std::function<QCoro::Task<bool>(QUrl address)>;

extern const Provider<SocialMediaBrowser> socialMediaBrowserProvider;

} // namespace kelvra
