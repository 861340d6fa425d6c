#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvra::test {

const Json &fieldOf(const Json &object, std::string_view key, const char *file, int line)
{
    static const Json kMissingField;
    if (!object.is_object()) {
        ADD_FAILURE_AT(file, line) << "no \"" << key << "\": the value is not an object but "
                                   << object.dump().substr(0, 200);
        return kMissingField;
    }
    const auto found = object.find(std::string(key));
    if (found == object.end()) {
        ADD_FAILURE_AT(file, line) << "no \"" << key << "\" in " << object.dump().substr(0, 400);
        return kMissingField;
    }
    return *found;
}

} // namespace kelvra::test
