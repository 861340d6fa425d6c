#include "foundation/utils/text_utils.h"

#include "support/scoped_time_zone.h"
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

using namespace kelvra;
using kelvra::test::ScopedTimeZone;

TEST(ToLocalIso8601, WritesLocalTimeWithOffset)
{
    const QDateTime utc(QDate(2026, 12, 15), QTime(3, 4, 5, 120), Qt::UTC);
    {
        ScopedTimeZone tz("UTC");
        EXPECT_EQ(toLocalIso8601(utc), QStringLiteral("2026-12-15T03:04:05.120+00:00"));
    }
    {
        ScopedTimeZone tz("<-0530>5:30"); // five and a half hours west of UTC
        EXPECT_EQ(toLocalIso8601(utc), QStringLiteral("2026-12-14T21:34:05.120-05:30"));
    }
    {
        ScopedTimeZone tz("<+05>-5");
        EXPECT_EQ(toLocalIso8601(utc), QStringLiteral("2026-12-15T08:04:05.120+05:00"));
    }
}

TEST(ProductSearch, NormalizesAccentsAndCase)
{
    EXPECT_EQ(normalizeProductSearchText(QStringLiteral("Crème Brûlée ØL")),
              QStringLiteral("creme brulee ol"));
}

TEST(ProductSearch, TitleRankTable)
{
    struct Case {
        const char *query;
        const char *title;
        int rank;
    };
    const Case cases[] = {
        {"  Crème   brûlée ", "Creme Brulee Large", 1},
        {"brûlée crème", "Creme Brulee Large", 3},
        {"", "Anything", 4},
        {"   ", "Anything", 4},
        {"milk", "Milk", 0},
        {"milk", "Fresh Milk 1L", 2},
        {"tea", "Coffee", 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(productTitleSearchRank(QString::fromUtf8(c.query), QString::fromUtf8(c.title)),
                  c.rank)
            << c.query << " / " << c.title;
}

TEST(ProductSearch, WordsBeginningTitleWords)
{
    const struct {
        const char *query;
        const char *title;
        bool begins;
    } cases[] = {
        {"cola 16", "cola classic 16", true},
        {"cola 16", "chocolate classic 16031", false},
        {"16 cola", "cola zero 160", true},
        {"cola", "coca-cola", true}, // after a hyphen
        {"cola", "(cola) 1l", true}, // after a bracket
        {"5l", "cola 1.5l", true},   // after a point
        {"ola", "cola", false},
        {"cola", "chocolate cola", true}, // a later occurrence begins a word
        {"", "cola", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(productSearchWordsStartTitleWords(productSearchWords(QString::fromUtf8(c.query)),
                                                    QString::fromUtf8(c.title)),
                  c.begins)
            << c.query << " / " << c.title;
}

TEST(ProductSearch, EveryWordMustMatchSomeText)
{
    const QStringList texts{QStringLiteral("Green Tea"), QStringLiteral("SKU-99 Jasmine")};
    EXPECT_TRUE(matchesProductSearchText(QStringLiteral("jasmine green"), texts));
    EXPECT_FALSE(matchesProductSearchText(QStringLiteral("jasmine black"), texts));
    EXPECT_FALSE(matchesProductSearchText(QStringLiteral("   "), texts));
    EXPECT_TRUE(matchesProductSearchText(QStringLiteral("sku-9"), texts));
}

TEST(GiftCardMask, ShowsOnlyTheLastFourCharactersOfALongerCode)
{
    const std::pair<const char *, const char *> cases[] = {
        {"GC-1234-5678", "****5678"}, {"12345", "****2345"}, {"1234", "1234"}, {"", ""}};
    for (const auto &[code, shown] : cases)
        EXPECT_EQ(maskGiftCardCode(QString::fromUtf8(code)), QString::fromUtf8(shown)) << code;
}
