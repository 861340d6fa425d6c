#include "foundation/utils/card_number.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

TEST(CardNumber, RunsOfThirteenToNineteenDigitsPassingLuhnAreCardNumbers)
{
    struct Case {
        const char *text;
        bool card;
    };
    const Case cases[] = {
        {"4111111111111111", true},      // 16 digits, Luhn
        {"4111 1111 1111 1111", true},   // grouped by blanks
        {"4111-1111-1111-1111", true},   // grouped by hyphens
        {"  378282246310005 ", true},    // 15 digits, trimmed
        {"4222222222222", true},         // 13 digits
        {"4111111111111112", false},     // fails Luhn
        {"411111111111", false},         // 12 digits
        {"41111111111111111111", false}, // 20 digits
        {"4111  1111 1111 1111", false}, // two blanks are no group break
        {"TRX-4111111111111111", false}, // not a number as a whole
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(looksLikeCardNumber(QString::fromLatin1(c.text)), c.card) << c.text;
}

TEST(CardNumber, MasksEveryCardRunInsideATextAndLeavesOtherDigits)
{
    const QString mask = QStringLiteral("[X]");
    EXPECT_EQ(maskCardNumbers(QStringLiteral("paid 4111 1111 1111 1111, ref 123456"), mask),
              QStringLiteral("paid [X], ref 123456"));
    EXPECT_EQ(maskCardNumbers(QStringLiteral("a4111111111111111b 5555555555554444"), mask),
              QStringLiteral("a[X]b [X]"));
    EXPECT_EQ(maskCardNumbers(QStringLiteral("order 4111111111111112 of 2026-12-28"), mask),
              QStringLiteral("order 4111111111111112 of 2026-12-28"));
}

} // namespace
} // namespace kelvra
