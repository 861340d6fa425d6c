// The demo store's best sellers for quick pick: the catalogue products the store's book of
// orders (demo_sales_book.h) sold most of in the last 30 days, with those days' figures, in the
// order the server ranks them (units sold), at most `limit` of them.

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <cmath>

namespace kelvra::test {

namespace {

struct PopularDemoSeller {
    QString productId;
    double quantitySold = 0;
    std::int64_t revenueCents = 0;
    QSet<QString> orders;
};

QList<PopularDemoSeller> popularDemoSellers(const QList<DemoBookSale> &book)
{
    const QDate today = demoToday();
    QList<PopularDemoSeller> sellers;
    QHash<QString, qsizetype> at;
    for (const DemoBookSale &sale : demoBookSalesOn(book, today.addDays(-29), today))
        for (const DemoBookLine &line : sale.lines) {
            if (line.productId.isEmpty())
                continue;
            if (!at.contains(line.productId)) {
                at.insert(line.productId, sellers.size());
                sellers.append(PopularDemoSeller{.productId = line.productId});
            }
            PopularDemoSeller &seller = sellers[at.value(line.productId)];
            seller.quantitySold += line.quantity;
            seller.revenueCents += line.netCents();
            seller.orders.insert(sale.id);
        }
    std::stable_sort(sellers.begin(), sellers.end(),
                     [](const PopularDemoSeller &a, const PopularDemoSeller &b) {
                         return a.quantitySold > b.quantitySold;
                     });
    return sellers;
}

} // namespace

void registerDemoPopularRoutes(FakeBackend &retail)
{
    const std::shared_ptr<DemoSalesBook> books = demoSalesBook(retail);
    retail.on(
        "GET", QStringLiteral("/api/v1/products/frequent"),
        [books](const RecordedRequest &request, const RouteParams &) {
            if (!request.header("authorization").startsWith("Bearer "))
                return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
            bool limitRead = false;
            int limit = request.queryValue(QStringLiteral("limit")).toInt(&limitRead);
            limit = limitRead ? std::clamp(limit, 1, 50) : 20;
            Json products = Json::array();
            for (const PopularDemoSeller &seller :
                 popularDemoSellers(demoBookSales(books->of(request).orders))) {
                if (int(products.size()) >= limit)
                    break;
                Json product = demoCatalogueProduct(seller.productId);
                if (product.is_null())
                    continue;
                products.push_back(
                    Json{{"product", std::move(product)},
                         {"stats",
                          {{"total_quantity_sold", std::int64_t(std::llround(seller.quantitySold))},
                           {"total_revenue", double(seller.revenueCents) / 100.0},
                           {"order_count", int(seller.orders.size())}}}});
            }
            return FakeResponse::json(200, Json{{"data", {{"products", std::move(products)}}}});
        });
}

} // namespace kelvra::test
