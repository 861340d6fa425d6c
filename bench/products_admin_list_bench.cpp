// The back office's product list at 2,000 pages of 50 products (100,000) in a 1280 by 800
// window offscreen: each page joined to the list as the list holder's next page joins it
// (the products not listed yet appended), handed to the list model with the status chip "All"
// (the model's insertion and the layout of the rows in view) and the frame that shows it; then
// the "Draft" chip applied over all of them. The figures are the time per page and the chip's.

#include "features/products/state/products_admin_rules.h"
#include "features/products/ui/products_admin_screen.h"
#include "features/register/state/product_provider.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace kelvra;

namespace {

constexpr int kProductsAdminBenchPages = 2000;
constexpr int kProductsAdminBenchPageSize = 50;

QList<ProductModel> productsAdminBenchPage(int page)
{
    static const char *const statuses[] = {"active", "active", "draft", "archived"};
    QList<ProductModel> products;
    products.reserve(kProductsAdminBenchPageSize);
    for (int i = 0; i < kProductsAdminBenchPageSize; ++i) {
        const int n = page * kProductsAdminBenchPageSize + i;
        const Json product = {{"id", "p-" + std::to_string(n)},
                              {"title", "Product " + std::to_string(n)},
                              {"status", statuses[n % 4]},
                              {"vendor", "Vendor " + std::to_string(n % 40)},
                              {"price_min", 1.0 + (n % 500)},
                              {"price_max", 1.0 + (n % 500) + (n % 3)},
                              {"total_inventory", n % 60},
                              {"variants", Json::array({{{"id", "v-" + std::to_string(n)},
                                                         {"title", "Default"},
                                                         {"sku", "SKU-" + std::to_string(n)},
                                                         {"price", 1.0 + (n % 500)}}})}};
        products.append(ProductModel::fromJson(product));
    }
    return products;
}

void BM_ProductsAdminListAppend(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    QList<QList<ProductModel>> pages;
    pages.reserve(kProductsAdminBenchPages);
    for (int page = 0; page < kProductsAdminBenchPages; ++page)
        pages.append(productsAdminBenchPage(page));
    double rows = 0;
    double pagesMs = 0;
    double chipMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ProductsAdminListModel model;
        auto view = std::make_unique<ProductsAdminListView>(&model);
        view->setCurrency(QStringLiteral("MVR"));
        view->setHasMore(true);
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        state.ResumeTiming();
        PagedRows<ProductModel> listed;
        ProductPageJoiner joiner;
        for (const QList<ProductModel> &page : std::as_const(pages)) {
            const auto started = std::chrono::steady_clock::now();
            listed = joiner.join(listed, page);
            model.setProducts(listed, ProductStatusFilter::all);
            // Scrolled to the end, as the next page is asked for there.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            view->viewport()->repaint();
            QApplication::processEvents();
            pagesMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 started)
                           .count();
        }
        rows = model.rowCount();
        const auto chipStarted = std::chrono::steady_clock::now();
        model.setProducts(listed, ProductStatusFilter::draft);
        view->viewport()->repaint();
        QApplication::processEvents();
        chipMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            chipStarted)
                      .count();
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double rounds = double(state.iterations());
    state.counters["rows"] = rows;
    state.counters["page_ms"] = pagesMs / (rounds * kProductsAdminBenchPages);
    state.counters["chip_ms"] = chipMs / rounds;
}

} // namespace

BENCHMARK(BM_ProductsAdminListAppend)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
