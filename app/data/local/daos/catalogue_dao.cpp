#include "data/local/daos/catalogue_dao.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <array>

namespace kelvra {

namespace {

const QString kCatalogueProductsTable = QStringLiteral("catalogue_products");
const QString kCatalogueCodesTable = QStringLiteral("catalogue_codes");

// Null members read as missing ones, so they are not stored: a third of the bytes. The kept
// members move into a new object in their order (an erase shifts every member after it, once a
// null: the packing of a whole download paid that for every product).
void dropCatalogueNulls(Json &value)
{
    if (value.is_object()) {
        auto &members = value.get_ref<Json::object_t &>();
        Json::object_t kept;
        kept.reserve(members.size());
        for (auto &member : members) {
            if (member.second.is_null())
                continue;
            dropCatalogueNulls(member.second);
            kept.emplace_back(member.first, std::move(member.second));
        }
        members = std::move(kept);
    } else if (value.is_array()) {
        for (Json &element : value)
            dropCatalogueNulls(element);
    }
}

QByteArray catalogueBytesOf(const SqlValue &value)
{
    if (const auto *bytes = std::get_if<QByteArray>(&value))
        return *bytes;
    if (const auto *text = std::get_if<QString>(&value))
        return text->toUtf8();
    return QByteArray();
}

// Both tables emptied whole (a DELETE without a condition frees their pages as they are).
// This SQLite zeroes what it deletes (secure delete), which for a large catalogue writes every
// page of it once more, through the write-ahead log: a catalogue holds no secret, so its pages
// are freed without that, and the file's setting is put back for everything else.
void emptyCatalogueTables(SqliteConnection &connection)
{
    const SqlValue setting = connection.queryValue(QStringLiteral("PRAGMA main.secure_delete"));
    const std::int64_t before = isNull(setting) ? 1 : std::get<std::int64_t>(setting);
    connection.queryValue(QStringLiteral("PRAGMA main.secure_delete = FAST"));
    const auto restore = [&] {
        connection.queryValue(QStringLiteral("PRAGMA main.secure_delete = %1").arg(before));
    };
    try {
        const int codes = connection.execute(QStringLiteral("DELETE FROM \"catalogue_codes\""));
        const int products =
            connection.execute(QStringLiteral("DELETE FROM \"catalogue_products\""));
        if (codes > 0)
            connection.markChanged(kCatalogueCodesTable);
        if (products > 0)
            connection.markChanged(kCatalogueProductsTable);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// The log a drop leaves is handed back to the file and cut to nothing, when no transaction
// of a caller is open (a checkpoint cannot run inside one).
void checkpointAfterCatalogueDrop(SqliteConnection &connection)
{
    if (connection.transactionDepth() == 0)
        connection.queryValue(QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)"));
}

// The answer's digest as it is; 0 (not known) is null. The file itself forgets it when a row's
// text changes without a digest of its own (see Schema::triggerStatements), so a digest read
// back is always that of the text beside it, and a load need not hash every row again.
SqlValue catalogueDigestColumnOf(const CatalogueDao::StoredProduct &product)
{
    if (product.answerDigest == 0)
        return SqlValue();
    return std::int64_t(product.answerDigest);
}

std::uint64_t catalogueDigestOfColumn(const SqlValue &value)
{
    const auto *stored = std::get_if<std::int64_t>(&value);
    return stored ? std::uint64_t(*stored) : 0;
}

} // namespace

CatalogueDao::StoredProduct CatalogueDao::storedFormOf(const ProductModel &product)
{
    StoredProduct stored = codesOf(product);
    Json form = product.toJson();
    dropCatalogueNulls(form);
    stored.data = json::dump(form);
    return stored;
}

QString CatalogueDao::lowerStatusOf(const QString &status)
{
    static const std::array<QString, 3> usual{QStringLiteral("active"), QStringLiteral("draft"),
                                              QStringLiteral("archived")};
    for (const QString &each : usual) {
        if (status.compare(each, Qt::CaseInsensitive) == 0)
            return each;
    }
    return status.toLower();
}

CatalogueDao::StoredProduct CatalogueDao::codesOf(const ProductModel &product)
{
    StoredProduct stored;
    stored.id = product.id();
    stored.statusLower = lowerStatusOf(product.status());
    const QList<VariantModel> &variants = product.variants();
    for (int v = 0; v < int(variants.size()); ++v) {
        if (variants[v].barcode())
            stored.codes.push_back({*variants[v].barcode(), v, false});
        if (variants[v].sku())
            stored.codes.push_back({*variants[v].sku(), v, false});
        if (variants[v].pluCode())
            stored.codes.push_back({*variants[v].pluCode(), v, true});
    }
    return stored;
}

ProductModel CatalogueDao::productOf(const QByteArray &data)
{
    const Json parsed = json::parse(data);
    if (!parsed.is_object())
        throw FormatException(QStringLiteral("A stored product is not a JSON object"));
    return ProductModel::fromJson(parsed);
}

void CatalogueDao::put(SqliteConnection &connection, const std::vector<StoredProduct> &products)
{
    if (products.empty())
        return;
    const auto write = [&](SqliteConnection &inner) {
        for (const StoredProduct &product : products) {
            std::int64_t seq = 0;
            {
                auto upsert = inner.prepare(QStringLiteral(
                    "INSERT INTO \"catalogue_products\" (\"id\", \"status\", \"data\", "
                    "\"answer_digest\") VALUES (?, ?, CAST(? AS TEXT), ?) ON CONFLICT (\"id\") "
                    "DO UPDATE SET \"status\" = excluded.\"status\", \"data\" = "
                    "excluded.\"data\", \"answer_digest\" = excluded.\"answer_digest\" "
                    "RETURNING \"seq\""));
                upsert.bind(1, product.id)
                    .bind(2, product.statusLower)
                    .bind(3, product.data)
                    .bind(4, catalogueDigestColumnOf(product));
                if (!upsert.step())
                    throw FormatException(QStringLiteral("A stored product has no place"));
                seq = std::get<std::int64_t>(upsert.value(0));
                while (upsert.step()) {
                }
            }
            inner.execute(QStringLiteral("DELETE FROM \"catalogue_codes\" WHERE \"seq\" = ?"),
                          {seq});
            for (const StoredCode &code : product.codes) {
                inner.execute(QStringLiteral("INSERT OR IGNORE INTO \"catalogue_codes\" "
                                             "(\"code\", \"seq\", \"variant\", \"plu_only\") "
                                             "VALUES (?, ?, ?, ?)"),
                              {code.code, seq, std::int64_t(code.variant),
                               std::int64_t(code.pluOnly ? 1 : 0)});
            }
        }
    };
    // Inside the caller's transaction the rows simply join it (it rolls back as a whole).
    // A savepoint of their own would, under the write-ahead log, first copy every page they
    // change to a statement journal, spilled to a temporary file: a first download wrote
    // about fifteen times its catalogue.
    if (connection.transactionDepth() > 0)
        write(connection);
    else
        connection.transaction(write);
    connection.markChanged(kCatalogueProductsTable);
    connection.markChanged(kCatalogueCodesTable);
}

void CatalogueDao::remove(SqliteConnection &connection, const QString &productId)
{
    connection.transaction([&](SqliteConnection &inner) {
        inner.execute(QStringLiteral("DELETE FROM \"catalogue_codes\" WHERE \"seq\" IN (SELECT "
                                     "\"seq\" FROM \"catalogue_products\" WHERE \"id\" = ?)"),
                      {productId});
        if (inner.execute(QStringLiteral("DELETE FROM \"catalogue_products\" WHERE \"id\" = ?"),
                          {productId}) > 0) {
            inner.markChanged(kCatalogueProductsTable);
            inner.markChanged(kCatalogueCodesTable);
        }
    });
}

void CatalogueDao::clear(SqliteConnection &connection)
{
    connection.transaction([](SqliteConnection &inner) { emptyCatalogueTables(inner); });
}

bool CatalogueDao::claim(SqliteConnection &connection, const QString &owner, const QDateTime &now)
{
    const SqlValue stored = connection.queryValue(
        QStringLiteral("SELECT \"data\" FROM \"cache_entries\" WHERE \"key\" = ?"),
        {cache_keys::catalogueOwner});
    // No row is the empty owner's. Tables kept before owners were could be any store's, so a
    // store finds them dropped like another's, never takes them for its own.
    const QString holder =
        isNull(stored) ? QString() : fromSql<QString>(stored, QStringLiteral("catalogue.owner"));
    if (holder == owner)
        return false;
    connection.transaction([&](SqliteConnection &inner) {
        emptyCatalogueTables(inner);
        if (owner.isEmpty())
            CacheDao::remove(inner, cache_keys::catalogueOwner);
        else
            CacheDao::set(inner, cache_keys::catalogueOwner, owner, std::nullopt, now);
    });
    checkpointAfterCatalogueDrop(connection);
    return true;
}

void CatalogueDao::drop(SqliteConnection &connection)
{
    connection.transaction([](SqliteConnection &inner) {
        emptyCatalogueTables(inner);
        CacheDao::remove(inner, cache_keys::catalogueOwner);
    });
    checkpointAfterCatalogueDrop(connection);
}

std::int64_t CatalogueDao::count(SqliteConnection &connection)
{
    const SqlValue value =
        connection.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"catalogue_products\""));
    return isNull(value) ? 0 : std::get<std::int64_t>(value);
}

std::vector<CatalogueDao::Row> CatalogueDao::slice(SqliteConnection &connection,
                                                   std::int64_t afterSeq, int limit)
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(limit));
    auto statement = connection.prepare(
        QStringLiteral("SELECT \"seq\", CAST(\"data\" AS BLOB), \"answer_digest\" FROM "
                       "\"catalogue_products\" WHERE \"seq\" > ? ORDER BY \"seq\" LIMIT ?"));
    statement.bind(1, afterSeq).bind(2, std::int64_t(limit));
    while (statement.step()) {
        Row row{std::get<std::int64_t>(statement.value(0)), catalogueBytesOf(statement.value(1))};
        row.answerDigest = catalogueDigestOfColumn(statement.value(2));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<QByteArray> CatalogueDao::page(SqliteConnection &connection, const QString &statusLower,
                                           qsizetype from, qsizetype count)
{
    std::vector<QByteArray> out;
    if (count <= 0)
        return out;
    const QString sql =
        statusLower.isEmpty()
            ? QStringLiteral("SELECT CAST(\"data\" AS BLOB) FROM \"catalogue_products\" "
                             "ORDER BY \"seq\" LIMIT ? OFFSET ?")
            : QStringLiteral("SELECT CAST(\"data\" AS BLOB) FROM \"catalogue_products\" "
                             "WHERE \"status\" = ? ORDER BY \"seq\" LIMIT ? OFFSET ?");
    auto statement = connection.prepare(sql);
    const int limitAt = statusLower.isEmpty() ? 1 : 2;
    if (!statusLower.isEmpty())
        statement.bind(1, statusLower);
    statement.bind(limitAt, std::int64_t(count));
    statement.bind(limitAt + 1, std::int64_t(from));
    while (statement.step())
        out.push_back(catalogueBytesOf(statement.value(0)));
    return out;
}

std::optional<CatalogueDao::CodeRow> CatalogueDao::lookupCode(SqliteConnection &connection,
                                                              const QString &code, bool pluToo)
{
    const QString sql =
        pluToo ? QStringLiteral("SELECT CAST(p.\"data\" AS BLOB), c.\"variant\" FROM "
                                "\"catalogue_codes\" c JOIN \"catalogue_products\" p "
                                "ON p.\"seq\" = c.\"seq\" WHERE c.\"code\" = ? "
                                "ORDER BY c.\"seq\", c.\"variant\" LIMIT 1")
               : QStringLiteral("SELECT CAST(p.\"data\" AS BLOB), c.\"variant\" FROM "
                                "\"catalogue_codes\" c JOIN \"catalogue_products\" p "
                                "ON p.\"seq\" = c.\"seq\" WHERE c.\"code\" = ? AND "
                                "c.\"plu_only\" = 0 ORDER BY c.\"seq\", c.\"variant\" LIMIT 1");
    auto statement = connection.prepare(sql);
    statement.bind(1, code);
    if (!statement.step())
        return std::nullopt;
    return CodeRow{catalogueBytesOf(statement.value(0)),
                   int(std::get<std::int64_t>(statement.value(1)))};
}

std::optional<QByteArray> CatalogueDao::find(SqliteConnection &connection, const QString &productId)
{
    auto statement = connection.prepare(QStringLiteral(
        "SELECT CAST(\"data\" AS BLOB) FROM \"catalogue_products\" WHERE \"id\" = ?"));
    statement.bind(1, productId);
    if (!statement.step())
        return std::nullopt;
    return catalogueBytesOf(statement.value(0));
}

} // namespace kelvra
