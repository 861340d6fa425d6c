// Texts in short space: names cut at words in whole lines, amounts drawn smaller but whole.

#include "ui_common/fitted_text.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

QFont fittedTextFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(16);
    return font;
}

qreal advance(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

TEST(FittedText, NamesAreCutAtWordsInWholeLines)
{
    const QFont font = fittedTextFont();
    const QString title = QStringLiteral("Basmati rice 5 kg family pack");
    const qreal wide = advance(font, title) + 4;
    const qreal narrow = advance(font, QStringLiteral("Basmati rice ")) + 2;
    const struct {
        qreal width;
        int lines;
        QStringList expected;
    } cases[] = {
        {wide, 2, {title}},
        {narrow,
         2,
         {QStringLiteral("Basmati rice"),
          QFontMetricsF(font).elidedText(QStringLiteral("5 kg family pack"), Qt::ElideRight,
                                         narrow)}},
        {narrow, 1, {QFontMetricsF(font).elidedText(title, Qt::ElideRight, narrow)}},
        {narrow,
         5,
         {QStringLiteral("Basmati rice"), QStringLiteral("5 kg family"), QStringLiteral("pack")}},
    };
    for (const auto &c : cases) {
        const QStringList shown = elidedLines(title, font, c.width, c.lines);
        EXPECT_EQ(shown, c.expected) << c.lines;
        for (const QString &line : shown)
            EXPECT_LE(advance(font, line), c.width) << line.toStdString();
    }
    EXPECT_TRUE(elidedLines(QStringLiteral("   "), font, wide, 2).isEmpty());
    // One long word still breaks inside the first line instead of running out of it.
    const QStringList word = elidedLines(QStringLiteral("Supercalifragilistic"), font, 60, 2);
    ASSERT_EQ(word.size(), 2);
    EXPECT_LE(advance(font, word.front()), 60);

    // A line break starts a line of its own; on the last line what follows runs on and is cut.
    const QString two = QStringLiteral("Drawer needs attention\nDisplay is not open");
    EXPECT_EQ(elidedLines(two, font, 1000, 2),
              QStringList({QStringLiteral("Drawer needs attention"),
                           QStringLiteral("Display is not open")}));
    EXPECT_EQ(elidedLines(two, font, 1000, 1),
              QStringList({QStringLiteral("Drawer needs attention Display is not open")}));
    const QStringList three = elidedLines(QStringLiteral("One\nTwo\nThree"), font, 1000, 2);
    ASSERT_EQ(three.size(), 2);
    EXPECT_EQ(three.front(), QStringLiteral("One"));
    EXPECT_EQ(three.back(), QStringLiteral("Two Three"));
}

// A two-line name's height follows its text, font and margins at every width asked, however
// often the same widths are asked in between.
TEST(FittedText, ANamesHeightFollowsItsTextFontAndMargins)
{
    const QFont font = fittedTextFont();
    const QString shortName = QStringLiteral("Rice");
    const QString longName = QStringLiteral("Basmati rice 5 kg family pack");
    const int width = int(advance(font, QStringLiteral("Basmati rice "))) + 2;
    const int line = QFontMetrics(font).lineSpacing();
    ElidedLabel label(shortName, 2);
    label.setFont(font);
    const int widths[] = {width, width * 4, width + 1, width + 2, width + 3};
    for (int asked : widths)
        EXPECT_EQ(label.heightForWidth(asked), line) << asked;
    label.setText(longName);
    EXPECT_EQ(label.heightForWidth(width), 2 * line);
    EXPECT_EQ(label.heightForWidth(width * 4), line);
    label.setText(shortName);
    EXPECT_EQ(label.heightForWidth(width), line);
    label.setText(longName);
    const int half = int(advance(font, longName) / 2) + 8;
    ASSERT_EQ(label.heightForWidth(half), 2 * line);
    QFont small = font;
    small.setPixelSize(6);
    label.setFont(small);
    EXPECT_EQ(label.heightForWidth(half), QFontMetrics(small).lineSpacing())
        << "fits one line in the smaller font";
    label.setFont(font);
    label.setContentsMargins(0, 3, 0, 5);
    EXPECT_EQ(label.heightForWidth(width), 2 * line + 8);
    label.setContentsMargins(0, 0, 0, 0);
    EXPECT_EQ(label.heightForWidth(width), 2 * line);
}

TEST(FittedText, AMiddleCutKeepsTheEndItIsGiven)
{
    const QFont font = fittedTextFont();
    const QFontMetricsF metrics(font);
    const QString name = QStringLiteral("Coca-Cola Original Taste Sparkling Soft Drink");
    const QString variant = QStringLiteral(" - 330 ml can");
    const QString title = name + variant;
    const qreal narrow = advance(font, QStringLiteral("Coca-Cola Or")) + advance(font, variant);
    const struct {
        const char *what;
        qreal width;
        int lines;
        QString keptEnd;
        QStringList expected;
    } cases[] = {
        {"fits", advance(font, title) + 2, 1, variant, {title}},
        {"the name gives way",
         narrow,
         1,
         variant,
         {metrics.elidedText(name, Qt::ElideRight, narrow - advance(font, variant)) + variant}},
        {"on the last of two lines",
         advance(font, QStringLiteral("Coca-Cola Original Taste ")),
         2,
         variant,
         {QStringLiteral("Coca-Cola Original Taste"),
          metrics.elidedText(QStringLiteral("Sparkling Soft Drink"), Qt::ElideRight,
                             advance(font, QStringLiteral("Coca-Cola Original Taste ")) -
                                 advance(font, variant)) +
              variant}},
        // An end wider than two thirds of the line, or none: the middle of the whole line.
        {"end too wide",
         advance(font, variant) * 1.2,
         1,
         variant,
         {metrics.elidedText(title, Qt::ElideMiddle, advance(font, variant) * 1.2)}},
        {"no end", narrow, 1, QString(), {metrics.elidedText(title, Qt::ElideMiddle, narrow)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList shown =
            elidedLines(title, font, c.width, c.lines, Qt::ElideMiddle, c.keptEnd);
        EXPECT_EQ(shown, c.expected);
        for (const QString &line : shown)
            EXPECT_LE(advance(font, line), c.width + 1) << line.toStdString();
    }
}

TEST(FittedText, AmountsShrinkToTheirWidthButStayWhole)
{
    const QFont font = fittedTextFont();
    const QString amount = QStringLiteral("MVR 123.45");
    EXPECT_EQ(fittingPixelSize(font, amount, advance(font, amount) + 1, 16, 8), 16);
    const int smaller = fittingPixelSize(font, amount, advance(font, amount) * 0.75, 16, 8);
    EXPECT_LT(smaller, 16);
    QFont drawn = font;
    drawn.setPixelSize(smaller);
    EXPECT_LE(advance(drawn, amount), advance(font, amount) * 0.75);
    EXPECT_EQ(fittingPixelSize(font, amount, 5, 16, 8), 8) << "never below the floor";

    FittedLabel label(amount);
    label.setFont(font);
    label.resize(int(advance(font, amount)) + 4, 30);
    EXPECT_EQ(label.drawnPixelSize(), 16);
    label.resize(int(advance(font, amount) * 0.7), 30);
    EXPECT_LT(label.drawnPixelSize(), 16);
    EXPECT_LE(label.minimumSizeHint().width(), int(advance(font, amount) * 0.6));

    // The field follows its text: a longer amount gets smaller digits, a short one its size.
    QLineEdit field;
    QFont big = font;
    big.setPixelSize(28);
    field.setFont(big);
    field.resize(120, 48);
    fitLineEditText(&field, 28, 16);
    field.setText(QStringLiteral("12"));
    EXPECT_EQ(field.font().pixelSize(), 28);
    field.setText(QStringLiteral("123456.78"));
    EXPECT_LT(field.font().pixelSize(), 28);
    EXPECT_LT(QFontMetricsF(field.font()).horizontalAdvance(field.text()), 120);
    field.setText(QStringLiteral("12"));
    EXPECT_EQ(field.font().pixelSize(), 28);
}
