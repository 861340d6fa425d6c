#include "services/printing/esc_pos_generator.h"
#include "services/printing/paper_width.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QByteArray escPosHex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// The encoded text alone: the ticket without its 5-byte head and 6-byte tail.
QByteArray escPosTextBytes(const QString &text)
{
    const QByteArray ticket = EscPosGenerator().generateText(text);
    return ticket.mid(5, ticket.size() - 11);
}

} // namespace

TEST(EscPosGeneratorTest, TicketIsInitialiseAlignTextFeedsAndCut)
{
    const EscPosGenerator generator;
    EXPECT_EQ(generator.generateText(QString()), escPosHex("1B 40 1B 61 00 0A 0A 0A 1D 56 00"));
    EXPECT_EQ(generator.generateText(QStringLiteral("AB"), PosAlign::center),
              escPosHex("1B 40 1B 61 01 41 42 0A 0A 0A 1D 56 00"));
    EXPECT_EQ(generator.generateText(QStringLiteral("a\nb"), PosAlign::right),
              escPosHex("1B 40 1B 61 02 61 0A 62 0A 0A 0A 1D 56 00"));
}

TEST(EscPosGeneratorTest, TextIsLatin1OrAsciiWithQuestionMarksAsAWhole)
{
    const struct {
        QString text;
        const char *bytes;
    } cases[] = {
        {QStringLiteral("Café"), "43 61 66 E9"},
        {QStringLiteral("Café €5"), "43 61 66 3F 20 3F 35"},
        {QStringLiteral("ÿ"), "FF"},
        {QStringLiteral("Tea 🍵"), "54 65 61 20 3F 3F"},
        {QStringLiteral("茶 é"), "3F 20 3F"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escPosTextBytes(c.text), escPosHex(c.bytes)) << c.text.toStdString();
}

TEST(EscPosGeneratorTest, ControlCharactersOfTheTextNeverReachThePrinter)
{
    // Text from a server or a user: each of these would be a command to the printer (cut,
    // drawer kick, initialise, code page, real-time request).
    const struct {
        QString text;
        const char *bytes;
    } cases[] = {
        {QStringLiteral("A\x1B@B"), "41 40 42"},
        {QStringLiteral("\x1DV\x00Zz"), "56 5A 7A"},
        {QStringLiteral("\x1Bp\x00\x19\xFAtea"), "70 FA 74 65 61"},
        {QStringLiteral("a\tb\rc\x10\x04\x01\x1Cx\x7Fy"), "61 62 63 78 79"},
        {QStringLiteral("Caf\u00E9\x85\x9Bz"), "43 61 66 E9 7A"},
        {QStringLiteral("\u20AC\x1Bt"), "3F 74"},
        {QStringLiteral("line 1\nline 2"), "6C 69 6E 65 20 31 0A 6C 69 6E 65 20 32"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(escPosTextBytes(c.text), escPosHex(c.bytes)) << c.text.toStdString();
}

TEST(EscPosGeneratorTest, DrawerKickPulsesBothPinsAndNothingElse)
{
    EXPECT_EQ(EscPosGenerator().openCashDrawer(), escPosHex("1B 70 00 19 FA 1B 70 01 19 FA"));
}

TEST(PaperWidthTest, RollsCarryTheirWidthAndCharactersPerLine)
{
    EXPECT_EQ(paperWidthMillimetres(PaperWidth::mm58), 58);
    EXPECT_EQ(paperWidthCharsPerLine(PaperWidth::mm58), 32);
    EXPECT_EQ(paperWidthMillimetres(PaperWidth::mm80), 80);
    EXPECT_EQ(paperWidthCharsPerLine(PaperWidth::mm80), 48);
    for (const PaperWidth width : {PaperWidth::mm58, PaperWidth::mm80})
        EXPECT_EQ(paperWidthFromName(paperWidthName(width)), width);
    EXPECT_EQ(paperWidthName(PaperWidth::mm80), "mm80");
    EXPECT_EQ(paperWidthFromName(QStringLiteral("80mm")), std::nullopt);
}
