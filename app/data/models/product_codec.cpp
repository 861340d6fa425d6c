#include "data/models/product_codec.h"

#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/content_digest.h"
#include "foundation/utils/json.h"
#include "foundation/utils/parallel_chunks.h"

#include <utility>
#include <vector>

namespace kelvra {

namespace {

[[noreturn]] void failCachedProducts()
{
    throw FormatException(QStringLiteral("Cached products are not a JSON array"));
}

bool isCachedProductsBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

QList<ProductModel> productsOfAnswerList(const Json &data)
{
    if (data.is_null())
        return {};
    if (!data.is_array())
        throw FormatException(QStringLiteral("Products answer without a list"));
    QList<ProductModel> out;
    out.reserve(qsizetype(data.size()));
    for (const Json &element : data)
        out.append(ProductModel::fromJson(element));
    return out;
}

void readListedProduct(const Json &element, std::uint64_t answerDigest, ReadableProducts &into)
{
    try {
        into.products.append(ProductModel::fromJson(element));
        into.answerDigests.push_back(answerDigest);
        return;
    } catch (const RecordFormatException &) {
    } catch (const FormatException &) {
    } catch (const Json::exception &) {
    }
    ++into.unreadable;
    // The id as the record would have read it.
    const QString id =
        element.is_object() ? IdConverter::fromJson(json::member(element, "id")) : QString();
    if (!id.isEmpty())
        into.unreadableIds.append(id);
    else
        ++into.unreadableWithoutId;
}

ReadableProducts readableProductsOfAnswerList(const Json &data)
{
    ReadableProducts out;
    if (data.is_null())
        return out;
    if (!data.is_array())
        throw FormatException(QStringLiteral("Products answer without a list"));
    out.listed = qsizetype(data.size());
    out.products.reserve(out.listed);
    out.answerDigests.reserve(std::size_t(out.listed));
    for (const Json &element : data)
        readListedProduct(element, productAnswerDigest(element), out);
    return out;
}

std::uint64_t productAnswerDigestSeed()
{
    static const std::uint64_t seed = [] {
        const ProductModel sample(ProductModel::Fields{.images = {ProductImage()},
                                                       .variants = {VariantModel()},
                                                       .options = {ProductOption()}});
        return digestOfBytes(json::dump(sample.toJson()));
    }();
    return seed;
}

std::uint64_t productAnswerDigest(const Json &element)
{
    return digestOfBytes(json::dump(element), productAnswerDigestSeed());
}

const Json &recordOfAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(QStringLiteral("Answer without a record"));
    return data;
}

Json withoutNullMembers(const Json &map)
{
    Json out = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.value().is_null() || (it.value().is_array() && it.value().empty()))
            continue;
        out[it.key()] = it.value();
    }
    return out;
}

QList<ProductModel> decodeCachedProducts(const QByteArray &bytes)
{
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size && isCachedProductsBlank(data[at]))
        ++at;
    if (at >= size || data[at] != '[')
        failCachedProducts();
    ++at;

    // First the extent of each top-level element (strings and nesting tracked), then the
    // elements read side by side: only one product's JSON tree exists per thread at a time.
    std::vector<std::pair<qsizetype, qsizetype>> elements;
    qsizetype start = -1;
    int depth = 0;
    bool inString = false;
    bool closed = false;
    for (; at < size; ++at) {
        const char c = data[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (isCachedProductsBlank(c))
            continue;
        if (start < 0) {
            if (c == ']' && elements.empty() && depth == 0) {
                closed = true;
                break;
            }
            start = at;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                if (c != ']')
                    failCachedProducts();
                elements.emplace_back(start, at);
                closed = true;
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            elements.emplace_back(start, at);
            start = -1;
        }
    }
    if (!closed)
        failCachedProducts();
    for (++at; at < size; ++at) {
        if (!isCachedProductsBlank(data[at]))
            failCachedProducts();
    }

    std::vector<ProductModel> read(elements.size());
    forEachChunk(qsizetype(elements.size()), 2000, [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i) {
            const auto [from, to] = elements[std::size_t(i)];
            read[std::size_t(i)] = ProductModel::fromJson(
                json::parse(QByteArray::fromRawData(data + from, to - from)));
        }
    });
    QList<ProductModel> products;
    products.reserve(qsizetype(read.size()));
    for (ProductModel &product : read)
        products.append(std::move(product));
    return products;
}

QByteArray encodeCachedProducts(const QList<ProductModel> &products)
{
    const qsizetype count = products.size();
    const qsizetype slices = std::max<qsizetype>(1, std::min<qsizetype>(64, count / 1000));
    std::vector<QByteArray> parts(static_cast<std::size_t>(slices));
    forEachChunk(slices, 1, [&](qsizetype begin, qsizetype end) {
        for (qsizetype s = begin; s < end; ++s) {
            QByteArray &part = parts[std::size_t(s)];
            for (qsizetype i = count * s / slices; i < count * (s + 1) / slices; ++i) {
                if (i > 0)
                    part.append(',');
                part.append(json::dump(products[i].toJson()));
            }
        }
    });
    QByteArray out;
    qsizetype total = 2;
    for (const QByteArray &part : parts)
        total += part.size();
    out.reserve(total);
    out.append('[');
    for (const QByteArray &part : parts)
        out.append(part);
    out.append(']');
    return out;
}

QList<CollectionModel> decodeCachedCollections(const QString &text)
{
    const Json parsed = json::parse(text);
    if (!parsed.is_array())
        return {};
    QList<CollectionModel> out;
    for (const Json &element : parsed)
        out.append(CollectionModel::fromJson(element));
    return out;
}

QString encodeCachedCollections(const QList<CollectionModel> &collections)
{
    Json stored = Json::array();
    for (const CollectionModel &collection : collections)
        stored.push_back(collection.toJson());
    return QString::fromUtf8(json::dump(stored));
}

std::optional<QStringList> decodeCachedCollectionIds(const QString &text)
{
    const Json parsed = json::parse(text);
    if (!parsed.is_array())
        return std::nullopt;
    QStringList ids;
    for (const Json &id : parsed) {
        if (!id.is_string())
            throw FormatException(QStringLiteral("Collection ids not texts"));
        ids << json::toQString(id);
    }
    return ids;
}

QString encodeCachedCollectionIds(const QStringList &ids)
{
    Json stored = Json::array();
    for (const QString &id : ids)
        stored.push_back(id.toStdString());
    return QString::fromUtf8(json::dump(stored));
}

} // namespace kelvra
