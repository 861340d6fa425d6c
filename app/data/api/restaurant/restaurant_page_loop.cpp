#include "data/api/restaurant/restaurant_page_loop.h"

#include <utility>

namespace kelvra {

QCoro::Task<Json> readRestaurantPages(RestaurantPageFetch fetch, RestaurantPageRead read,
                                      int maxPages)
{
    Json rows = Json::array();
    Json previousRows;
    for (int page = 1, lastPage = 1; page <= lastPage && page <= maxPages; ++page) {
        auto call = fetch(page);
        const Json answer = co_await std::move(call);
        RestaurantListPage current = read(answer);
        if (page > 1 && current.rows == previousRows)
            break;
        for (const Json &row : current.rows)
            rows.push_back(row);
        lastPage = current.lastPage;
        previousRows = std::move(current.rows);
    }
    co_return rows;
}

} // namespace kelvra
