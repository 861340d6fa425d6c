#pragma once
// The display name of a restaurant customer as the backend sends it (a JSON map).

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// "full_name", else "name", else the text parts of "first_name" and "last_name" joined by one
// space; trimmed. An empty "full_name" is kept: callers supply their own fallback.
QString restaurantCustomerName(const Json &customer);
// The customer's "id" as text (a number gives its digits); none when it has none.
std::optional<QString> restaurantCustomerId(const Json &customer);

} // namespace kelvra
