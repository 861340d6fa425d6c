// The count session's rules without a screen: what a typed count may be, how lines of one
// variant and batch are combined for the request, the confirmation's list and the merges.

#include "features/inventory/state/stock_count_session_model.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

CountLine countLine(const QString &variant, std::optional<double> counted,
                    std::optional<double> expected = std::nullopt,
                    std::optional<QString> batch = std::nullopt)
{
    CountLine line;
    line.variantId = variant;
    line.productTitle = u"Title "_s + variant;
    line.counted = counted;
    line.expectedOnHand = expected;
    line.batchId = batch;
    if (batch)
        line.batchNumber = u"N-"_s + *batch;
    return line;
}

TEST(StockCountSessionModelTest, ATypedCountIsAFiniteNumberNotBelowZero)
{
    const struct {
        const char *typed;
        std::optional<double> read;
    } cases[] = {{"0", 0.0},
                 {"2.5", 2.5},
                 {" 8 ", 8.0},
                 {"0.125", 0.125},
                 {"-1", {}},
                 {"+1", {}},
                 {"abc", {}},
                 {"", {}},
                 {"   ", {}},
                 {"inf", {}},
                 {"nan", {}},
                 {"1,000", {}},
                 {"1e3", {}},
                 {"1.2.3", {}},
                 // Counts are kept to the millionth and within a billion, never cut to fit.
                 {"0.000001", 0.000001},
                 {"0.0000001", {}},
                 {"1000000000", 1e9},
                 {"1000000001", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseCountQuantity(QString::fromLatin1(c.typed)), c.read);
    }
}

TEST(StockCountSessionModelTest, FiguresKeepTheirDecimalsAndVariancesTheirSign)
{
    EXPECT_EQ(countFigureText(12), u"12"_s);
    EXPECT_EQ(countFigureText(12.5), u"12.5"_s);
    EXPECT_EQ(countFigureText(0.000001), u"0.000001"_s);
    EXPECT_EQ(signedCountFigureText(0), u"+0"_s);
    EXPECT_EQ(signedCountFigureText(2.5), u"+2.5"_s);
    EXPECT_EQ(signedCountFigureText(-3), u"-3"_s);
}

TEST(StockCountSessionModelTest, LinesOfOneKeyAreCombinedInTheOrderOfTheirFirstLine)
{
    const QList<CountLine> lines{countLine(u"V1"_s, 2), countLine(u"V2"_s, 1, 7),
                                 countLine(u"V1"_s, 3, 4), countLine(u"V1"_s, 1, 9, u"B1"_s),
                                 countLine(u"V1"_s, std::nullopt, 1)};
    const QList<CountRequestLine> combined = combinedCountRequestLines(lines);
    ASSERT_EQ(combined.size(), 3);
    // V1 without a batch: 2 + 3 + none as 0; the first line has no expected figure, the next
    // one's stands in.
    EXPECT_EQ(combined[0].request.toJson(), Json({{"variant_id", "V1"},
                                                  {"counted_quantity", 5},
                                                  {"expected_on_hand", 4},
                                                  {"batch_id", nullptr}}));
    EXPECT_EQ(combined[1].request.variantId(), u"V2"_s);
    EXPECT_EQ(combined[2].request.batchId(), u"B1"_s);
    EXPECT_EQ(combined[2].request.countedQuantity(), 1);
    EXPECT_EQ(combined[2].batchNumber, u"N-B1"_s);
}

TEST(StockCountSessionModelTest, TheConfirmationListsFiftyLinesAndCountsTheRest)
{
    QList<CountLine> lines;
    for (int at = 0; at < 51; ++at)
        lines << countLine(u"V"_s + QString::number(at), at, 1);
    lines[0].batchId = u"B"_s;
    lines[0].batchNumber = u"LOT-7"_s;
    const QString text = countConfirmationText(u"Main floor"_s, combinedCountRequestLines(lines));
    const QStringList rows = text.split(u'\n');
    EXPECT_EQ(rows.first(),
              u"This immediately updates stock at Main floor. Committed orders remain reserved."_s);
    EXPECT_EQ(rows[2], u"Title V0 · LOT-7: 1 → 0"_s);
    EXPECT_EQ(rows[51], u"Title V49: 1 → 49"_s);
    EXPECT_EQ(rows.last(), u"…and 1 more lines"_s);
    EXPECT_EQ(rows.size(), 53);
    lines.removeLast();
    EXPECT_FALSE(countConfirmationText(u"Main floor"_s, combinedCountRequestLines(lines))
                     .contains(u"more lines"_s));
}

TEST(StockCountSessionModelTest, ACountedTwiceLineAddsOrReplacesOnlyItsCount)
{
    StockCountLinesModel model;
    model.append(countLine(u"V1"_s, 5, 10));
    EXPECT_EQ(model.applyDuplicate(0, {3, DuplicateCountMode::add}),
              u"Added 3 to \"Title V1\". Total: 8"_s);
    EXPECT_EQ(model.at(0).counted, 8);
    EXPECT_EQ(model.applyDuplicate(0, {3, DuplicateCountMode::replace}),
              u"Updated \"Title V1\" count to 3"_s);
    EXPECT_EQ(model.at(0).counted, 3);
    EXPECT_EQ(model.at(0).expectedOnHand, 10);
    // An uncounted line adds onto 0.
    model.append(countLine(u"V2"_s, std::nullopt));
    model.applyDuplicate(1, {2.5, DuplicateCountMode::add});
    EXPECT_EQ(model.at(1).counted, 2.5);
}

TEST(StockCountSessionModelTest, ABatchAnotherLineHasMergesTheTwo)
{
    StockCountLinesModel model;
    model.append(countLine(u"V1"_s, 4, 6, u"B1"_s));
    model.append(countLine(u"V1"_s, 2, 1));
    model.append(countLine(u"V2"_s, 1, 1));
    const InventoryBatchSelection b1{u"B1"_s, u"LOT-1"_s, 5, 1};
    EXPECT_EQ(model.assignBatch(1, b1), u"Combined counts for \"Title V1\" (LOT-1) to 6."_s);
    ASSERT_EQ(model.size(), 2);
    EXPECT_EQ(model.at(0).counted, 6);
    EXPECT_EQ(model.at(0).expectedOnHand, 6) << "the kept line's figures stay";
    // A batch no line has: the line takes it and its on hand.
    const InventoryBatchSelection b2{u"B2"_s, u"LOT-2"_s, 3, 2};
    EXPECT_EQ(model.assignBatch(1, b2), std::nullopt);
    EXPECT_EQ(model.at(1).batchId, u"B2"_s);
    EXPECT_EQ(model.at(1).batchNumber, u"LOT-2"_s);
    EXPECT_EQ(model.at(1).expectedOnHand, 5);
    EXPECT_FALSE(model.hasUnbatched());
}

} // namespace
} // namespace kelvra::test
