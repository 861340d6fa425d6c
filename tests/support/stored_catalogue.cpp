#include "support/stored_catalogue.h"

#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "support/async_test.h"

#include <QtCore/QDateTime>

#include <vector>

namespace kelvra::test {

void storeCatalogue(AppDatabase &database, const Json &products, const QString &owner)
{
    std::vector<CatalogueDao::StoredProduct> rows;
    for (const Json &product : products)
        rows.push_back(CatalogueDao::storedFormOf(ProductModel::fromJson(product)));
    await(database.run([rows, owner](SqliteConnection &connection) {
        if (!owner.isEmpty())
            CatalogueDao::claim(connection, owner, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        CatalogueDao::put(connection, rows);
    }));
}

QStringList storedCatalogueIds(AppDatabase &database)
{
    return await(database.run([](SqliteConnection &connection) {
        QStringList ids;
        for (const CatalogueDao::Row &row : CatalogueDao::slice(connection, 0, 1'000'000))
            ids << CatalogueDao::productOf(row.data).id();
        return ids;
    }));
}

QByteArray storedCatalogueProduct(AppDatabase &database, const QString &productId)
{
    return await(database.run([productId](SqliteConnection &connection) {
        return CatalogueDao::find(connection, productId).value_or(QByteArray());
    }));
}

} // namespace kelvra::test
