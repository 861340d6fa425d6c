#include "support/large_catalogue_file.h"

#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/sqlite_connection.h"
#include "support/async_test.h"
#include "support/demo_routes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelvra::test {

namespace {

// Lives as long as the test program, so every test of one size shares one file.
QTemporaryDir &largeCatalogueFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A generated product as a device's copy holds it: the members selling reads, in the
// catalogue's JSON form (absent members read as empty), with its codes. Written as text, since
// making 100,000 JSON trees takes long in a Debug build.
CatalogueDao::StoredProduct largeCatalogueGeneratedProduct(int number)
{
    const DemoGeneratedProduct product = demoGeneratedProduct(number);
    char text[1536];
    const int length = std::snprintf(
        text, sizeof text,
        R"({"id":"%s","title":"%s","vendor":"%s","product_type":"%s","status":"active",)"
        R"("tags":"generated","images":[{"id":"%s-img","src":"%s","position":1,)"
        R"("variant_ids":[]}],"variants":[{"id":"%s","product_id":"%s","title":"Each",)"
        R"("sku":"%s","barcode":"%s","price":%.2f,"inventory_quantity":%d,)"
        R"("inventory_policy":"deny","taxable":true,"in_stock":%s,"weight_unit":"kg",)"
        R"("sell_by_weight":false,"sell_by_unit":false,"position":1}],"options":[],)"
        R"("price_min":%.2f,"price_max":%.2f,"total_inventory":%d,"collection_ids":["%s"]})",
        product.id.c_str(), product.title.c_str(), product.vendor.c_str(), product.type.c_str(),
        product.id.c_str(), product.imageUrl.c_str(), product.variantId.c_str(), product.id.c_str(),
        product.sku.c_str(), product.barcode.c_str(), product.price, product.stock,
        product.stock > 0 ? "true" : "false", product.price, product.price, product.stock,
        product.collectionId.c_str());
    if (length <= 0 || length >= static_cast<int>(sizeof text))
        throw std::runtime_error("a generated product did not fit its text");
    CatalogueDao::StoredProduct stored;
    stored.id = QString::fromStdString(product.id);
    stored.statusLower = QStringLiteral("active");
    stored.data = QByteArray(text, length);
    // As CatalogueDao::storedFormOf lists them: barcode, then SKU.
    stored.codes.push_back({QString::fromStdString(product.barcode), 0, false});
    stored.codes.push_back({QString::fromStdString(product.sku), 0, false});
    return stored;
}

// The stored form the index reads: one row per product, in the catalogue's order.
std::vector<CatalogueDao::StoredProduct> largeCatalogueRows(int products)
{
    std::vector<CatalogueDao::StoredProduct> rows;
    rows.reserve(std::size_t(products));
    const int handMade = std::min(products, demoCatalogueHandMadeCount());
    for (int position = 0; position < products; ++position) {
        if (position < handMade)
            rows.push_back(CatalogueDao::storedFormOf(
                ProductModel::fromJson(demoCatalogueProductAt(position))));
        else
            rows.push_back(largeCatalogueGeneratedProduct(position - handMade + 1));
    }
    return rows;
}

} // namespace

QString largeCatalogueDatabase(int products)
{
    static QHash<int, QString> made;
    if (const auto found = made.constFind(products); found != made.constEnd())
        return *found;
    if (!largeCatalogueFolder().isValid())
        throw std::runtime_error("no folder for the large catalogue file");
    const QString path =
        largeCatalogueFolder().filePath(QStringLiteral("catalogue_%1.sqlite").arg(products));
    {
        // The schema is the program's own: made by opening the file as the program does.
        auto database = std::make_shared<AppDatabase>(path);
        const std::vector<CatalogueDao::StoredProduct> rows = largeCatalogueRows(products);
        // Set-up, not the thing measured: a disk still flushing a build may take its time.
        await(database->run(
                  [&rows](SqliteConnection &connection) { CatalogueDao::put(connection, rows); }),
              std::chrono::seconds(60));
        database->close();
    }
    made.insert(products, path);
    return path;
}

void installLargeCatalogueDatabase(int products)
{
    const QString source = largeCatalogueDatabase(products);
    const QString target = AppDatabase::defaultPath();
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("could not copy the large catalogue file");
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace kelvra::test
