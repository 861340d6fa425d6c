#pragma once
// The bistro's floor as one demo backend holds it while it runs: the floors, sections and
// tables, and every order of the bistro. The floor's routes and the order routes share it, so a
// table shows the order the order calls change, and an order opened by seating a table is one
// the order calls know.

#include "foundation/utils/json.h"

#include <cstdint>
#include <functional>

namespace kelvra::test {

struct DemoBistroFloor {
    Json plans = Json::array(); // served with their sections
    Json sections = Json::array();
    Json tables = Json::array();
    // Open and finished orders, in the order they were opened.
    Json orders = Json::array();
    int nextOrderNumber = 1001;
    int nextCombination = 1;
    // Cash a sale put in the till (cents), for the drawer's open session to count; the drawer's
    // routes set it when they share this floor.
    std::function<void(std::int64_t)> cashTaken;
};

} // namespace kelvra::test
