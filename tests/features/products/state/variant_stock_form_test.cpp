// A saved product's variant rows without widgets: the stock chip over every location, the
// summary line, the writes of a reorder, and the stock sheet's figures, which count from the
// level's on hand, and its request id across a retry.

#include "features/products/state/variant_stock_form.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

InventoryLevel level(const char *variant, double available, double onHand)
{
    return InventoryLevel::fromJson(Json{{"variant_id", variant},
                                         {"product_id", "p"},
                                         {"available", available},
                                         {"on_hand", onHand}});
}

StockAdjustForm sheet(StockMutationMode mode, const char *text, double onHand = 5)
{
    StockAdjustForm form(u"V1"_s, u"L1"_s, onHand);
    form.mode = mode;
    form.quantityText = QString::fromLatin1(text);
    return form;
}

} // namespace

TEST(VariantStockFormTest, TheChipSumsEveryLocation)
{
    const ProductLocationStock stock{
        {u"L1"_s, {{u"V1"_s, level("V1", 3, 5)}, {u"V2"_s, level("V2", 9, 9)}}},
        {u"L2"_s, {{u"V1"_s, level("V1", 1, 1)}}},
        {u"L3"_s, {}}};
    EXPECT_EQ(variantTotalAvailable(stock, u"V1"_s), 4);
    EXPECT_EQ(variantTotalAvailable(stock, u"V9"_s), 0) << "no level anywhere";
    struct Case {
        std::optional<double> total;
        bool loading;
        bool failed;
        const char *text;
        StockChipKind kind;
    };
    const std::vector<Case> cases{
        {4, false, false, "Low stock · 4", StockChipKind::low},
        {5, false, false, "5 in stock", StockChipKind::inStock},
        {0, false, false, "Out of stock", StockChipKind::outOfStock},
        {-2, false, false, "Out of stock", StockChipKind::outOfStock},
        {2.5, false, false, "Low stock · 2.5", StockChipKind::low},
        {std::nullopt, true, false, "Checking stock…", StockChipKind::checking},
        {4, false, true, "Stock unavailable", StockChipKind::unavailable}};
    for (const Case &c : cases) {
        const StockChipLook look = stockChipLook(c.total, c.loading, c.failed);
        EXPECT_EQ(look.text, QString::fromUtf8(c.text));
        EXPECT_EQ(look.kind, c.kind) << c.text;
    }
}

TEST(VariantStockFormTest, TheSummaryLineNamesPriceSellingAndCodes)
{
    const VariantModel plain = VariantModel::fromJson(
        Json{{"id", "v"}, {"title", "t"}, {"price", 12}, {"sku", "TEE-S"}, {"barcode", ""}});
    EXPECT_EQ(variantMetaLine(plain, u"MVR"_s), "MVR 12.00  •  Stops at zero  •  SKU TEE-S");
    const VariantModel weighed = VariantModel::fromJson(Json{{"id", "v"},
                                                             {"title", "t"},
                                                             {"price", 120},
                                                             {"inventory_policy", "continue"},
                                                             {"sell_by_weight", true},
                                                             {"weight_unit_price", 120},
                                                             {"weight_unit", "kg"},
                                                             {"barcode", "2000"}});
    EXPECT_EQ(variantMetaLine(weighed, u"Rf"_s),
              "Rf 120.00  •  Oversell allowed  •  By unit • 120.00/kg  •  Barcode 2000");
}

TEST(VariantStockFormTest, AReorderWritesEveryPlaceBetweenInTurn)
{
    const QStringList ids{u"a"_s, u"b"_s, u"c"_s};
    EXPECT_EQ(variantReorderWrites(0, 3, ids),
              (QList<VariantPositionWrite>{{u"b"_s, 0}, {u"c"_s, 1}, {u"a"_s, 2}}))
        << "the first dragged to the end";
    EXPECT_EQ(variantReorderWrites(2, 0, ids),
              (QList<VariantPositionWrite>{{u"c"_s, 0}, {u"a"_s, 1}, {u"b"_s, 2}}));
    EXPECT_TRUE(variantReorderWrites(1, 2, ids).isEmpty()) << "dropped in its own place";
    EXPECT_TRUE(variantReorderWrites(1, 1, ids).isEmpty());
}

TEST(VariantStockFormTest, TheSheetCountsFromOnHand)
{
    struct Case {
        StockMutationMode mode;
        const char *text;
        double onHand;
        double preview;
        bool enabled;
    };
    const std::vector<Case> cases{
        {StockMutationMode::adjust, "-1", 5, 4, true},
        {StockMutationMode::adjust, "0", 5, 5, false},
        {StockMutationMode::adjust, "-5", 5, 0, true},
        {StockMutationMode::adjust, "-6", 5, -1, false},
        {StockMutationMode::adjust, "abc", 5, 5, false},
        {StockMutationMode::set, "0", 5, 0, true},
        {StockMutationMode::set, "-1", 5, -1, false},
        {StockMutationMode::set, "2.5", 5, 2.5, true},
        // Kept to the millionth and the line's bound, never cut to fit.
        {StockMutationMode::adjust, "0.000001", 5, 5.000001, true},
        {StockMutationMode::adjust, "0.0000001", 5, 5, false},
        {StockMutationMode::set, "1000000", 5, 1000000, true},
        {StockMutationMode::set, "1000000.5", 5, 5, false},
    };
    for (const Case &c : cases) {
        const StockAdjustForm form = sheet(c.mode, c.text, c.onHand);
        EXPECT_EQ(form.preview(), c.preview) << c.text;
        EXPECT_EQ(form.canSubmit(), c.enabled) << c.text;
    }
    StockAdjustForm form = sheet(StockMutationMode::adjust, "abc");
    form.bump(-1);
    EXPECT_EQ(form.quantityText, "-1");
    form.quantityText = u"2.5"_s;
    form.bump(1);
    EXPECT_EQ(form.quantityText, "3.5");
}

TEST(VariantStockFormTest, ARetryAfterAnUncertainOutcomeKeepsTheRequestId)
{
    StockAdjustForm form = sheet(StockMutationMode::adjust, "-1");
    form.reason = AdjustmentReason::damaged;
    const InventoryQuantityAction first = form.action();
    EXPECT_EQ(first.change.change, -1);
    EXPECT_EQ(first.change.expectedOnHand, 5);
    EXPECT_EQ(first.change.locationId, u"L1"_s);
    EXPECT_EQ(first.change.reason, AdjustmentReason::damaged);

    form.failed(std::make_exception_ptr(TimeoutException(u"timed out"_s)));
    EXPECT_EQ(form.action().requestId, first.requestId) << "the write may have happened";

    form.failed(std::make_exception_ptr(ValidationException(u"Stock changed"_s)));
    form.quantityText = u"-2"_s;
    EXPECT_NE(form.action().requestId, first.requestId) << "a refused write is over";
}
