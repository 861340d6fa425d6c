#pragma once
// The host of Meta's web sign-in page, a build setting (META_SIGN_IN_HOST, in lower case): the
// sign-in address a connection opens must be on it. An entry, so tests can set another.

#include "foundation/state/provider.h"

#include <QtCore/QString>

namespace kelvra {

extern const Provider<QString> metaSignInHostProvider;

} // namespace kelvra
