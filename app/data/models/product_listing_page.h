#pragma once
// A page of the product listing read from its bytes without decoding its products: where each
// product's element lies in the text, its digest and its id. A refresh of a catalogue that did
// not change finds every product held as that same answer and decodes none of them; only the
// elements it does not hold are made into records. Pure: no I/O, any thread.

#include "data/models/product_codec.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

struct ProductListingPage {
    struct Element {
        qsizetype begin = 0;
        qsizetype size = 0;
        // Empty when the element's id is not a text: such an element is always decoded.
        QString id;
        std::uint64_t digest = 0;
    };
    // The page's text; the elements lie in it.
    QByteArray bytes;
    std::vector<Element> elements;
    // The answer's "meta" member; null when it has none.
    Json meta;
};

// The page read as above; null when it is of a shape that only the whole tree tells apart (no
// list, an element that is not an object, a repeated member, text the fast reader refuses):
// the caller then reads it whole, as readableProductsOfAnswerList does.
std::optional<ProductListingPage> productListingPageOf(QByteArray bytes);

// The digest of an element's text, seeded as productAnswerDigest is: the same for a text and
// for its tree written back compactly.
std::uint64_t productAnswerDigestOfText(QByteArrayView text);

// The elements at those positions read as readableProductsOfAnswerList reads its list, each
// product with its element's digest; `listed` counts the whole page.
ReadableProducts readableProductsOfPage(const ProductListingPage &page,
                                        const std::vector<std::size_t> &positions);

} // namespace kelvra
