// A listing page read from its text: each element found where it lies, digested as its tree's
// compact text digests, and every shape the fast reader does not take handed to the tree reader.

#include "data/models/product_listing_page.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

Json listingPageProduct(const char *id, const char *title)
{
    return Json{
        {"id", id},
        {"title", title},
        {"variants",
         Json::array({Json{{"id", std::string(id) + "-v"}, {"title", "Each"}, {"price", 2.5}}})},
        {"tags", "a, b"}};
}

QByteArray listingPageText(const ProductListingPage &page, std::size_t at)
{
    const ProductListingPage::Element &element = page.elements[at];
    return page.bytes.mid(element.begin, element.size);
}

} // namespace

TEST(ProductListingPageTest, ElementsAreFoundAndDigestedAsTheirTreesAre)
{
    const Json products =
        Json::array({listingPageProduct("p1", "Tea"), listingPageProduct("p2", "Cola \"x\"")});
    const Json meta{{"current_page", 1}, {"last_page", 7}};
    const struct {
        const char *what;
        QByteArray text;
    } pages[] = {
        {"compact", json::dump(Json{{"data", products}, {"meta", meta}})},
        {"spaced, meta first, other members",
         QByteArray::fromStdString(
             Json{{"meta", meta}, {"links", {{"next", "?page=2"}}}, {"data", products}}.dump(2)) +
             "\n"},
    };
    for (const auto &each : pages) {
        SCOPED_TRACE(each.what);
        const std::optional<ProductListingPage> page = productListingPageOf(each.text);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->elements.size(), 2u);
        EXPECT_EQ(page->meta, meta);
        for (std::size_t i = 0; i < 2; ++i) {
            const QByteArray text = listingPageText(*page, i);
            EXPECT_EQ(json::parse(text), products[i]);
            EXPECT_EQ(page->elements[i].id, QString::fromStdString(products[i]["id"]));
            EXPECT_EQ(page->elements[i].digest, productAnswerDigestOfText(text));
        }
        const bool compact = each.text == json::dump(Json{{"data", products}, {"meta", meta}});
        EXPECT_EQ(page->elements[1].digest == productAnswerDigest(products[1]), compact)
            << "a text digests as its tree written back only when it is spelt so";
    }
    EXPECT_NE(productAnswerDigestOfText(json::dump(products[0])),
              productAnswerDigestOfText(json::dump(listingPageProduct("p1", "Tea!"))));
}

TEST(ProductListingPageTest, EachElementsIdIsTheTextItsTreeHolds)
{
    // Ids read off the element's opening bytes where it is written plainly, parsed otherwise.
    const struct {
        const char *element;
        const char *id;
    } cases[] = {
        {R"({"id":"p1","title":"Tea"})", "p1"},
        {R"({"id":"","title":"Tea"})", ""},
        {R"({"id":"a\"b","title":"Tea"})", "a\"b"},
        {R"({"id":"caf\u00e9","title":"Tea"})", "caf\xc3\xa9"},
        {R"({"id":"back\\slash"})", "back\\slash"},
        {R"({"title":"Tea","id":"p2"})", "p2"},
        {R"({ "id" : "p3" })", "p3"},
        {R"({"id":7,"title":"Tea"})", ""},
        {R"({"idx":"p4","title":"Tea"})", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        const std::optional<ProductListingPage> page =
            productListingPageOf(QByteArray(R"({"data":[)") + c.element + R"(,{"id":"next"}]})");
        ASSERT_TRUE(page);
        ASSERT_EQ(page->elements.size(), 2u);
        EXPECT_EQ(page->elements[0].id, QString::fromUtf8(c.id));
        EXPECT_EQ(page->elements[1].id, QStringLiteral("next"));
    }
}

TEST(ProductListingPageTest, ShapesTheTreeTellsApartAreLeftToIt)
{
    const std::string product = json::dump(listingPageProduct("p1", "Tea")).toStdString();
    const struct {
        const char *what;
        std::string text;
        bool fast;
    } cases[] = {
        {"a list", R"({"data":[)" + product + R"(],"meta":{"last_page":1}})", true},
        {"an empty list", R"({"data":[]})", true},
        {"no list", R"({"data":null,"meta":{"last_page":1}})", false},
        {"no data", R"({"meta":{"last_page":1}})", false},
        {"an element not an object", R"({"data":[)" + product + R"(,3]})", false},
        {"data twice", R"({"data":[],"data":[)" + product + R"(]})", false},
        {"meta not an object", R"({"data":[],"meta":null})", false},
        {"not an object", R"([)" + product + R"(])", false},
        {"cut off", R"({"data":[)" + product.substr(0, 40), false},
        {"text after it", R"({"data":[]} x)", false},
        {"not JSON", "<html>portal</html>", false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(productListingPageOf(QByteArray::fromStdString(each.text)).has_value(),
                  each.fast);
    }
}

TEST(ProductListingPageTest, TheElementsAskedForAreReadOneRefusedProductApart)
{
    Json refused = listingPageProduct("p2", "Bad");
    refused["variants"][0]["price"] = -1;
    Json numbered = listingPageProduct("p3", "Numbered");
    numbered["id"] = 33;
    const QByteArray text =
        json::dump(Json{{"data", Json::array({listingPageProduct("p1", "Tea"), refused, numbered,
                                              listingPageProduct("p4", "Soap")})}});
    const std::optional<ProductListingPage> page = productListingPageOf(text);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->elements[2].id.isEmpty()) << "a number id is the record's to read";

    const ReadableProducts read = readableProductsOfPage(*page, {1, 2, 3});
    EXPECT_EQ(read.listed, 4);
    EXPECT_EQ(read.unreadable, 1);
    EXPECT_EQ(read.unreadableIds, QStringList{"p2"});
    ASSERT_EQ(read.products.size(), 2);
    EXPECT_EQ(read.products[0].id(), "33");
    EXPECT_EQ(read.products[1].id(), "p4");
    EXPECT_EQ(read.answerDigests,
              (std::vector<std::uint64_t>{page->elements[2].digest, page->elements[3].digest}));
}
