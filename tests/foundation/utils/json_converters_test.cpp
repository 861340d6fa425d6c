#include "foundation/utils/json.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {
Json parsedConverterJson(const char *text)
{
    return Json::parse(text);
}
} // namespace

TEST(JsonConverters, IntConverterTable)
{
    struct Case {
        const char *json;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"\"42\"", 42}, {"\"42.0\"", 0}, {"42.9", 42}, {"-42.9", -42},  {"true", 0},  {"null", 0},
        {"\"-7\"", -7}, {"\"abc\"", 0},  {"[1]", 0},   {"\"12.5\"", 0}, {"12.5", 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IntConverter::fromJson(parsedConverterJson(c.json)), c.expected) << c.json;
}

TEST(JsonConverters, NullableIntConverter)
{
    EXPECT_FALSE(NullableIntConverter::fromJson(parsedConverterJson("\"letters\"")).has_value());
    EXPECT_FALSE(NullableIntConverter::fromJson(parsedConverterJson("null")).has_value());
    EXPECT_EQ(NullableIntConverter::fromJson(parsedConverterJson("7.0")), 7);
    EXPECT_FALSE(NullableIntConverter::fromJson(parsedConverterJson("{}")).has_value());
}

TEST(JsonConverters, DoubleConverterTable)
{
    struct Case {
        const char *json;
        double expected;
    };
    const Case cases[] = {
        {"\"3.5\"", 3.5}, {"\"1e3\"", 1000.0}, {"\"\"", 0.0},    {"3", 3.0},
        {"null", 0.0},    {"\"inf\"", 0.0},    {"\"nan\"", 0.0}, {"\"1,000\"", 0.0},
        {"false", 0.0},   {"\"-.5\"", -0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(DoubleConverter::fromJson(parsedConverterJson(c.json)), c.expected)
            << c.json;
    EXPECT_FALSE(NullableDoubleConverter::fromJson(parsedConverterJson("\"x\"")).has_value());
    EXPECT_FALSE(NullableDoubleConverter::fromJson(parsedConverterJson("null")).has_value());
}

TEST(JsonConverters, NumConverterKeepsIntegerOrReal)
{
    const Number seven = NumConverter::fromJson(parsedConverterJson("\"7\""));
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(seven));
    EXPECT_EQ(std::get<std::int64_t>(seven), 7);
    const Number sevenHalf = NumConverter::fromJson(parsedConverterJson("\"7.5\""));
    ASSERT_TRUE(std::holds_alternative<double>(sevenHalf));
    EXPECT_DOUBLE_EQ(std::get<double>(sevenHalf), 7.5);
    const Number zero = NumConverter::fromJson(parsedConverterJson("null"));
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(zero));
    EXPECT_EQ(NumConverter::toJson(NumConverter::fromJson(parsedConverterJson("2.0"))).dump(),
              "2.0");
}

TEST(JsonConverters, IdConverters)
{
    EXPECT_EQ(IdConverter::fromJson(parsedConverterJson("15")), QStringLiteral("15"));
    EXPECT_EQ(IdConverter::fromJson(parsedConverterJson("\"ab-1\"")), QStringLiteral("ab-1"));
    EXPECT_EQ(IdConverter::fromJson(parsedConverterJson("null")), QString());
    EXPECT_EQ(IdConverter::fromJson(parsedConverterJson("12.0")), QStringLiteral("12.0"));
    EXPECT_EQ(IdConverter::fromJson(parsedConverterJson("true")), QStringLiteral("true"));
    EXPECT_FALSE(NullableIdConverter::fromJson(parsedConverterJson("null")).has_value());
    EXPECT_EQ(NullableIdConverter::fromJson(parsedConverterJson("9")), QStringLiteral("9"));
}

TEST(JsonConverters, StringListConverter)
{
    EXPECT_EQ(StringListConverter::fromJson(parsedConverterJson("\" a, b ,,c \"")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(StringListConverter::fromJson(parsedConverterJson("[\"x\", 3, null]")),
              (QStringList{QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("null")}));
    EXPECT_TRUE(StringListConverter::fromJson(parsedConverterJson("\"\"")).isEmpty());
    EXPECT_TRUE(StringListConverter::fromJson(parsedConverterJson("5")).isEmpty());
    EXPECT_TRUE(StringListConverter::fromJson(parsedConverterJson("null")).isEmpty());
}

TEST(JsonConverters, OrderedJsonKeepsKeyOrderAndNumberForm)
{
    const Json j = Json::parse(R"({"z":1,"a":2.0,"m":1e3})");
    EXPECT_EQ(j.dump(), R"({"z":1,"a":2.0,"m":1000.0})");
    EXPECT_TRUE(json::parse(QByteArray("{not json")).is_discarded());
    EXPECT_TRUE(json::member(Json::array(), "x").is_null());
}
