// The digest tells apart what differs in any way a reader could see, and only that.

#include "foundation/utils/content_digest.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(ContentDigestTest, TreesDigestAlikeExactlyWhenTheyHoldTheSame)
{
    const Json base = Json::parse(R"({"id":"p1","title":"Tea","tags":["a","b"],
        "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":true}]})");
    EXPECT_EQ(digestOfJson(base), digestOfJson(Json::parse(base.dump())));
    EXPECT_NE(digestOfJson(base), digestOfJson(base, 1)) << "another seed";
    const struct {
        const char *what;
        const char *text;
    } differing[] = {
        {"a value", R"({"id":"p1","title":"Tea!","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":true}]})"},
        {"a number", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[{"price":1.51,"stock":3,"sku":null,"taxable":true}]})"},
        {"a number's kind", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3.0,"sku":null,"taxable":true}]})"},
        {"a text for a number", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[{"price":1.5,"stock":"3","sku":null,"taxable":true}]})"},
        {"a null left out", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3,"taxable":true}]})"},
        {"a flag", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":false}]})"},
        {"texts joined", R"({"id":"p1","title":"Tea","tags":["ab"],
            "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":true}]})"},
        {"members in another order", R"({"title":"Tea","id":"p1","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":true}]})"},
        {"a key renamed", R"({"id":"p1","name":"Tea","tags":["a","b"],
            "variants":[{"price":1.5,"stock":3,"sku":null,"taxable":true}]})"},
        {"a list for an object", R"({"id":"p1","title":"Tea","tags":["a","b"],
            "variants":[[1.5,3,null,true]]})"},
    };
    for (const auto &each : differing)
        EXPECT_NE(digestOfJson(base), digestOfJson(Json::parse(each.text))) << each.what;
}

TEST(ContentDigestTest, BytesDigestByEveryByteAndTheirLength)
{
    const QByteArray text = "{\"id\":\"p1\",\"title\":\"A longer product title\"}";
    EXPECT_EQ(digestOfBytes(text), digestOfBytes(QByteArray(text)));
    for (qsizetype at = 0; at < text.size(); ++at) {
        QByteArray changed = text;
        changed[at] = char(changed[at] ^ 0x01);
        EXPECT_NE(digestOfBytes(changed), digestOfBytes(text)) << at;
    }
    EXPECT_NE(digestOfBytes(QByteArray("ab")), digestOfBytes(QByteArray("ab\0", 3)));
    EXPECT_NE(digestOfBytes(QByteArray()), digestOfBytes(QByteArray("", 1)));
}
