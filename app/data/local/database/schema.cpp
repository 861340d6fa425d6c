#include "data/local/database/schema.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/tables/cache_table.h"
#include "data/local/tables/catalogue_tables.h"
#include "data/local/tables/categories_table.h"
#include "data/local/tables/customers_table.h"
#include "data/local/tables/order_items_table.h"
#include "data/local/tables/orders_table.h"
#include "data/local/tables/products_table.h"
#include "data/local/tables/restaurant_menu_tables.h"
#include "data/local/tables/restaurant_order_tables.h"
#include "data/local/tables/restaurant_tables.h"
#include "data/local/tables/sessions_table.h"
#include "data/local/tables/sync_log_table.h"
#include "data/local/tables/sync_queue_table.h"
#include "data/models/product_codec.h"
#include "foundation/utils/content_digest.h"
#include "foundation/utils/log.h"
#include "foundation/utils/parallel_chunks.h"

namespace kelvra {
namespace {

// The first version whose upgrade adds columns to existing tables; older files get the
// restaurant tables created whole instead.
constexpr int kFirstColumnStep = 4;

bool columnExists(SqliteConnection &connection, const QString &table, const QString &column)
{
    const SqlValue found = connection.queryValue(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column});
    return !isNull(found);
}

bool indexExists(SqliteConnection &connection, const QString &name)
{
    const SqlValue found = connection.queryValue(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {name});
    return !isNull(found);
}

void createTablesSince(SqliteConnection &connection, int fromVersion, int createdIn)
{
    for (const TableInfo *table : Schema::tables()) {
        if (table->createdInVersion() == createdIn && fromVersion < createdIn)
            connection.execute(table->createSql());
    }
}

// The catalogue kept as one "products_all" entry moves to its own tables in its order, once.
// An entry that cannot be read goes too: a load read it as an empty catalogue.
void moveSchemaCatalogueEntry(SqliteConnection &connection)
{
    const SqlValue stored = connection.queryValue(
        QStringLiteral("SELECT CAST(\"data\" AS BLOB) FROM \"cache_entries\" WHERE \"key\" = ?"),
        {cache_keys::productsAll});
    const auto *bytes = std::get_if<QByteArray>(&stored);
    if (!bytes)
        return;
    // A save replaces a product's codes by its place: that lookup needs its index now.
    for (const QString &statement : Schema::indexStatements()) {
        if (statement.contains(QLatin1String("\"catalogue_")))
            connection.execute(statement);
    }
    QList<ProductModel> products;
    try {
        products = decodeCachedProducts(*bytes);
    } catch (...) {
        products.clear();
    }
    std::vector<CatalogueDao::StoredProduct> rows(std::size_t(products.size()));
    forEachChunk(products.size(), 2000, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            rows[std::size_t(i)] = CatalogueDao::storedFormOf(products[i]);
    });
    CatalogueDao::put(connection, rows);
    connection.execute(QStringLiteral("DELETE FROM \"cache_entries\" WHERE \"key\" = ?"),
                       {cache_keys::productsAll});
}

// Up to version 15 a stored product's answer digest was kept xor the digest of its text, so
// a text written again without it read as of unknown answer. The file now forgets a digest
// itself when the text changes (triggerStatements): each digest is kept as it is.
void unbindSchemaCatalogueDigests(SqliteConnection &connection)
{
    std::vector<std::pair<std::int64_t, SqlValue>> digests;
    {
        auto rows = connection.prepare(
            QStringLiteral("SELECT \"seq\", CAST(\"data\" AS BLOB), \"answer_digest\" FROM "
                           "\"catalogue_products\" WHERE \"answer_digest\" IS NOT NULL"));
        while (rows.step()) {
            const SqlValue seq = rows.value(0);
            const SqlValue data = rows.value(1);
            const SqlValue bound = rows.value(2);
            const auto *place = std::get_if<std::int64_t>(&seq);
            const auto *text = std::get_if<QByteArray>(&data);
            const auto *digest = std::get_if<std::int64_t>(&bound);
            if (!place)
                continue;
            const std::uint64_t answer =
                digest && text ? std::uint64_t(*digest) ^ digestOfBytes(*text) : 0;
            digests.emplace_back(*place, answer ? SqlValue(std::int64_t(answer)) : SqlValue());
        }
    }
    for (const auto &[place, answer] : digests)
        connection.execute(QStringLiteral("UPDATE \"catalogue_products\" SET \"answer_digest\" = "
                                          "? WHERE \"seq\" = ?"),
                           {answer, place});
}

bool triggerExists(SqliteConnection &connection, const QString &name)
{
    const SqlValue found = connection.queryValue(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {name});
    return !isNull(found);
}

} // namespace

const std::vector<const TableInfo *> &Schema::tables()
{
    static const std::vector<const TableInfo *> all{
        &productsTable(),
        &categoriesTable(),
        &customersTable(),
        &ordersTable(),
        &orderItemsTable(),
        &sessionsTable(),
        &syncLogsTable(),
        &syncQueueTable(),
        &cacheEntriesTable(),
        &restaurantFloorPlansTable(),
        &restaurantTablesTable(),
        &restaurantMenusTable(),
        &restaurantMenuCategoriesTable(),
        &restaurantMenuItemsTable(),
        &restaurantModifierGroupsTable(),
        &restaurantOrdersTable(),
        &restaurantOrderItemsTable(),
        &catalogueProductsTable(),
        &catalogueCodesTable(),
    };
    return all;
}

// Indexes, each serving a lookup of a store built on these tables:
//   sync_queue (status, priority, created_at)   pending lists and the pending count
//   sync_queue (entity_local_id)                rows of one local entity
//   restaurant_floor_plans (store_id)           plans of a restaurant
//   restaurant_tables (floor_plan_id)           tables of a plan
//   restaurant_menus (store_id)                 menus of a restaurant
//   restaurant_menu_categories (menu_id)        categories of a menu
//   restaurant_menu_items (category_id)         items of a category
//   restaurant_menu_items (menu_id)             item search within a menu
//   restaurant_modifier_groups (store_id)       groups of a restaurant
//   restaurant_orders (store_id, status)        orders by status
//   restaurant_orders (table_id)                the open order of a table
//   restaurant_order_items (order_id, created_at)  lines of an order in creation order
//   catalogue_products (status, seq)            a status page of the catalogue
//   catalogue_codes (seq)                       the codes of one product, replaced on a save
// (The preparation print journal keeps its own in its own file: preparation_journal_store.)
const QStringList &Schema::indexStatements()
{
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_sync_queue_status\" ON \"sync_queue\" "
                       "(\"status\", \"priority\" DESC, \"created_at\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_sync_queue_entity\" ON \"sync_queue\" "
                       "(\"entity_local_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_floor_plans_store\" ON "
                       "\"restaurant_floor_plans\" (\"store_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_tables_plan\" ON "
                       "\"restaurant_tables\" (\"floor_plan_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_menus_store\" ON "
                       "\"restaurant_menus\" (\"store_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_menu_categories_menu\" ON "
                       "\"restaurant_menu_categories\" (\"menu_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_menu_items_category\" ON "
                       "\"restaurant_menu_items\" (\"category_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_menu_items_menu\" ON "
                       "\"restaurant_menu_items\" (\"menu_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_modifier_groups_store\" ON "
                       "\"restaurant_modifier_groups\" (\"store_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_orders_store_status\" ON "
                       "\"restaurant_orders\" (\"store_id\", \"status\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_orders_table\" ON "
                       "\"restaurant_orders\" (\"table_id\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_restaurant_order_items_order\" ON "
                       "\"restaurant_order_items\" (\"order_id\", \"created_at\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_catalogue_products_status\" ON "
                       "\"catalogue_products\" (\"status\", \"seq\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"idx_catalogue_codes_seq\" ON "
                       "\"catalogue_codes\" (\"seq\")"),
    };
    return statements;
}

// Triggers, each keeping the rows consistent whoever writes them:
//   catalogue_products: a text changed without a new answer digest loses its digest (an
//   older build's save writes the text alone), so no row holds a digest of another text.
const QStringList &Schema::triggerStatements()
{
    static const QStringList statements{
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"catalogue_products_text_forgets_answer\" "
                       "AFTER UPDATE OF \"data\" ON \"catalogue_products\" FOR EACH ROW WHEN "
                       "NEW.\"answer_digest\" IS OLD.\"answer_digest\" AND NEW.\"data\" IS NOT "
                       "OLD.\"data\" BEGIN UPDATE \"catalogue_products\" SET \"answer_digest\" = "
                       "NULL WHERE \"seq\" = NEW.\"seq\"; END"),
    };
    return statements;
}

void Schema::upgrade(SqliteConnection &connection, int fromVersion)
{
    createTablesSince(connection, fromVersion, 2);
    createTablesSince(connection, fromVersion, 3);
    createTablesSince(connection, fromVersion, 4);
    createTablesSince(connection, fromVersion, 11);
    if (fromVersion < 11)
        moveSchemaCatalogueEntry(connection);
    // The preparation print journal, kept as one document per restaurant and then as rows of
    // this file, is in its own file now: the journal's attach step copied it there.
    if (fromVersion < 13)
        preparation_journal_store::dropCacheDocuments(connection);
    if (fromVersion < 14)
        connection.execute(QStringLiteral("DROP TABLE IF EXISTS main.\"preparation_print_jobs\""));
    if (fromVersion < kFirstColumnStep)
        return;
    // Columns are added version by version, tables in schema order, columns in table order.
    for (int version = fromVersion + 1; version <= kVersion; ++version) {
        for (const TableInfo *table : tables()) {
            for (const ColumnInfo &column : table->columns()) {
                if (column.sinceVersion() != version)
                    continue;
                if (columnExists(connection, table->sqlName(), column.sqlName())) {
                    qCInfo(lcDatabase).noquote()
                        << "[Database] column already present, skipped:"
                        << table->sqlName() + QLatin1Char('.') + column.sqlName();
                    continue;
                }
                connection.execute(table->addColumnSql(column));
            }
        }
    }
    if (fromVersion < 16)
        unbindSchemaCatalogueDigests(connection);
}

void Schema::open(SqliteConnection &connection)
{
    // Has no effect inside a transaction, so it comes first.
    connection.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    connection.transaction([](SqliteConnection &c) {
        const int stored =
            int(std::get<std::int64_t>(c.queryValue(QStringLiteral("PRAGMA user_version;"))));
        if (stored == 0) {
            for (const TableInfo *table : tables())
                c.execute(table->createSql());
        } else if (stored < kVersion) {
            qCInfo(lcDatabase) << "[Database] upgrading schema from version" << stored;
            upgrade(c, stored);
        } else if (stored > kVersion) {
            qCWarning(lcDatabase) << "[Database] file has newer schema version" << stored
                                  << "- opened as version" << kVersion;
        }
        const QStringList &indexes = indexStatements();
        for (const QString &statement : indexes) {
            const QString name = statement.section(QLatin1Char('"'), 1, 1);
            if (!indexExists(c, name))
                c.execute(statement);
        }
        for (const QString &statement : triggerStatements()) {
            if (!triggerExists(c, statement.section(QLatin1Char('"'), 1, 1)))
                c.execute(statement);
        }
        if (stored != kVersion)
            c.execute(QStringLiteral("PRAGMA user_version = %1;").arg(kVersion));
    });
}

} // namespace kelvra
