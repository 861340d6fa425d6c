#pragma once
// Reading a paged restaurant list whole: pages from 1 on, one after another, up to the last
// page the answers name. A server that names a huge last page stops at the caller's cap, and
// one that keeps answering the same page stops at the first repeat, so neither reads forever.

#include "foundation/utils/json.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace kelvra {

// What one answer holds: its rows (a JSON array) and the last page it names (from 1).
struct RestaurantListPage {
    Json rows = Json::array();
    int lastPage = 1;
};

using RestaurantPageFetch = std::function<QCoro::Task<Json>(int page)>;
// Reads an answer; may throw to fail the whole list.
using RestaurantPageRead = std::function<RestaurantListPage(const Json &answer)>;

// The rows of every page, in page order, as one JSON array. A failing page fails the list
// (no rows are returned).
QCoro::Task<Json> readRestaurantPages(RestaurantPageFetch fetch, RestaurantPageRead read,
                                      int maxPages);

} // namespace kelvra
