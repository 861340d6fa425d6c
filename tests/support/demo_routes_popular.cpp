// The demo store's best sellers for quick pick: catalogue products with the week's figures, in
// the order the server ranks them, at most `limit` of them.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <algorithm>

namespace kelvra::test {

namespace {

struct PopularDemoSeller {
    const char *productId;
    int quantitySold;
    double revenue;
    int orders;
};

const PopularDemoSeller kPopularDemoSellers[] = {
    {"p-7", 64, 1152.0, 41},
    {"p-1", 48, 888.0, 30},
    {"p-2", 31, 1085.0, 22},
    {"p-6", 17, 425.0, 12},
};

} // namespace

void registerDemoPopularRoutes(FakeBackend &retail)
{
    retail.on(
        "GET", QStringLiteral("/api/v1/products/frequent"),
        [](const RecordedRequest &request, const RouteParams &) {
            if (!request.header("authorization").startsWith("Bearer "))
                return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
            bool limitRead = false;
            int limit = request.queryValue(QStringLiteral("limit")).toInt(&limitRead);
            limit = limitRead ? std::clamp(limit, 1, 50) : 20;
            Json products = Json::array();
            for (const PopularDemoSeller &seller : kPopularDemoSellers) {
                if (int(products.size()) >= limit)
                    break;
                Json product = demoCatalogueProduct(QString::fromLatin1(seller.productId));
                if (product.is_null())
                    continue;
                products.push_back(Json{{"product", std::move(product)},
                                        {"stats",
                                         {{"total_quantity_sold", seller.quantitySold},
                                          {"total_revenue", seller.revenue},
                                          {"order_count", seller.orders}}}});
            }
            return FakeResponse::json(200, Json{{"data", {{"products", std::move(products)}}}});
        });
}

} // namespace kelvra::test
