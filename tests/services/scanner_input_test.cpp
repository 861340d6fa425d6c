#include "services/scanner_input.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

TEST(ScannerInput, NormalizeTrimsAndStripsEachMarkOnce)
{
    struct Case {
        const char *raw;
        int minimum;
        const char *prefix;
        const char *suffix;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"  ^12345$  ", 3, "^", "$", QStringLiteral("12345")},
        {"^12", 3, "^", "$", std::nullopt},
        {"^^123", 3, "^", "", QStringLiteral("^123")},
        {"12^3", 3, "^", "", QStringLiteral("12^3")}, // only at the start
        {"]C1 123 ", 3, "]C1", "", QStringLiteral("123")},
        {"abc", 3, "", "", QStringLiteral("abc")},
        {"ab", 3, "", "", std::nullopt},
        {"   ", 1, "", "", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScannerInput::normalize(QString::fromLatin1(c.raw), c.minimum,
                                          QString::fromLatin1(c.prefix),
                                          QString::fromLatin1(c.suffix)),
                  c.expected)
            << c.raw;
    }
}

TEST(ScannerInput, RapidSequenceNeedsEveryGapWithinTheLimit)
{
    const auto ms = [](qint64 v) { return v * 1000; };
    EXPECT_FALSE(ScannerInput::isRapidSequence({}, 50ms));
    EXPECT_FALSE(ScannerInput::isRapidSequence({ms(0)}, 50ms));
    EXPECT_TRUE(ScannerInput::isRapidSequence({ms(0), ms(50), ms(100)}, 50ms));
    EXPECT_FALSE(ScannerInput::isRapidSequence({ms(0), ms(51), ms(100)}, 50ms));
    EXPECT_FALSE(ScannerInput::isRapidSequence({ms(0), ms(50), ms(101)}, 50ms));
    // A stamp earlier than the one before it is no sequence.
    EXPECT_FALSE(ScannerInput::isRapidSequence({ms(10), ms(5)}, 50ms));
}
