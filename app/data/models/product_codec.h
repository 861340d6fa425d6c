#pragma once
// Products and collections as JSON, both ways: the members of the server's answers read into
// records, the bodies sent without their empty members, and the catalogue's rows in the
// key-value cache. The old "products_all" row (read once, when a file moves to the catalogue
// tables) is a JSON array of products in their JSON form; a large catalogue is read one
// element at a time, so only one product's JSON tree exists at once. Pure: no I/O, any thread.

#include "data/models/product_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

// ---- answers
// A list member as the answers carry it: null is an empty list, anything else but a list
// throws (a malformed answer).
QList<ProductModel> productsOfAnswerList(const Json &data);
// As productsOfAnswerList, but one product that cannot be read (a negative price, a missing
// id) is left out and counted: it never costs the others of its list.
struct ReadableProducts {
    QList<ProductModel> products;
    // One per product: the digest of the element it was read from (see productAnswerDigest).
    std::vector<std::uint64_t> answerDigests;
    // Of each product left out, its id where it has one.
    QStringList unreadableIds;
    qsizetype unreadable = 0;
    // Left out without an id to tell it by.
    qsizetype unreadableWithoutId = 0;
    // Elements of the list, read or not.
    qsizetype listed = 0;
};
ReadableProducts readableProductsOfAnswerList(const Json &data);
// One element of such a list into `into`, read or left out and counted.
void readListedProduct(const Json &element, std::uint64_t answerDigest, ReadableProducts &into);
// The digest of a product's element of an answer as its compact text, seeded with the
// record's own form, so a build that reads products otherwise never takes another's digests
// for its own.
std::uint64_t productAnswerDigest(const Json &element);
std::uint64_t productAnswerDigestSeed();
// The answer's "data" object; throws when it is not one.
const Json &recordOfAnswer(const Json &answer);

// ---- bodies
// The top level of a body without its null members and empty lists.
Json withoutNullMembers(const Json &map);

// ---- cached rows
// Throws on text that is not a JSON array of product objects.
QList<ProductModel> decodeCachedProducts(const QByteArray &bytes);
QByteArray encodeCachedProducts(const QList<ProductModel> &products);

// Text that is not a JSON array (unreadable text too) reads as none.
QList<CollectionModel> decodeCachedCollections(const QString &text);
QString encodeCachedCollections(const QList<CollectionModel> &collections);

// The ids of one collection's products. Null when the text is not a JSON array (unreadable
// text too); throws on an id that is not a text.
std::optional<QStringList> decodeCachedCollectionIds(const QString &text);
QString encodeCachedCollectionIds(const QStringList &ids);

} // namespace kelvra
