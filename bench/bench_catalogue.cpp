#include "bench_catalogue.h"

#include "foundation/utils/parallel_chunks.h"
#include "support/demo_routes.h"

#include <QtCore/QFile>

#include <vector>

namespace kelvra::bench {
namespace {

const char *const kBenchCatalogueBrands[] = {"Cola",  "Fizz",   "Lemon", "Orange", "Berry",
                                             "Mango", "Ginger", "Apple", "Peach",  "Tonic"};
const char *const kBenchCatalogueKinds[] = {"Zero",     "Classic",   "Light", "Max",
                                            "Original", "Sparkling", "Still", "Diet"};
const char *const kBenchCatalogueSizes[] = {"330ml", "500ml", "1L", "1.5L", "2L"};

} // namespace

QString catalogueBarcode(int product, int variant)
{
    return QStringLiteral("89%1%2").arg(product, 8, 10, QLatin1Char('0')).arg(variant);
}

QString catalogueSku(int product, int variant)
{
    return QStringLiteral("SKU-%1-%2").arg(product).arg(variant);
}

QString cataloguePlu(int product)
{
    return QString::number(40000 + product);
}

ProductModel catalogueProduct(int i, double price, const QString &firstBarcode,
                              CatalogueProductShape shape)
{
    const QString title = QStringLiteral("%1 %2 %3")
                              .arg(QLatin1String(kBenchCatalogueBrands[i % 10]),
                                   QLatin1String(kBenchCatalogueKinds[(i / 10) % 8]),
                                   QLatin1String(kBenchCatalogueSizes[(i / 80) % 5]));
    Json variants = Json::array();
    const int variantCount = 1 + i % 3;
    for (int v = 0; v < variantCount; ++v) {
        const QString barcode =
            v == 0 && !firstBarcode.isEmpty() ? firstBarcode : catalogueBarcode(i, v);
        Json variant{{"id", QStringLiteral("v%1-%2").arg(i).arg(v).toStdString()},
                     {"title", v == 0 ? "Single" : (v == 1 ? "Pack of 6" : "Pack of 24")},
                     {"sku", catalogueSku(i, v).toStdString()},
                     {"barcode", barcode.toStdString()},
                     {"price", price}};
        if (shape.storeDetail) {
            variant["product_id"] = QString::number(i).toStdString();
            variant["price"] = price * (v == 0 ? 1 : (v == 1 ? 6 : 24));
            variant["inventory_quantity"] = i % 50;
            if (v == 0 && i % 7 == 0)
                variant["plu_code"] = cataloguePlu(i).toStdString();
        }
        variants.push_back(variant);
    }
    Json product{{"id", QString::number(i).toStdString()},
                 {"title", title.toStdString()},
                 {"vendor", QStringLiteral("Vendor %1").arg(i % 200).toStdString()},
                 {"product_type", "Drinks"},
                 {"status", "active"},
                 {"tags",
                  {"drink", QStringLiteral("brand-%1").arg(i % 10).toStdString(),
                   QStringLiteral("shelf-%1").arg(i % 40).toStdString()}},
                 {"variants", variants}};
    if (shape.storeDetail) {
        product["images"] = Json::array(
            {{{"id", QStringLiteral("img%1").arg(i).toStdString()},
              {"src", QStringLiteral("https://cdn.example/p/%1.jpg").arg(i).toStdString()},
              {"position", 1}}});
        product["price_min"] = price;
    }
    return ProductModel::fromJson(product);
}

QList<ProductModel> catalogueProducts(int from, int to, CatalogueProductShape shape)
{
    std::vector<ProductModel> made(std::size_t(to - from));
    forEachChunk(to - from, 2000, [&made, from, shape](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            made[std::size_t(i)] =
                catalogueProduct(int(from + i), 1.25 + double(i % 17), {}, shape);
    });
    QList<ProductModel> out;
    out.reserve(qsizetype(made.size()));
    for (ProductModel &product : made)
        out.append(std::move(product));
    return out;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

std::vector<ProductSearchIndex::Entry> demoShopSearchEntries(int size)
{
    std::vector<ProductSearchIndex::Entry> entries(static_cast<std::size_t>(size));
    for (int position = 0; position < size; ++position)
        entries[std::size_t(position)] = ProductSearchIndex::makeEntry(
            ProductModel::fromJson(test::demoCatalogueProductAt(position)));
    return entries;
}

} // namespace kelvra::bench
