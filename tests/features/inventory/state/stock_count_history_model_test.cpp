// The count history's texts and choices: reversed tallies, what a line's undo does, which
// lines may be reversed, the reversal's confirmation and the recount locations.

#include "features/inventory/state/stock_count_history_model.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

StockCountDetailLine reversibleTestLine(Json fields)
{
    if (!fields.contains("variant_id"))
        fields["variant_id"] = "V1";
    return StockCountDetailLine::fromJson(fields);
}

TEST(StockCountHistoryTextsTest, RowsTellTheReversedShareAndUndoNegatesTheVariance)
{
    const struct {
        int lines;
        int reversed;
        double variance;
        const char *subtitle;
    } rows[] = {
        {10, 3, 4, "Net physical variance: 4 · 3 of 10 lines reversed"},
        {10, 10, -2.5, "Net physical variance: -2.5 · Reversed"},
        {10, 0, 0, "Net physical variance: 0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.subtitle);
        const StockCountSummary summary =
            StockCountSummary::fromJson(Json{{"count_id", "C1"},
                                             {"location_id", "L1"},
                                             {"line_count", row.lines},
                                             {"net_variance", row.variance},
                                             {"reversed_lines", row.reversed}});
        EXPECT_EQ(countRowSubtitle(summary), QString::fromUtf8(row.subtitle));
        EXPECT_EQ(countRowTitle(summary), u" · 10 lines"_s);
    }

    const struct {
        double variance;
        const char *undo;
    } undos[] = {{-4, "+4"}, {3, "-3"}, {0, "0"}, {-0.5, "+0.5"}};
    for (const auto &undo : undos)
        EXPECT_EQ(countUndoText(undo.variance), QString::fromUtf8(undo.undo)) << undo.variance;
}

TEST(StockCountHistoryTextsTest, OnlyUnreversedLinesWithAnAdjustmentMayBeReversed)
{
    const StockCountDetail count = StockCountDetail::fromJson(
        Json{{"count_id", "C1"},
             {"location_id", "L1"},
             {"items",
              Json::array({Json{{"variant_id", "V1"}, {"adjustment_id", "A1"}},
                           Json{{"variant_id", "V2"}},
                           Json{{"variant_id", "V3"}, {"adjustment_id", "A3"}, {"reversed", true}},
                           Json{{"variant_id", "V4"}, {"adjustment_id", "A4"}}})}});
    const QList<StockCountDetailLine> lines = reversibleCountLines(count);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].adjustmentId(), u"A1"_s);
    EXPECT_EQ(lines[1].adjustmentId(), u"A4"_s);
    // No location name: the texts name "the counted location" and the header an empty place.
    EXPECT_EQ(countReversalLabel(count), u"the counted location"_s);
    EXPECT_EQ(countDetailHeader(count), u" · \n\n"_s);

    const StockCountDetailLine batched = reversibleTestLine({{"product_title", "Rice"},
                                                             {"variant_sku", "BR-1"},
                                                             {"batch_id", "B1"},
                                                             {"batch_number", "L-7"},
                                                             {"expected", 10},
                                                             {"counted", 6},
                                                             {"variance", -4},
                                                             {"reversed", true}});
    EXPECT_EQ(countDetailLineSubtitle(batched),
              u"BR-1 · Batch L-7 · Expected 10 · Counted 6 · Reversed"_s);
    EXPECT_EQ(countReversalLineSubtitle(batched), u"BR-1 · Batch L-7 · Counted 6 · undo +4"_s);
    EXPECT_EQ(countLineTitle(reversibleTestLine({})), u"V1"_s);
}

TEST(StockCountHistoryTextsTest, TheConfirmationNamesEachLineAndTheSwitchOnlyWithATarget)
{
    const QList<StockCountDetailLine> lines{
        reversibleTestLine({{"product_title", "Rice"},
                            {"batch_id", "B1"},
                            {"batch_number", "L-7"},
                            {"variance", -4}}),
        reversibleTestLine({{"variant_sku", "CW-1"}, {"variance", 3}}),
        reversibleTestLine({{"variant_id", "V9"}}),
    };
    const QString only = countReversalConfirmation(lines, u"Main floor"_s, std::nullopt);
    EXPECT_EQ(only, u"Undo the count variance of 3 line(s) at Main floor. Sales and receipts "
                    u"since the count are kept.\n\nRice · L-7: +4\nCW-1: -3\nV9: 0"_s);
    const QString moving = countReversalConfirmation(lines, u"Main floor"_s, u"Back store"_s);
    EXPECT_TRUE(moving.startsWith(only));
    EXPECT_TRUE(moving.endsWith(u"\n\nYour inventory working location then switches to Back "
                                u"store and a count opens pre-filled with these counted "
                                u"quantities for review. Unsaved receiving forms will be "
                                u"cleared."_s));
    EXPECT_EQ(countReversedText(2, u"Main floor"_s), u"Reversed 2 count line(s) at Main floor."_s);
}

TEST(StockCountHistoryTextsTest, ARecountIsOfferedAtOtherActiveLocationsOnly)
{
    const QList<LocationModel> locations{
        LocationModel::fromJson(Json{{"id", "L1"}, {"name", "Main"}}),
        LocationModel::fromJson(Json{{"id", "L2"}, {"name", "Back"}}),
        LocationModel::fromJson(Json{{"id", "L3"}, {"name", "Closed"}, {"is_active", false}}),
    };
    const QList<LocationModel> choices = recountLocationChoices(locations, u"L1"_s);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].id(), u"L2"_s);
}

} // namespace
} // namespace kelvra::test
