#include "data/models/product_listing_page.h"

#include "foundation/utils/content_digest.h"

#include <QtCore/QChar>
#include <simdjson.h>

#include <string_view>

namespace kelvra {

namespace {

namespace listing_ondemand = simdjson::ondemand;

// Any shape the fast reader does not take as it is: the page is read whole instead.
struct ProductListingPageFallback {};

void listingPageCheck(simdjson::error_code error)
{
    if (error)
        throw ProductListingPageFallback{};
}

// The element's id when it is a text (the record reads a number as its digits, which the
// tree reader tells best: such an element is decoded).
QString listingElementId(listing_ondemand::parser &parser, const char *text, std::size_t size,
                         std::size_t capacity)
{
    listing_ondemand::document element;
    listingPageCheck(parser.iterate(text, size, capacity).get(element));
    listing_ondemand::object object;
    listingPageCheck(element.get_object().get(object));
    listing_ondemand::value id;
    if (object.find_field("id").get(id))
        return QString();
    std::string_view value;
    if (id.get_string().get(value))
        return QString();
    return QString::fromUtf8(value.data(), qsizetype(value.size()));
}

// The id of an element that opens with it as a plain text (`{"id":"..."` without escapes),
// as the page is written almost always, read off its bytes; any other element is parsed for
// it (the page's parse already checked the text: those bytes are the id the parser reads).
QString listingElementIdOf(listing_ondemand::parser &parser, std::string_view raw,
                           std::size_t capacity)
{
    constexpr std::string_view opening = R"({"id":")";
    if (raw.substr(0, opening.size()) == opening) {
        const std::size_t end = raw.find_first_of(R"("\)", opening.size());
        if (end != std::string_view::npos && raw[end] == '"')
            return QString::fromUtf8(raw.data() + opening.size(), qsizetype(end - opening.size()));
    }
    return listingElementId(parser, raw.data(), raw.size(), capacity);
}

} // namespace

std::uint64_t productAnswerDigestOfText(QByteArrayView text)
{
    return digestOfBytes(text, productAnswerDigestSeed());
}

std::optional<ProductListingPage> productListingPageOf(QByteArray bytes)
{
    ProductListingPage page;
    const qsizetype size = bytes.size();
    // The fast reader reads a little past the end of the text.
    bytes.resize(size + qsizetype(simdjson::SIMDJSON_PADDING));
    bytes.resize(size);
    page.bytes = std::move(bytes);
    const char *text = page.bytes.constData();
    const std::size_t capacity = std::size_t(page.bytes.capacity());
    if (capacity < std::size_t(size) + simdjson::SIMDJSON_PADDING)
        return std::nullopt;
    // The fast reader looks no further than the object: what follows it is the tree's to refuse.
    qsizetype end = size;
    while (end > 0 && QChar::isSpace(uchar(text[end - 1])))
        --end;
    if (end == 0 || text[end - 1] != '}')
        return std::nullopt;
    try {
        thread_local listing_ondemand::parser parser;
        thread_local listing_ondemand::parser elementParser;
        listing_ondemand::document document;
        listingPageCheck(parser.iterate(text, std::size_t(size), capacity).get(document));
        listing_ondemand::object top;
        listingPageCheck(document.get_object().get(top));
        bool sawData = false;
        bool sawMeta = false;
        for (auto field : top) {
            std::string_view key;
            listingPageCheck(field.unescaped_key().get(key));
            listing_ondemand::value value;
            listingPageCheck(field.value().get(value));
            if (key == "meta") {
                if (sawMeta)
                    throw ProductListingPageFallback{};
                sawMeta = true;
                listing_ondemand::object meta;
                listingPageCheck(value.get_object().get(meta));
                std::string_view raw;
                listingPageCheck(meta.raw_json().get(raw));
                page.meta = json::parse(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())));
                if (page.meta.is_discarded())
                    throw ProductListingPageFallback{};
                continue;
            }
            if (key != "data")
                continue;
            if (sawData)
                throw ProductListingPageFallback{};
            sawData = true;
            listing_ondemand::array list;
            listingPageCheck(value.get_array().get(list));
            for (auto item : list) {
                listing_ondemand::object element;
                listingPageCheck(item.get_object().get(element));
                std::string_view raw;
                listingPageCheck(element.raw_json().get(raw));
                // Padded: the page's text goes on after the element, and its padding after it.
                const std::size_t begin = std::size_t(raw.data() - text);
                ProductListingPage::Element each;
                each.begin = qsizetype(begin);
                each.size = qsizetype(raw.size());
                each.id = listingElementIdOf(elementParser, raw, capacity - begin);
                each.digest = productAnswerDigestOfText(QByteArrayView(raw.data(), each.size));
                page.elements.push_back(std::move(each));
            }
        }
        // No list: the tree reader tells "no list" from a list of another shape.
        if (!sawData)
            return std::nullopt;
    } catch (const ProductListingPageFallback &) {
        return std::nullopt;
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    return page;
}

ReadableProducts readableProductsOfPage(const ProductListingPage &page,
                                        const std::vector<std::size_t> &positions)
{
    ReadableProducts out;
    out.listed = qsizetype(page.elements.size());
    out.products.reserve(qsizetype(positions.size()));
    out.answerDigests.reserve(positions.size());
    for (const std::size_t position : positions) {
        const ProductListingPage::Element &element = page.elements[position];
        const Json tree = json::parse(
            QByteArray::fromRawData(page.bytes.constData() + element.begin, element.size));
        readListedProduct(tree, element.digest, out);
    }
    return out;
}

} // namespace kelvra
