// The register's product grid at the size of a large catalogue: 5,000 products (a third of
// them with two variants, some low on stock, some sold out), each tile with one of 24 photos
// already decoded, in a desktop window 1200 by 800. One iteration scrolls one viewport down
// (back to the top at the end) and paints the grid into an image, as a frame does.

#include "data/images/product_image_loader.h"
#include "features/register/ui/product_grid.h"
#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvra;

namespace {

constexpr int kProductGridBenchProducts = 5'000;
constexpr int kProductGridBenchPhotos = 24;

QByteArray productGridBenchPng(int n)
{
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 120, 220));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((n * 53) % 360, 200, 160));
    painter.drawEllipse(QRect(120, 60, 240, 240));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ProductModel productGridBenchProduct(int i, const QUrl &host)
{
    Json variants = Json::array();
    const int count = i % 3 == 0 ? 2 : 1;
    for (int v = 0; v < count; ++v) {
        Json variant{{"id", QStringLiteral("v%1-%2").arg(i).arg(v).toStdString()},
                     {"title", v == 0 ? "Regular" : "Large"},
                     {"price", 5.0 + (i % 40) * 1.25 + v}};
        if (i % 7 == 0)
            variant["location_inventory_quantity"] = i % 5; // low stock, sometimes none
        else
            variant["location_inventory_quantity"] = 25 + i % 50;
        variants.push_back(variant);
    }
    const std::string photo = host.toString().toStdString() + "/img/" +
                              std::to_string(i % kProductGridBenchPhotos) + ".png";
    return ProductModel::fromJson(Json{
        {"id", "p" + std::to_string(i)},
        {"title", QStringLiteral("Product %1 with a longer name to wrap").arg(i).toStdString()},
        {"status", "active"},
        {"images", Json::array({{{"id", "i" + std::to_string(i)}, {"src", photo}}})},
        {"variants", variants}});
}

void BM_ProductGrid5000Frame(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    test::FakeBackend host;
    for (int n = 0; n < kProductGridBenchPhotos; ++n)
        host.on("GET", QStringLiteral("/img/%1.png").arg(n),
                test::FakeResponse::raw(200, productGridBenchPng(n), "image/png"));
    auto loader = std::make_shared<ProductImageLoader>(ProductImageLoader::Options{});

    ProductListState list;
    QList<ProductModel> products;
    products.reserve(kProductGridBenchProducts);
    for (int i = 0; i < kProductGridBenchProducts; ++i)
        products.append(productGridBenchProduct(i, host.baseUrl()));
    list.products = std::move(products);
    list.hasMore = false;

    ProductGridView view;
    view.setImageLoader(loader.get());
    view.resize(1200, 800);
    view.setListState(list);
    view.show();
    test::drainEvents(10);
    // The photos decoded at the tiles' size before the first frame, as after a first scroll.
    const QSize decode(view.metrics().tileWidth, view.metrics().tileWidth);
    for (int n = 0; n < kProductGridBenchPhotos; ++n)
        test::await(
            loader->load(host.baseUrl().toString() + QStringLiteral("/img/%1.png").arg(n), decode));
    test::drainEvents(10);

    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *bar = view.verticalScrollBar();
    const int step = view.viewport()->height();
    for (auto _ : state) {
        const int next = bar->value() + step > bar->maximum() ? 0 : bar->value() + step;
        bar->setValue(next);
        view.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["products"] = kProductGridBenchProducts;
    state.counters["columns"] = view.metrics().columns;
    state.counters["fetches"] = loader->networkFetchCount();
}

} // namespace

BENCHMARK(BM_ProductGrid5000Frame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
