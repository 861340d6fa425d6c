#include "data/models/record_fields.h"

#include "data/models/micros_field.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/format/formatting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace kelvra {
namespace {

// What a reader gave: cents, absent, or a refusal of the record.
struct Read {
    bool refused = false;
    std::optional<std::int64_t> cents;
};

template<class Kind> Read readWith(const Json &value)
{
    try {
        return Read{.cents = Kind::read(value, QStringLiteral("Test.amount"))};
    } catch (const RecordFormatException &) {
        return Read{.refused = true};
    }
}

constexpr std::optional<std::int64_t> refused = std::nullopt;

struct AmountCase {
    const char *name;
    Json value;
    // Expected cents of the strict signed, strict unsigned and lenient kinds; nullopt: refused.
    std::optional<std::int64_t> strict;
    std::optional<std::int64_t> unsignedOnly;
    std::optional<std::int64_t> lenient;
};

TEST(RecordAmountFields, ReadNumbersAndTextsIntoCentsWithinTheShopsRange)
{
    const AmountCase cases[] = {
        {"real", 12.345, 1235, 1235, 1235},
        {"text", "12.345", 1235, 1235, 1235},
        {"integer", 7, 700, 700, 700},
        {"missing", nullptr, 0, 0, 0},
        {"negative", -5.5, -550, refused, -550},
        {"at the bound", 1e9, 100'000'000'000, 100'000'000'000, 100'000'000'000},
        {"past the bound", 1e17, refused, refused, refused},
        {"far below", -1e17, refused, refused, refused},
        {"not a number", "abc", refused, refused, 0},
        {"nan text", "nan", refused, refused, 0},
        {"inf text", "inf", refused, refused, 0},
        {"grouped", "1,234.50", refused, refused, 0},
        {"flag", true, refused, refused, 0},
        {"list", Json::array(), refused, refused, 0},
    };
    for (const AmountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Read strict = readWith<field::Amount>(c.value);
        const Read unsignedOnly = readWith<field::UnsignedAmount>(c.value);
        const Read lenient = readWith<field::LenientAmount>(c.value);
        EXPECT_EQ(strict.refused ? refused : strict.cents, c.strict);
        EXPECT_EQ(unsignedOnly.refused ? refused : unsignedOnly.cents, c.unsignedOnly);
        EXPECT_EQ(lenient.refused ? refused : lenient.cents, c.lenient);
        // The non-failing reader gives what the strict kinds read, and nothing for the rest.
        const auto present = [&c](std::optional<std::int64_t> cents) {
            return c.value.is_null() ? std::nullopt : cents;
        };
        EXPECT_EQ(field::amountCentsWithin(c.value), present(c.strict));
        EXPECT_EQ(field::amountCentsWithin(c.value, field::AmountSign::unsignedOnly),
                  present(c.unsignedOnly));
    }
}

TEST(RecordAmountFields, OptionalKindsKeepAbsentApartFromZeroAndWriteTheRealOnce)
{
    EXPECT_EQ(readWith<field::OptionalAmount>(nullptr).cents, std::nullopt);
    EXPECT_EQ(readWith<field::OptionalAmount>(0).cents, std::optional<std::int64_t>(0));
    EXPECT_TRUE(readWith<field::OptionalUnsignedAmount>(-0.01).refused);
    EXPECT_EQ(readWith<field::OptionalLenientAmount>("abc").cents, std::nullopt);

    EXPECT_EQ(field::Amount::write(1235), Json(12.35));
    EXPECT_EQ(field::OptionalAmount::write(std::nullopt), Json(nullptr));
    EXPECT_EQ(field::OptionalAmount::write(-550), Json(-5.5));
}

// Unit costs keep six decimals: a pack's cost per piece must not drift to the cent.
TEST(RecordAmountFields, ExactDecimalsKeepSixPlacesWithinTheShopsRange)
{
    struct Case {
        const char *name;
        Json value;
        bool refused;
        std::optional<std::int64_t> micros;
    };
    const Case cases[] = {
        {"a pack cost", 0.416667, false, 416'667},
        {"in text", "12.345678", false, 12'345'678},
        {"whole", 12, false, 12'000'000},
        {"a seventh decimal rounds", 0.1234567, false, 123'457},
        {"minus zero", "-0", false, 0},
        {"at the bound", 1e9, false, 1'000'000'000'000'000},
        {"missing", nullptr, false, std::nullopt},
        {"not a number", "abc", false, std::nullopt},
        {"nan text", "nan", false, std::nullopt},
        {"inf text", "inf", false, std::nullopt},
        {"infinite", std::numeric_limits<double>::infinity(), false, std::nullopt},
        {"past the bound", 1'000'000'000.000001, true, std::nullopt},
        {"too many digits", "123456789012345678901234567890", true, std::nullopt},
        {"a real past the double range", "1e400", false, std::nullopt},
        {"negative", -0.000001, true, std::nullopt},
        {"the largest integer", std::numeric_limits<std::int64_t>::max(), true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = readWith<field::OptionalLenientUnsignedMicros>(c.value);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.cents, c.micros);
    }

    // Written back, the shortest form of the real is the exact decimal.
    const std::pair<std::optional<std::int64_t>, const char *> written[] = {
        {416'667, "0.416667"}, {12'000'000, "12.0"},   {999'999'999'999'999, "999999999.999999"},
        {1, "1e-06"},          {std::nullopt, "null"},
    };
    for (const auto &[micros, text] : written)
        EXPECT_EQ(field::OptionalLenientUnsignedMicros::write(micros).dump(), text);

    // To the cent once, half away from zero.
    const std::pair<std::int64_t, std::int64_t> cents[] = {
        {416'667, 42}, {5'000, 1}, {4'999, 0}, {-5'000, -1}, {-4'999, 0}, {10'000'008, 1000},
    };
    for (const auto &[micros, expected] : cents)
        EXPECT_EQ(field::microsToCents(micros), expected) << micros;
}

TEST(RecordAmountFields, CountsRefuseWhatASumCouldNotHold)
{
    struct CountCase {
        const char *name;
        Json value;
        std::optional<std::int64_t> quantity;
    };
    const CountCase cases[] = {
        {"integer", 3, 3},
        {"real truncated", 2.9, 2},
        {"text", "4", 4},
        {"missing", nullptr, 0},
        {"at the bound", 1'000'000, 1'000'000},
        {"past the bound", 1'000'001, refused},
        {"largest integer", std::int64_t{9223372036854775807}, refused},
        {"negative", -1, refused},
        {"not a number", "abc", refused},
        {"flag", false, refused},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::int64_t> got;
        try {
            got = field::LineQuantity::read(c.value, QStringLiteral("Test.quantity"));
        } catch (const RecordFormatException &) {
            got = refused;
        }
        EXPECT_EQ(got, c.quantity);
    }
}

// Values the answer fuzzers fed the readers, each once a crash, an overflow or a sale for
// nothing: the price, amount and quantity kinds refuse them or read them within the shop's
// range, never as a silent 0 or a wrapped sum.
TEST(RecordAmountFields, FuzzFindingsAreRefusedOrReadWithinTheShopsRange)
{
    struct FuzzCase {
        const char *name;
        Json value;
        // The price in cents, the strict amount in cents, the line quantity; nullopt: refused.
        std::optional<std::int64_t> price;
        std::optional<std::int64_t> amount;
        std::optional<std::int64_t> quantity;
    };
    const FuzzCase cases[] = {
        {"nan text", "nan", refused, refused, refused},
        {"inf text", "inf", refused, refused, refused},
        {"minus inf text", "-inf", refused, refused, refused},
        {"a real past the double range", "1e400", refused, refused, refused},
        {"the largest double", 1.7976931348623157e308, refused, refused, refused},
        {"a negative price", -50, refused, -5000, refused},
        {"past the integer range", 9.5e18, refused, refused, refused},
        {"the largest integer", std::numeric_limits<std::int64_t>::max(), refused, refused,
         refused},
        {"the smallest integer", std::numeric_limits<std::int64_t>::min(), refused, refused,
         refused},
        {"the largest unsigned", std::numeric_limits<std::uint64_t>::max(), refused, refused,
         refused},
        {"grouped digits", "1,234.50", refused, refused, refused},
        {"hex digits", "0x10", refused, refused, refused},
        {"empty text", "", refused, refused, refused},
        {"flag", true, refused, refused, refused},
        {"list", Json::array(), refused, refused, refused},
        {"object", Json::object(), refused, refused, refused},
        {"minus zero", "-0", 0, 0, 0},
        {"three decimals", 12.345, 1235, 1235, 12},
        {"just under a quantity past the bound", 1'000'000.9, 100'000'090, 100'000'090, 1'000'000},
        {"missing", nullptr, 0, 0, 0},
    };
    for (const FuzzCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::int64_t> price;
        try {
            price = field::Price::read(c.value, QStringLiteral("Test.price"));
        } catch (const RecordFormatException &) {
            price = refused;
        }
        std::optional<std::int64_t> nullablePrice;
        try {
            nullablePrice = field::NullablePrice::read(c.value, QStringLiteral("Test.price"));
            if (c.value.is_null())
                EXPECT_FALSE(nullablePrice) << "an absent price stays absent";
            else
                EXPECT_EQ(nullablePrice, price);
        } catch (const RecordFormatException &) {
            EXPECT_EQ(price, refused);
        }
        std::optional<std::int64_t> quantity;
        try {
            quantity = field::LineQuantity::read(c.value, QStringLiteral("Test.quantity"));
        } catch (const RecordFormatException &) {
            quantity = refused;
        }
        const Read amount = readWith<field::Amount>(c.value);
        EXPECT_EQ(price, c.price);
        EXPECT_EQ(amount.refused ? refused : amount.cents, c.amount);
        EXPECT_EQ(quantity, c.quantity);
    }
}

// A weighed line's quantity keeps its decimals; past a line's reach either way it is refused,
// an unreadable one is none.
TEST(RecordAmountFields, DecimalQuantitiesKeepTheirDecimalsWithinALinesReach)
{
    struct Case {
        const char *name;
        Json value;
        bool refused;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"weighed", 1.255, false, 1.255},
        {"text", "0.75", false, 0.75},
        {"at the bound", 1'000'000, false, 1e6},
        {"taken back", -2, false, -2.0},
        {"missing", nullptr, false, std::nullopt},
        {"unreadable", "a lot", false, std::nullopt},
        {"past the bound", 1'000'000.5, true, std::nullopt},
        {"far below", "-1e300", true, std::nullopt},
        {"no readable number", "1e400", false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString where = QStringLiteral("Test.quantity");
        if (c.refused) {
            EXPECT_THROW(field::DecimalQuantity::read(c.value, where), RecordFormatException);
            EXPECT_THROW(field::OptionalDecimalQuantity::read(c.value, where),
                         RecordFormatException);
            continue;
        }
        EXPECT_EQ(field::OptionalDecimalQuantity::read(c.value, where), c.read);
        EXPECT_EQ(field::DecimalQuantity::read(c.value, where), c.read.value_or(0.0));
    }
}

} // namespace
} // namespace kelvra
