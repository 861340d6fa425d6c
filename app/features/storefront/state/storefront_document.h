#pragma once
// Storefront documents are loose JSON read leniently: a list keeps only its maps, in order (a
// member's text is json::toQString of json::member).

#include "foundation/utils/json.h"

#include <QtCore/QList>

namespace kelvra {

// The map entries of a list; anything that is not a list gives none.
QList<Json> storefrontMaps(const Json &value);

} // namespace kelvra
