#pragma once
// The retail catalogue's tables (catalogue_tables.h): a save writes the products it is given
// and nothing else; reads answer a scan by an indexed code, a status page by LIMIT, and the
// whole catalogue in slices of its order, so a full load never holds the worker for long.
// The synchronous cores run on the database worker and take part in a caller's transaction;
// the stored form of a product is made beforehand, on any thread.

#include "data/models/product_model.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

class SqliteConnection;

class CatalogueDao {
public:
    struct StoredCode {
        QString code;
        int variant = 0;
        bool pluOnly = false;
    };
    // One product as its rows hold it. `answerDigest`: the digest of the server's answer
    // the JSON text was made from (digestOfJson), so a refresh sending that answer again
    // finds the product unchanged without making its text; 0 when not known.
    struct StoredProduct {
        QString id;
        QString statusLower;
        QByteArray data;
        std::vector<StoredCode> codes;
        std::uint64_t answerDigest = 0;
    };
    // A product read back: its place, its JSON text and its answer's digest (0: not known).
    struct Row {
        std::int64_t seq = 0;
        QByteArray data;
        std::uint64_t answerDigest = 0;
    };
    struct CodeRow {
        QByteArray data;
        int variant = 0;
    };

    // Pure, any thread: the product's JSON form without null members, and its codes.
    static StoredProduct storedFormOf(const ProductModel &product);
    // The same without its JSON text: id, status and codes.
    static StoredProduct codesOf(const ProductModel &product);
    // The lower-cased status: the usual ones share one text each, so a large catalogue holds
    // no copy of them.
    static QString lowerStatusOf(const QString &status);
    // Throws on text that is not a product object.
    static ProductModel productOf(const QByteArray &data);

    // Each product under its id: an existing row keeps its place, a new one goes last. Inside
    // a transaction the rows join it, and a failure half-way is the caller's to roll back.
    static void put(SqliteConnection &connection, const std::vector<StoredProduct> &products);
    static void remove(SqliteConnection &connection, const QString &productId);
    static void clear(SqliteConnection &connection);

    // The tables belong to one store (its owner text, kept in a row beside them). Every read
    // and write of them claims them first: tables holding another owner's products are
    // dropped (see drop), so no store ever reads another's. Tables without an owner row are
    // the empty owner's. True when they were dropped.
    static bool claim(SqliteConnection &connection, const QString &owner, const QDateTime &now);
    // Empties both tables whole, without writing each freed page again, and forgets their
    // owner; outside a transaction the write-ahead log is then emptied as well.
    static void drop(SqliteConnection &connection);

    static std::int64_t count(SqliteConnection &connection);
    // Up to `limit` products after the place `afterSeq`, in catalogue order.
    static std::vector<Row> slice(SqliteConnection &connection, std::int64_t afterSeq, int limit);
    // Positions [from, from + count) of the products with that status (lower-cased; empty
    // keeps every status).
    static std::vector<QByteArray> page(SqliteConnection &connection, const QString &statusLower,
                                        qsizetype from, qsizetype count);
    // The first variant in catalogue order holding the code as barcode or SKU, or, with
    // `pluToo`, as PLU code as well.
    static std::optional<CodeRow> lookupCode(SqliteConnection &connection, const QString &code,
                                             bool pluToo);
    static std::optional<QByteArray> find(SqliteConnection &connection, const QString &productId);
};

} // namespace kelvra
