#pragma once

#include "foundation/state/future_provider.h"

#include <QtCore/QString>

namespace kelvra {

// The installed version without build number, "2.1.2".
extern const FutureProvider<QString> currentVersionProvider;

} // namespace kelvra
