#include "foundation/utils/colour_text.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

struct ColourTextCase {
    const char *text;
    QRgb expected;
};

} // namespace

TEST(ColourFromHexText, ReadsSixDigitsLenientlyAndShowsAnythingElseGrey)
{
    const ColourTextCase cases[] = {
        {"#1E40AF", 0xFF1E40AF}, {" #1E40AF ", 0xFF1E40AF}, {"1e40af", 0xFF1E40AF},
        {"#1e40AF", 0xFF1E40AF}, {"#abc", 0xFF9CA3AF},      {"#ff1E40AF", 0xFF9CA3AF},
        {"red", 0xFF9CA3AF},     {"", 0xFF9CA3AF},          {"##1E40AF", 0xFF9CA3AF},
        {"#12345g", 0xFF9CA3AF},
    };
    for (const ColourTextCase &c : cases)
        EXPECT_EQ(colourFromHexText(QString::fromLatin1(c.text)).rgba(), c.expected) << c.text;
}

TEST(ColourFromAlphaHexText, PutsAnOpaqueAlphaInFrontAndKeepsAGivenOne)
{
    const ColourTextCase cases[] = {
        {"#1F6E20", 0xFF1F6E20},      {"1F6E20", 0xFF1F6E20}, {"#801F6E20", 0x801F6E20},
        {"not a colour", 0xFF9CA3AF}, {"", 0xFF9CA3AF},       {"#", 0x000000FF},
        {"#12", 0x0000FF12},
    };
    for (const ColourTextCase &c : cases)
        EXPECT_EQ(colourFromAlphaHexText(QString::fromLatin1(c.text)).rgba(), c.expected) << c.text;
}

TEST(ColourHexText, WritesLowerCaseSixDigitsWithoutAlpha)
{
    EXPECT_EQ(colourHexText(QColor::fromRgba(0x801E40AF)), QStringLiteral("#1e40af"));
    EXPECT_EQ(colourHexText(QColor::fromRgb(0, 10, 255)), QStringLiteral("#000aff"));
    // An unreadable text written back is the grey in the writer's form.
    EXPECT_EQ(colourHexText(colourFromHexText(QStringLiteral("#abc"))), QStringLiteral("#9ca3af"));
}

TEST(ColourFromSettingText, ReadsTheFirstHashAwayAndIgnoresOnlyTrailingSpaces)
{
    const ColourTextCase cases[] = {
        {"#1e40af", 0xFF1E40AF},
        {"1e40af", 0xFF1E40AF},
        {"#801e40af", 0x801E40AF},
        // Three digits are not expanded: "ff" in front makes 0xffabc, a transparent colour.
        {"#abc", 0x000FFABC},
        {"", 0x000000FF},
        {"red", 0xFF9CA3AF},
        {"rgb(0,0,0)", 0xFF9CA3AF},
        {" #1e40af", 0xFF9CA3AF},
        {"#1e40af ", 0xFF1E40AF},
        {"1e#40af", 0xFF1E40AF},
        {"##1e40af", 0xFF9CA3AF},
    };
    for (const ColourTextCase &c : cases)
        EXPECT_EQ(colourFromSettingText(QString::fromLatin1(c.text)).rgba(), c.expected) << c.text;
}
