// Order field definitions: the reader's defaults and the check every field kind gets.

#include "data/models/order_custom_field_model.h"
#include "data/models/record_format_exception.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

OrderCustomFieldModel orderFieldOf(const char *type, bool required = false,
                                   QStringList options = {})
{
    return OrderCustomFieldModel::fromJson({{"key", "ref"},
                                            {"label", "Reference"},
                                            {"type", type},
                                            {"required", required},
                                            {"options", StringListConverter::toJson(options)}});
}

} // namespace

TEST(OrderCustomFieldModel, ValidationTable)
{
    struct Case {
        const char *name;
        OrderCustomFieldModel field;
        std::optional<QString> value;
        std::optional<QString> error;
    };
    const QString thousand(1000, QLatin1Char('x'));
    const Case cases[] = {
        {"required and missing", orderFieldOf("text", true), std::nullopt,
         QStringLiteral("Reference is required")},
        {"required and blank", orderFieldOf("email", true), QStringLiteral("   "),
         QStringLiteral("Reference is required")},
        {"optional and blank", orderFieldOf("email"), QStringLiteral("  "), std::nullopt},
        {"text of 1000", orderFieldOf("text"), thousand, std::nullopt},
        {"text of 1001", orderFieldOf("text"), thousand + QLatin1Char('x'),
         QStringLiteral("Maximum 1000 characters allowed")},
        {"textarea of 1001", orderFieldOf("textarea"), thousand + QLatin1Char('x'),
         QStringLiteral("Maximum 1000 characters allowed")},
        {"e-mail", orderFieldOf("email"), QStringLiteral("ali@shop.mv"), std::nullopt},
        {"e-mail with a trailing blank", orderFieldOf("email"), QStringLiteral("ali@shop.mv "),
         QStringLiteral("Please enter a valid email address")},
        {"e-mail without a domain", orderFieldOf("email"), QStringLiteral("ali@shop"),
         QStringLiteral("Please enter a valid email address")},
        {"number", orderFieldOf("number"), QStringLiteral(" 12.5 "), std::nullopt},
        {"two decimal points", orderFieldOf("number"), QStringLiteral("1.2.3"),
         QStringLiteral("Please enter a valid number")},
        {"not a number", orderFieldOf("number"), QStringLiteral("nan"),
         QStringLiteral("Please enter a valid number")},
        {"plain date", orderFieldOf("date"), QStringLiteral("2024-02-30"), std::nullopt},
        {"date and time", orderFieldOf("date"), QStringLiteral("2024-02-03T10:15:00Z"),
         std::nullopt},
        {"day first", orderFieldOf("date"), QStringLiteral("03/02/2024"),
         QStringLiteral("Please enter a valid date (YYYY-MM-DD)")},
        {"option", orderFieldOf("select", false, {"Gift", "Staff"}), QStringLiteral("Gift"),
         std::nullopt},
        {"option in another case", orderFieldOf("select", false, {"Gift", "Staff"}),
         QStringLiteral("gift"), QStringLiteral("Please select a valid option")},
        {"no options", orderFieldOf("select"), QStringLiteral("anything"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field.validate(c.value), c.error);
    }
}

TEST(OrderCustomFieldModel, ReaderDefaultsAndRoundTrip)
{
    const OrderCustomFieldModel plain =
        OrderCustomFieldModel::fromJson({{"key", "k"}, {"label", "L"}, {"type", "colour"}});
    EXPECT_EQ(plain.type(), CustomFieldType::text);
    EXPECT_FALSE(plain.required());
    EXPECT_TRUE(plain.showOnPos());
    EXPECT_TRUE(plain.showOnCheckout());
    EXPECT_TRUE(plain.options().isEmpty());

    const OrderCustomFieldModel select = orderFieldOf("select", true, {"A", "B"});
    EXPECT_EQ(select.toJson()["type"], "select");
    EXPECT_EQ(OrderCustomFieldModel::fromJson(select.toJson()), select);

    EXPECT_THROW(OrderCustomFieldModel::fromJson({{"key", 1}, {"label", "L"}}),
                 RecordFormatException);
    EXPECT_THROW(OrderCustomFieldModel::fromJson({{"key", "k"}, {"label", "L"}, {"options", {1}}}),
                 RecordFormatException);
}

TEST(OrderCustomFieldModel, NoteAttributesCarryTrimmedValuesOfTillFieldsOnly)
{
    OrderCustomFieldsState state;
    state.fields = {
        OrderCustomFieldModel::fromJson({{"key", "gift_note"}, {"label", "Gift note"}}),
        OrderCustomFieldModel::fromJson({{"key", "blank"}, {"label", "Blank"}}),
        OrderCustomFieldModel::fromJson(
            {{"key", "web_only"}, {"label", "Web"}, {"show_on_pos", false}, {"required", true}}),
    };
    state.values = {{"gift_note", QStringLiteral(" Happy birthday")},
                    {"blank", QStringLiteral("   ")},
                    {"web_only", QStringLiteral("x")}};
    EXPECT_EQ(state.toNoteAttributes(),
              Json::array({{{"name", "gift_note"}, {"value", "Happy birthday"}}}));
    EXPECT_EQ(state.posFields().size(), 2);
    EXPECT_TRUE(state.hasFields());

    state.values.clear();
    EXPECT_EQ(state.toNoteAttributes(), Json::array());
}
