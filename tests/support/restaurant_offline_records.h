#pragma once
// An offline sale record as the journal views read it: order id "local-" + number, the
// number, the status and a creation time, with `extra` members added.

#include "foundation/utils/json.h"

#include <string>

namespace kelvra::test {

inline Json restaurantOfflineRecord(const char *status, const char *number = "R-1",
                                    Json extra = Json::object())
{
    Json record{{"order_id", std::string("local-") + number},
                {"order_number", number},
                {"status", status},
                {"created_at", "2026-03-01T10:00:00Z"}};
    for (auto &[key, value] : extra.items())
        record[key] = value;
    return record;
}

} // namespace kelvra::test
