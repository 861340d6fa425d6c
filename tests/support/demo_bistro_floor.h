#pragma once
// The bistro's floor as one demo backend holds it while it runs: the floors, sections and
// tables, and every order of the bistro. The floor's routes and the order routes share it, so a
// table shows the order the order calls change, and an order opened by seating a table is one
// the order calls know.

#include "foundation/utils/json.h"

#include <cstdint>
#include <functional>
#include <string>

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

// Free to seat: available, or reserved (for `reservationId` when one is given; null is a
// walk-in, whom the floor seats at a reserved table too).
bool demoBistroTableIsFree(const Json &table, const Json &reservationId);
// Every table held for the booking is free of it again.
void demoBistroReleaseReservation(DemoBistroFloor &floor, const Json &reservationId);
// Seats `guests` at `table` as the floor's own seat does: the service before cleared, the
// booking's hold released when `reservationId` is given, a new open order that the order calls
// know. Answers that order's id.
std::string demoBistroSeatTable(DemoBistroFloor &floor, Json &table, const Json &guests,
                                const Json &server, const Json &reservationId);

} // namespace kelvra::test
