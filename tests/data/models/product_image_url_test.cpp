// Which photo a product variant shows: the product's image linked to it, the variant's own,
// then the product's first.

#include "data/models/product_image_url.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

ProductModel imageUrlProduct(Json images)
{
    return ProductModel::fromJson(Json{{"id", "p1"},
                                       {"title", "Mug"},
                                       {"images", std::move(images)},
                                       {"variants", Json::array()}});
}

VariantModel imageUrlVariant(const char *id, Json extra = Json::object())
{
    Json variant{{"id", id}, {"title", "Default"}, {"price", 1.0}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        variant[it.key()] = it.value();
    return VariantModel::fromJson(variant);
}

} // namespace

TEST(ProductImageUrl, LinkedImageThenOwnImageThenFirst)
{
    const ProductModel product = imageUrlProduct(Json::array(
        {{{"id", "i1"}, {"src", "https://cdn/a.png"}, {"variant_ids", Json::array({"7"})}},
         {{"id", "i2"}, {"src", "https://cdn/b.png"}, {"variant_ids", Json::array({"8"})}}}));
    EXPECT_EQ(resolveVariantImageUrl(product, imageUrlVariant("8")), "https://cdn/b.png");
    EXPECT_EQ(resolveVariantImageUrl(product, imageUrlVariant("7")), "https://cdn/a.png");
    // Not linked: its own image record, else its address, else the product's first.
    EXPECT_EQ(resolveVariantImageUrl(
                  product, imageUrlVariant("9", {{"image", {{"id", "x"}, {"src", "https://own"}}},
                                                 {"image_url", "https://address"}})),
              "https://own");
    EXPECT_EQ(
        resolveVariantImageUrl(product, imageUrlVariant("9", {{"image_url", "https://address"}})),
        "https://address");
    EXPECT_EQ(resolveVariantImageUrl(product, imageUrlVariant("9")), "https://cdn/a.png");
    EXPECT_EQ(resolveVariantImageUrl(product), "https://cdn/a.png");

    // A linked image without an address does not count; the first one is given even empty.
    const ProductModel blank = imageUrlProduct(
        Json::array({{{"id", "i1"}, {"src", ""}, {"variant_ids", Json::array({"7"})}}}));
    EXPECT_EQ(resolveVariantImageUrl(blank, imageUrlVariant("7")), QString());
    EXPECT_EQ(resolveVariantImageUrl(imageUrlProduct(Json::array()), imageUrlVariant("7")),
              std::nullopt);
}
