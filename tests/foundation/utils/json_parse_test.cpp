#include "foundation/utils/json.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

QByteArray nestedParseText(int depth, const char *open, const char *inner, const char *close)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// A wide object whose later members repeat earlier keys, past any small-object shortcut.
QByteArray wideParseObject()
{
    QByteArray text = "{";
    for (int i = 0; i < 100; ++i)
        text += "\"k" + QByteArray::number(i % 70) + "\":" + QByteArray::number(i) + ",";
    text += "\"last\":{\"b\":1,\"a\":2,\"b\":3}}";
    return text;
}

} // namespace

// The library's own reader is the reference: same values, same key order, same number kinds.
TEST(JsonParse, ReadsEveryShapeAsTheLibraryDoes)
{
    const QByteArray texts[] = {
        R"({"z":1,"a":2.0,"m":1e3,"n":-4,"u":18446744073709551615,"s":"\u00e9\n"})",
        R"([[],{},[{}],{"a":[]},null,true,false,"",0,-0.0])",
        R"({"a":{"b":{"c":[1,{"d":"deep"},3]},"e":2},"f":[[1,2],[3]],"g":{}})",
        R"({"a":1,"b":2,"a":3})", // a repeated key keeps its place and takes the last value
        R"({"x":{"k":1},"x":[2]})",
        "  \"only text\"  ",
        "2",
        "2.0",
        wideParseObject(),
    };
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.left(80).toStdString());
        const Json ours = json::parse(text);
        const Json library = Json::parse(text.constBegin(), text.constEnd());
        EXPECT_EQ(ours.dump(), library.dump());
        EXPECT_EQ(ours, library);
    }
    EXPECT_EQ(json::parse(QByteArray(R"({"a":1,"b":2,"a":3})")).dump(), R"({"a":3,"b":2})");
}

TEST(JsonParse, TextThatIsNotJsonIsDiscarded)
{
    const QByteArray texts[] = {"",    "   ",        "{",   "[1,]",    "{\"a\" 1}",
                                "1 2", "{\"a\":1}}", "nul", "[\"open", "{\"a\":[1,{\"b\":}]}"};
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.toStdString());
        bool tooDeep = true;
        EXPECT_TRUE(json::parse(text, tooDeep).is_discarded());
        EXPECT_FALSE(tooDeep);
    }
    EXPECT_TRUE(json::parse(QStringLiteral("{")).is_discarded());
}

TEST(JsonParse, NestingPastTheLimitIsRefused)
{
    struct Case {
        QByteArray text;
        bool refused;
    };
    const int limit = json::kMaxNesting;
    const Case cases[] = {
        {nestedParseText(limit, "[", "1", "]"), false},
        {nestedParseText(limit, "{\"k\":", "1", "}"), false},
        {nestedParseText(limit - 1, "{\"k\":", "[]", "}"), false},
        {nestedParseText(limit + 1, "[", "1", "]"), true},
        {nestedParseText(limit, "{\"k\":", "{}", "}"), true},
        // Refused where the limit is passed: the broken rest is never read.
        {nestedParseText(limit + 1, "[", "", "") + "garbage", true},
        {nestedParseText(100'000, "[", "1", "]"), true},
        {nestedParseText(100'000, "{\"k\":", "1", ",\"x\":1}"), true},
        {nestedParseText(60'000, "{\"a\":[", "1", "]}"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(12).toStdString() + " size " + std::to_string(c.text.size()));
        bool tooDeep = !c.refused;
        const Json parsed = json::parse(c.text, tooDeep);
        EXPECT_EQ(tooDeep, c.refused);
        EXPECT_EQ(parsed.is_discarded(), c.refused);
        EXPECT_EQ(json::parse(QString::fromUtf8(c.text)).is_discarded(), c.refused);
    }

    // What is accepted is whole: the innermost value is there at full depth.
    const Json deepest = json::parse(nestedParseText(limit, "{\"k\":", "\"end\"", "}"));
    const Json *at = &deepest;
    for (int i = 0; i < limit; ++i)
        at = &fieldOf((*at), "k");
    EXPECT_EQ(*at, Json("end"));
}
