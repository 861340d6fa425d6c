// What the adjustment sheet, the batch picker, the batch views and the expiration lists decide
// and say: the sheet's enable rule and preview, the picker's selection, the sentences about
// stock recorded before batch tracking, the actions a batch's status allows and the badges.

#include "features/inventory/state/inventory_batch_views_model.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

AdjustSheetInputs ready(InventoryMutationMode mode, const QString &text)
{
    AdjustSheetInputs inputs;
    inputs.mode = mode;
    inputs.text = text;
    inputs.levelAvailable = 5;
    inputs.levelOnHand = 7;
    inputs.settingsLoaded = true;
    inputs.hasLocation = true;
    inputs.canWrite = true;
    return inputs;
}

TEST(InventoryAdjustSheetRule, TheButtonFollowsEveryConditionAndThePreviewItsMode)
{
    using Mode = InventoryMutationMode;
    struct Case {
        const char *name;
        AdjustSheetInputs inputs;
        bool enabled;
        double preview;
    };
    AdjustSheetInputs busy = ready(Mode::adjust, u"1"_s);
    busy.submitting = true;
    AdjustSheetInputs unloaded = ready(Mode::adjust, u"1"_s);
    unloaded.settingsLoaded = false;
    AdjustSheetInputs tracking = ready(Mode::adjust, u"1"_s);
    tracking.batchTracking = true;
    AdjustSheetInputs batched = ready(Mode::adjust, u"-4"_s);
    batched.batchTracking = true;
    batched.batch = InventoryBatchSelection{u"B1"_s, u"N1"_s, 4, 1};
    AdjustSheetInputs allLocations = ready(Mode::adjust, u"1"_s);
    allLocations.hasLocation = false;
    AdjustSheetInputs offline = ready(Mode::adjust, u"1"_s);
    offline.canWrite = false;
    const Case cases[] = {
        {"minus six below five", ready(Mode::adjust, u"-6"_s), false, -1},
        {"minus five to nothing", ready(Mode::adjust, u"-5"_s), true, 0},
        {"set to nothing", ready(Mode::set, u"0"_s), true, 0},
        {"adjust by nothing", ready(Mode::adjust, u"0"_s), false, 5},
        {"set below nothing", ready(Mode::set, u"-1"_s), false, -1},
        {"a blank between", ready(Mode::adjust, u" 2.5 "_s), true, 7.5},
        {"not a number", ready(Mode::adjust, u"abc"_s), false, 5},
        {"infinity", ready(Mode::adjust, u"inf"_s), false, 5},
        {"not a number by name", ready(Mode::set, u"nan"_s), false, 5},
        {"grouped digits", ready(Mode::set, u"1,000"_s), false, 5},
        {"a seventh decimal", ready(Mode::adjust, u"0.0000001"_s), false, 5},
        {"past a billion", ready(Mode::set, u"1000000001"_s), false, 5},
        {"a write on its way", busy, false, 6},
        {"settings not loaded", unloaded, false, 6},
        {"tracking without a batch", tracking, false, 6},
        {"a batch of four takes minus four", batched, true, 0},
        {"every location", allLocations, false, 6},
        {"no write right", offline, false, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adjustSheetCanSubmit(c.inputs), c.enabled);
        EXPECT_EQ(adjustSheetPreview(c.inputs), c.preview);
    }
}

TEST(InventoryAdjustSheetRule, TheBatchDecidesTheBaseAndTheOnHandSent)
{
    AdjustSheetInputs inputs = ready(InventoryMutationMode::adjust, u"-2"_s);
    EXPECT_EQ(adjustSheetBase(inputs), 5);
    EXPECT_EQ(adjustSheetExpectedOnHand(inputs), 7);
    inputs.batch = InventoryBatchSelection{u"B1"_s, u"N1"_s, 7, 3};
    EXPECT_EQ(adjustSheetBase(inputs), 7);
    EXPECT_EQ(adjustSheetExpectedOnHand(inputs), 10);
    EXPECT_EQ(adjustSheetPreview(inputs), 5);
}

TEST(InventoryAdjustSheetRule, PlusAndMinusReadWhatIsThereAsNumbers)
{
    EXPECT_EQ(bumpedStockQuantityText(u"2.5"_s, 1), u"3.5"_s);
    EXPECT_EQ(bumpedStockQuantityText(QString(), -1), u"-1"_s);
    EXPECT_EQ(bumpedStockQuantityText(u"abc"_s, 1), u"1"_s);
    EXPECT_EQ(bumpedStockQuantityText(u"0"_s, -1), u"-1"_s);
    EXPECT_EQ(adjustSheetDoneText(u"Tee"_s, 10, 8), u"Updated Tee: 10 → 8"_s);
}

VariantBatchSummaryRow summaryRow(Json json)
{
    return VariantBatchSummaryRow::fromJson(json);
}

TEST(InventoryBatchPickerRows, ARowBecomesASelectionOnlyWithBothTotals)
{
    const auto picked = batchSelectionOf(
        summaryRow(Json{{"batch_id", 42}, {"total_available", 7}, {"total_committed", "3"}}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->batchId, u"42"_s);
    EXPECT_EQ(picked->batchNumber, QString());
    EXPECT_EQ(picked->onHand(), 10);
    EXPECT_EQ(batchPickerSubtitle(summaryRow(
                  Json{{"batch_id", "B"}, {"total_available", 2.5}, {"total_committed", 0}})),
              u"Available 2.5 · Committed 0"_s);
    EXPECT_FALSE(batchSelectionOf(summaryRow(Json{{"batch_id", "B"}, {"total_available", 1}})));
    // A stock screen's row opens "id" before "batch_id".
    EXPECT_EQ(summaryRow(Json{{"id", "P"}, {"batch_id", "B"}}).pageId(), u"P"_s);
    EXPECT_EQ(summaryRow(Json{{"batch_id", "B"}}).pageId(), u"B"_s);
    EXPECT_EQ(summaryRow(Json{{"total_available", 1}}).pageId(), QString());
    EXPECT_FALSE(batchSelectionOf(
        summaryRow(Json{{"batch_id", "B"}, {"total_available", "lots"}, {"total_committed", 0}})));
}

UnbatchedStock unbatched(Json available, Json committed, const char *location = "L1",
                         const char *variant = "V1")
{
    return UnbatchedStock::fromJson(Json{{"variant_id", variant},
                                         {"location_id", location},
                                         {"product_title", "Tee"},
                                         {"variant_title", "Red"},
                                         {"sku", "T-1"},
                                         {"location_name", "Main"},
                                         {"unbatched_available", std::move(available)},
                                         {"unbatched_committed", std::move(committed)}});
}

TEST(InventoryOpeningBatches, ThePromptSaysOnHandOrOversoldInShortestFigures)
{
    EXPECT_EQ(openingBatchPromptSentence(unbatched(3, 2)),
              u"5 on hand here (2 reserved) isn't in a batch yet because it was recorded before "
              u"batch tracking."_s);
    EXPECT_EQ(openingBatchPromptSentence(unbatched(4.0, 0)),
              u"4 on hand here isn't in a batch yet because it was recorded before batch "
              u"tracking."_s);
    EXPECT_EQ(openingBatchPromptSentence(unbatched(-3, 0)),
              u"Stock recorded before batch tracking is oversold here: -3 available. An opening "
              u"batch keeps these figures; count it to correct the stock."_s);
    EXPECT_EQ(openingBatchPromptSentence(unbatched(-3, 2.5)),
              u"Stock recorded before batch tracking is oversold here: -3 available, 2.5 "
              u"reserved. An opening batch keeps these figures; count it to correct the stock."_s);
    EXPECT_EQ(openingBatchItemSubtitle(unbatched(3.0, 0)), u"T-1 · Main · 3 available"_s);
    EXPECT_EQ(openingBatchItemSubtitle(unbatched(2.5, 1)),
              u"T-1 · Main · 2.5 available · 1 reserved"_s);
    EXPECT_EQ(openingBatchItemTitle(unbatched(1, 0)), u"Tee · Red"_s);
}

TEST(InventoryOpeningBatches, OneCallPerLocationInTheOrderFirstMetAndTheCountsSaid)
{
    const auto groups = openingBatchGroups(
        {unbatched(1, 0, "L1", "V1"), unbatched(1, 0, "L2", "V2"), unbatched(1, 0, "L1", "V3")});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].first, u"L1"_s);
    EXPECT_EQ(groups[0].second, (QStringList{u"V1"_s, u"V3"_s}));
    EXPECT_EQ(groups[1].first, u"L2"_s);
    EXPECT_EQ(groups[1].second, QStringList{u"V2"_s});
    EXPECT_EQ(openingBatchesDoneText(3, {u"No stock"_s}),
              u"3 opening batches created. On-hand stock is unchanged. 1 skipped: No stock"_s);
    EXPECT_EQ(openingBatchesDoneText(1, {}),
              u"1 opening batch created. On-hand stock is unchanged."_s);
    EXPECT_EQ(openingBatchesButtonText(1), u"Create 1 opening batch"_s);
    EXPECT_EQ(openingBatchesButtonText(2), u"Create 2 opening batches"_s);
    EXPECT_EQ(unbatchedBannerTitle(1), u"1 item with stock not in any batch"_s);
    EXPECT_EQ(unbatchedBannerTitle(2), u"2 items with stock not in any batch"_s);
}

InventoryBatch batchOf(Json json)
{
    json["variant_id"] = json.contains("variant_id") ? json["variant_id"] : Json("V1");
    return InventoryBatch::fromJson(json);
}

TEST(InventoryBatchViews, RowsNameTheBatchAndWhatItHolds)
{
    EXPECT_EQ(batchRowTitle(batchOf(Json{{"id", "b-1"}})), u"b-1 · V1"_s);
    EXPECT_EQ(batchRowTitle(batchOf(Json{{"id", "0123456789ab"}, {"variant_title", "Red"}})),
              u"01234567 · Red"_s);
    EXPECT_EQ(batchRowSubtitle(batchOf(Json{{"id", "b"},
                                            {"expiration_date", "2026-12-31"},
                                            {"days_until_expiration", 2},
                                            {"total_available", 4}})),
              u"Exp 2026-12-31 · 2d left · Avail 4"_s);
    EXPECT_EQ(batchStatusLabel(std::nullopt), u"—"_s);
    EXPECT_EQ(batchUnitCostText(Money::fromCents(120)), u"1.2"_s);
    EXPECT_EQ(batchUnitCostText(Money::fromCents(400)), u"4"_s);
    EXPECT_EQ(batchUnitCostText(Money::fromCents(250)), u"2.5"_s);
}

TEST(InventoryBatchViews, TheStatusDecidesTheActions)
{
    struct Case {
        const char *status;
        int available;
        bool writable;
        BatchActionOffers offers;
    };
    const Case cases[] = {
        {"active", 3, true, {true, false, true, true, false, true}},
        {"quarantine", 3, true, {false, true, true, true, false, true}},
        {"expired", 3, true, {false, false, false, true, false, true}},
        {"expired", 0, true, {false, false, false, true, false, false}},
        {"recalled", 2, true, {false, false, true, false, true, true}},
        {"consumed", 0, true, {}},
        {"consumed", 1, true, {false, false, false, false, false, true}},
        {"recalled", 2, false, {false, false, false, false, true, false}},
        {"active", 3, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.available) +
                     (c.writable ? " writable" : ""));
        const InventoryBatch batch =
            batchOf(Json{{"id", "b"}, {"status", c.status}, {"total_available", c.available}});
        EXPECT_EQ(batchActionOffers(batch, c.writable), c.offers);
    }
}

TEST(InventoryBatchViews, OnlyLocationsHoldingStockAreSources)
{
    const InventoryBatch batch = batchOf(Json{{"id", "b"},
                                              {"levels",
                                               {{{"location_id", "L2"}, {"available", 4}},
                                                {{"location_id", "L3"}, {"available", 0}},
                                                {{"location_id", "L1"}, {"available", 2.5}}}}});
    EXPECT_EQ(batchSourceLocations(batch, {u"L1"_s, u"L2"_s, u"L3"_s, u"L4"_s}),
              (QStringList{u"L1"_s, u"L2"_s}));
    EXPECT_EQ(batchAvailableAt(batch, u"L1"_s), 2.5);
    EXPECT_EQ(batchAvailableAt(batch, u"L4"_s), 0);
}

AffectedOrder orderWith(const char *id, Json customer)
{
    Json json{{"id", id}, {"total", "10.00"}};
    if (!customer.is_null())
        json["customer"] = std::move(customer);
    return AffectedOrder::fromJson(json);
}

TEST(InventoryBatchViews, AffectedCustomersEmailsOnceEachInOrder)
{
    const QList<AffectedOrder> orders{
        orderWith("o1", Json{{"id", "c1"}, {"name", "A"}, {"email", "a@x.mv"}}),
        orderWith("o2", Json{{"id", "c2"}, {"email", ""}}),
        orderWith("o3", nullptr),
        orderWith("o4", Json{{"id", "c3"}, {"email", "b@x.mv"}, {"phone", "+960"}}),
        orderWith("o5", Json{{"id", "c1"}, {"email", "a@x.mv"}}),
    };
    EXPECT_EQ(affectedOrdersEmails(orders), u"a@x.mv, b@x.mv"_s);
    // An empty address still counts as contactable.
    EXPECT_EQ(affectedOrdersCountLine(orders), u"5 orders · 4 contactable"_s);
    EXPECT_EQ(affectedOrderSubtitle(orders[3]), u"b@x.mv · +960"_s);
    EXPECT_EQ(affectedOrderTitle(orders[2]), u"o3"_s);
    EXPECT_EQ(affectedOrdersEmails({orders[1], orders[2]}), QString());
}

TEST(InventoryExpirationViews, BadgesByDaysLeft)
{
    struct Case {
        Json days;
        bool expired;
        ExpiryBadge badge;
    };
    const Case cases[] = {
        {0, false, {u"Today"_s, ExpiryBadgeTone::error}},
        {7, false, {u"In 7d"_s, ExpiryBadgeTone::error}},
        {8, false, {u"In 8d"_s, ExpiryBadgeTone::warning}},
        {14, false, {u"In 14d"_s, ExpiryBadgeTone::warning}},
        {15, false, {u"In 15d"_s, ExpiryBadgeTone::secondary}},
        {-3, true, {u"Expired 3d ago"_s, ExpiryBadgeTone::error}},
        {-1, false, {u"Expired 1d ago"_s, ExpiryBadgeTone::error}},
        {nullptr, true, {u"Expired"_s, ExpiryBadgeTone::error}},
        {nullptr, false, {u"—"_s, ExpiryBadgeTone::neutral}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days.dump() + (c.expired ? " expired" : ""));
        const InventoryBatch batch = batchOf(
            Json{{"id", "b"}, {"days_until_expiration", c.days}, {"is_expired", c.expired}});
        EXPECT_EQ(expiryBadgeOf(batch), c.badge);
    }
}

TEST(InventoryExpirationViews, TilesLabelByNumberLotOrIdAndShowTheDateAlone)
{
    EXPECT_EQ(expiryDateText(u"2025-03-01T00:00:00Z"_s), u"2025-03-01"_s);
    EXPECT_EQ(expiryDateText(u"2025-03-01"_s), u"2025-03-01"_s);
    EXPECT_EQ(expiryDateText(u"T12"_s), u"T12"_s);
    const InventoryBatch bare = batchOf(Json{{"id", "b-9"}, {"total_available", 2}});
    EXPECT_EQ(expiringBatchTitle(bare), u"b-9"_s);
    EXPECT_EQ(expiringBatchSubtitle(bare), u"Batch b-9 · Available 2"_s);
    const InventoryBatch lot = batchOf(Json{{"id", "b"},
                                            {"lot_number", "L-1"},
                                            {"variant_title", "Red"},
                                            {"variant_sku", "T-1"},
                                            {"expiration_date", "2025-03-01T00:00:00Z"},
                                            {"total_available", 2.5}});
    EXPECT_EQ(expiringBatchTitle(lot), u"Red"_s);
    EXPECT_EQ(expiringBatchSubtitle(lot),
              u"Batch L-1 · Expires 2025-03-01 · Available 2.5 · T-1"_s);
}

} // namespace
} // namespace kelvra::test
