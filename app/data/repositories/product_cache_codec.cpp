#include "data/repositories/product_cache_codec.h"

#include "core/errors/exceptions.h"
#include "core/utils/json.h"

namespace kelvra {

namespace {

[[noreturn]] void failCachedProducts()
{
    throw FormatException(QStringLiteral("Cached products are not a JSON array"));
}

bool isJsonBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

QList<ProductModel> decodeCachedProducts(const QByteArray &bytes)
{
    const char *const data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size && isJsonBlank(data[at]))
        ++at;
    if (at >= size || data[at] != '[')
        failCachedProducts();
    ++at;

    QList<ProductModel> products;
    // Walk to the end of each top-level element (strings and nesting tracked), then read it.
    qsizetype start = -1;
    int depth = 0;
    bool inString = false;
    for (; at < size; ++at) {
        const char c = data[at];
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (isJsonBlank(c))
            continue;
        if (start < 0) {
            if (c == ']' && products.isEmpty() && depth == 0)
                break;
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
                products.append(ProductModel::fromJson(json::parse(
                    QByteArray::fromRawData(data + start, at - start))));
                start = -1;
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            products.append(ProductModel::fromJson(
                json::parse(QByteArray::fromRawData(data + start, at - start))));
            start = -1;
        }
    }
    if (at >= size || data[at] != ']' || inString)
        failCachedProducts();
    for (++at; at < size; ++at) {
        if (!isJsonBlank(data[at]))
            failCachedProducts();
    }
    return products;
}

QByteArray encodeCachedProducts(const QList<ProductModel> &products)
{
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(json::dump(products[i].toJson()));
    }
    out.append(']');
    return out;
}

} // namespace kelvra
