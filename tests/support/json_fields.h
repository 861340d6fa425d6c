#pragma once
// Reading the JSON a test was sent or given. A const Json's operator[] asserts on a missing key
// and so aborts the whole test program; fieldOf fails only the running test, naming the key,
// and reads on as null.

#include "foundation/utils/json.h"

#include <string_view>

namespace kelvra::test {

// `object`'s member `key`; a missing key, or a value that is not an object, adds a failure to
// the running test at the caller's line that names the key, and gives null.
// (The caller's place comes from the builtins both gcc and clang have: clang 14 lacks what
// std::source_location needs of it.)
const Json &fieldOf(const Json &object, std::string_view key, const char *file = __builtin_FILE(),
                    int line = __builtin_LINE());

} // namespace kelvra::test
