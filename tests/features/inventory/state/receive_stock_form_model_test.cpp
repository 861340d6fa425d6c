// The receiving form's and the receipts history's rules without widgets: typed figures, money
// and quantity texts, the receive body, history rows and details, and the relocation check.

#include "features/inventory/state/receive_stock_form_model.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

using receive_form::DraftLine;

DraftLine receiveLine(double quantity, std::optional<QString> unit,
                      std::optional<std::int64_t> costMicros = std::nullopt)
{
    DraftLine line;
    line.variantId = u"V1"_s;
    line.productTitle = u"Tee"_s;
    line.quantity = quantity;
    line.stockUnitCode = std::move(unit);
    line.unitCostMicros = costMicros;
    return line;
}

TEST(ReceiveFormTextsTest, DecimalsAreTrimmedAndMoneyIsGroupedAfterTheCode)
{
    const std::pair<double, const char *> trimmed[] = {
        {2.5, "2.5"},
        {3, "3"},
        {0.1234567, "0.123457"},
        {-0.0000001, "0"},
        {1234567.25, "1234567.25"},
    };
    for (const auto &[value, text] : trimmed)
        EXPECT_EQ(formatTrimmedDecimal(value), QString::fromLatin1(text)) << value;
    EXPECT_EQ(formatGroupedDecimal(1234567.25), u"1,234,567.25"_s);
    EXPECT_EQ(formatGroupedDecimal(-1234.5), u"-1,234.5"_s);
    EXPECT_EQ(formatGroupedDecimal(999), u"999"_s);

    struct Case {
        std::optional<QString> storeCurrency;
        bool hasStore;
        const char *text;
    };
    const Case cases[] = {
        {u"MVR"_s, true, "MVR 1,234.5"},          {u" $ "_s, true, "$1,234.5"},
        {u"USDOLLAR"_s, true, "USDOLLAR1,234.5"}, {u""_s, true, "MVR 1,234.5"},
        {std::nullopt, false, "MVR 1,234.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AuthState state;
        if (c.hasStore)
            state =
                AuthState({.selectedStore = StoreModel({.id = "11", .currency = c.storeCurrency})});
        const QString code = receive_form::storeCurrency(SessionContext(state));
        EXPECT_EQ(receive_form::moneyText(123450, code), QString::fromUtf8(c.text));
    }
}

TEST(ReceiveFormTextsTest, TypedQuantitiesAndCostsGoThroughTheOneParser)
{
    const std::pair<const char *, std::optional<double>> quantities[] = {
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {"12.", 12.0},
        {" 1.5 ", 1.5},
        {"3", 3.0},
        {"0.0000001", 0.0000001},
        // Past a billion, or past the billionth the line's value is kept to.
        {"1000000000.5", std::nullopt},
        {"0.0000000001", std::nullopt},
    };
    for (const auto &[typed, expected] : quantities)
        EXPECT_EQ(receive_form::lineQuantity(QString::fromLatin1(typed)), expected) << typed;

    const std::pair<const char *, std::optional<std::int64_t>> costs[] = {
        {"12.", 12'000'000},
        {".", std::nullopt},
        {"", std::nullopt},
        {"12.5", 12'500'000},
        {"0", 0},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,000", std::nullopt},
        // Kept as typed, not rounded to the cent.
        {"9.999999", 9'999'999},
        {"0.416667", 416'667},
        {" 0.000001 ", 1},
        {"1000000000", 1'000'000'000'000'000},
        // Beyond the shop's range, a seventh decimal, a sign.
        {"1000000000.000001", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {"0.4166667", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
    };
    for (const auto &[typed, expected] : costs)
        EXPECT_EQ(receive_form::lineUnitCost(QString::fromLatin1(typed)), expected) << typed;

    // What the cost input lets through as it is typed.
    for (const char *typed : {"", "12", "12.", ".5", "1.123456"})
        EXPECT_TRUE(receive_form::isUnitCostTyping(QString::fromLatin1(typed))) << typed;
    for (const char *typed : {"1.1234567", "-1", "1.2.3", "1e5", "1,0"})
        EXPECT_FALSE(receive_form::isUnitCostTyping(QString::fromLatin1(typed))) << typed;

    EXPECT_EQ(receive_form::unitCostInputText(12'000'000), u"12.0"_s);
    EXPECT_EQ(receive_form::unitCostInputText(12'500'000), u"12.5"_s);
    EXPECT_EQ(receive_form::unitCostInputText(416'667), u"0.416667"_s);
    EXPECT_EQ(receive_form::costPriceInputText(1250), u"12.5"_s);
    EXPECT_EQ(receive_form::quantityInputText(3), u"3"_s);
}

TEST(ReceiveFormTextsTest, TheBarSumsQuantitiesUnderTheSharedUnitAndCardsShowCosts)
{
    struct Case {
        const char *name;
        QList<DraftLine> lines;
        const char *text;
    };
    const Case cases[] = {
        {"no lines", {}, "0 base units"},
        {"one unit", {receiveLine(2, u"pcs"_s), receiveLine(3, u"pcs"_s)}, "5 pcs"},
        {"two units", {receiveLine(2, u"pcs"_s), receiveLine(2.5, u"kg"_s)}, "4.5 base units"},
        {"no units", {receiveLine(1, std::nullopt), receiveLine(2, u""_s)}, "3 units"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(receive_form::quantityText(c.lines), QString::fromLatin1(c.text)) << c.name;

    DraftLine costed = receiveLine(1.5, u"kg"_s, 12'500'000);
    costed.variantTitle = u"Large"_s;
    costed.sku = u"TEE-L"_s;
    costed.sellingUnitCode = u"g"_s;
    costed.batchNumber = u"B7"_s;
    costed.lotNumber = u"L9"_s;
    costed.expirationDate = u"2027-01-31"_s;
    EXPECT_EQ(receive_form::lineSubtitle(costed, u"MVR"_s),
              u"Large · SKU TEE-L · Qty 1.5 kg · Sold in g · Unit MVR 12.5/kg · "
              u"Total MVR 18.75 · Batch B7 · Exp 2027-01-31"_s);
    // A cost of 0 shows its parts, but adds no inventory value.
    const DraftLine free = receiveLine(4, std::nullopt, 0);
    EXPECT_EQ(receive_form::lineSubtitle(free, u"$"_s),
              u"Qty 4 units · Unit $0/units · Total $0"_s);
    EXPECT_EQ(receive_form::totalCostCents({free}), 0);
    EXPECT_EQ(receive_form::totalCostCents({costed, receiveLine(2, u"kg"_s, 1'000'000)}), 2075);
    // A hostile product saturates instead of wrapping.
    const std::int64_t mostMicros = kMaxMoneyCents * 10'000;
    const DraftLine huge = receiveLine(1e9, u"pcs"_s, mostMicros);
    EXPECT_EQ(receive_form::totalCostCents({huge, huge}), kMaxMoneyCents);
    EXPECT_EQ(receive_form::totalCostCents({huge, receiveLine(1e9, u"pcs"_s, -mostMicros)}), 0);
}

TEST(ReceiveFormTextsTest, EachCostingMethodHasItsExplanation)
{
    const std::pair<std::optional<QString>, const char *> cases[] = {
        {u"standard"_s, "Manual variant cost is used as a fallback for inventory valuation."},
        {u"wac"_s, "Updates the average cost on receipt (WAC pricing)."},
        {u"batch_specific"_s, "Recorded on the batch. Batch cost is authoritative for margin."},
        {u"fifo"_s, "Costing method is not reported by the server; verify settings before "
                    "relying on cost behavior."},
        {std::nullopt, "Costing method is not reported by the server; verify settings before "
                       "relying on cost behavior."},
    };
    for (const auto &[method, text] : cases)
        EXPECT_EQ(receive_form::costingMethodText(method), QString::fromLatin1(text));
}

TEST(ReceiveFormRequestTest, TheBodyHoldsEveryKeyWithEmptyOnesAsNull)
{
    PickedVariant tee;
    tee.variantId = u"V1"_s;
    tee.productTitle = u"Tee"_s;
    tee.stockUnitCode = u"pcs"_s;
    const std::optional<DraftLine> three =
        receive_form::lineFrom({u"3"_s, u""_s, u" "_s, u""_s, u""_s}, tee, std::nullopt);
    ASSERT_TRUE(three);
    std::optional<DraftLine> half = receive_form::lineFrom(
        {u"1.5"_s, u"12.5"_s, u" B1 "_s, u"L1"_s, u"2027-01-31"_s}, std::nullopt, three);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->variantId, u"V1"_s) << "an edit keeps the variant";
    EXPECT_EQ(half->stockUnitCode, u"pcs"_s);
    // No quantity above 0: no line.
    for (const char *typed : {"0", "-1", "abc"})
        EXPECT_FALSE(
            receive_form::lineFrom({.quantity = QString::fromLatin1(typed)}, tee, std::nullopt));

    const ReceiveStockRequest bare =
        receive_form::receiveRequest(u"L1"_s, {u"  "_s, u""_s, std::nullopt, u"\n"_s}, {*three});
    EXPECT_EQ(json::dump(bare.toJson()),
              R"({"location_id":"L1","supplier_name":null,"purchase_order_number":null,)"
              R"("received_date":null,"notes":null,"items":[{"variant_id":"V1","quantity":3,)"
              R"("unit_cost":null,"batch_number":null,"lot_number":null,"expiration_date":null,)"
              R"("manufactured_date":null,"supplier_batch_number":null}]})");
    const ReceiveStockRequest full = receive_form::receiveRequest(
        u"L1"_s, {u" Island "_s, u"PO-7"_s, QDate(2025, 3, 5), u"Left at the door"_s}, {*half});
    EXPECT_EQ(json::dump(full.toJson()),
              R"({"location_id":"L1","supplier_name":"Island","purchase_order_number":"PO-7",)"
              R"("received_date":"2025-03-05","notes":"Left at the door","items":[)"
              R"({"variant_id":"V1","quantity":1.5,"unit_cost":12.5,"batch_number":"B1",)"
              R"("lot_number":"L1","expiration_date":"2027-01-31","manufactured_date":null,)"
              R"("supplier_batch_number":null}]})");
}

TEST(ReceiveFormRequestTest, ALineIsRefusedWithTheReasonOfTheFirstFieldThatDoesNotRead)
{
    PickedVariant tee;
    tee.variantId = u"V1"_s;
    tee.stockUnitCode = u"pcs"_s;
    const struct {
        const char *quantity;
        const char *cost;
        std::optional<const char *> problem;
        std::optional<std::int64_t> micros;
    } cases[] = {
        {"3", "", std::nullopt, std::nullopt},
        {"3", "12.5", std::nullopt, 12'500'000},
        {"0", "", "Enter a quantity above 0.", std::nullopt},
        {"abc", "12.5", "Quantity: Enter a number.", std::nullopt},
        {"1000000001", "", "Quantity: Enter 1000000000 or less.", std::nullopt},
        {"0.0000000001", "", "Quantity: Use at most 9 decimals.", std::nullopt},
        // A cost typed but unreadable is no reason to receive the line without one.
        {"3", ".", "Unit cost: Enter a number.", std::nullopt},
        {"3", "1000000000.5", "Unit cost: Enter 1000000000 or less.", std::nullopt},
        {"3", "99999999999999999999", "Unit cost: Enter 1000000000 or less.", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity + std::string(" / ") + c.cost);
        const receive_form::LineInput input{.quantity = QString::fromLatin1(c.quantity),
                                            .unitCost = QString::fromLatin1(c.cost)};
        const std::optional<QString> problem = receive_form::lineProblem(input);
        EXPECT_EQ(problem, c.problem ? std::optional(QString::fromLatin1(*c.problem))
                                     : std::optional<QString>());
        const std::optional<DraftLine> line = receive_form::lineFrom(input, tee, std::nullopt);
        ASSERT_EQ(line.has_value(), !c.problem.has_value());
        if (line)
            EXPECT_EQ(line->unitCostMicros, c.micros);
    }
}

// A pack bought at 5.00 for 12 costs 0.416667 a piece: the body carries what was typed, and
// money shown to staff is rounded once, from the exact figures, to the cent.
TEST(ReceiveFormRequestTest, APackCostGoesAsTypedAndTotalsRoundOnceToTheCent)
{
    PickedVariant tee;
    tee.variantId = u"V1"_s;
    tee.productTitle = u"Tee"_s;
    tee.stockUnitCode = u"pcs"_s;
    const std::optional<DraftLine> pack =
        receive_form::lineFrom({u"24"_s, u"0.416667"_s, {}, {}, {}}, tee, std::nullopt);
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->unitCostMicros, 416'667);
    EXPECT_EQ(json::dump(receive_form::receiveRequest(u"L1"_s, {}, {*pack}).toJson()),
              R"({"location_id":"L1","supplier_name":null,"purchase_order_number":null,)"
              R"("received_date":null,"notes":null,"items":[{"variant_id":"V1","quantity":24,)"
              R"("unit_cost":0.416667,"batch_number":null,"lot_number":null,)"
              R"("expiration_date":null,"manufactured_date":null,"supplier_batch_number":null}]})");
    EXPECT_EQ(receive_form::lineSubtitle(*pack, u"MVR"_s),
              u"Qty 24 pcs · Unit MVR 0.416667/pcs · Total MVR 10"_s);

    struct Case {
        double quantity;
        std::int64_t micros;
        std::int64_t cents;
    };
    const Case lines[] = {
        {24, 416'667, 1000},       {1, 5'000, 1},     {1, 4'999, 0},
        {0.1, 50'000, 1},          {3, 333'333, 100}, {1.5, 12'500'000, 1875},
        {0.0000001, 1'000'000, 0},
    };
    for (const Case &c : lines) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(receiveLine(c.quantity, u"pcs"_s, c.micros).totalCents(), c.cents);
    }
    // Three lines of half a cent each are 1.5 cents: 2, not three rounded lines' 3.
    const DraftLine half = receiveLine(1, u"pcs"_s, 5'000);
    EXPECT_EQ(receive_form::totalCostCents({half, half, half}), 2);
    EXPECT_EQ(receive_form::totalCostCents({*pack, *pack}), 2000);
}

Json historyLine(Json members)
{
    Json line{{"id", "R1"},         {"location_id", "L1"},    {"location_name", "Main floor"},
              {"variant_id", "V1"}, {"product_title", "Tee"}, {"quantity", 24}};
    line.update(members);
    return line;
}

TEST(ReceiptHistoryTextsTest, RowsAndDetailsTellPacksLegacyCostsAndCorrections)
{
    const StockReceiptEntry pack =
        StockReceiptEntry::fromJson(historyLine({{"entered_quantity", 2},
                                                 {"entered_unit", "case"},
                                                 {"base_unit", "pcs"},
                                                 {"pack_multiplier", 12},
                                                 {"unit_cost", 12.5},
                                                 {"total_cost", 300},
                                                 {"variant_sku", "TEE"},
                                                 {"user", {{"id", "u1"}, {"name", "Aisha"}}},
                                                 {"received_date", "2025-03-05"},
                                                 {"created_at", "2025-03-05T09:00:00Z"}}));
    EXPECT_EQ(receipt_history::rowSubtitle(pack),
              u"Main floor · SKU TEE · Received 2 case (24 pcs) · Pack × 12 · Unit cost 12.5/pcs "
              u"· Receipt total cost 300 · By Aisha"_s);
    EXPECT_EQ(receipt_history::rowTrailing(pack), u"2025-03-05"_s);

    const StockReceiptEntry legacy =
        StockReceiptEntry::fromJson(historyLine({{"quantity", 5},
                                                 {"unit_cost", 12.5},
                                                 {"total_cost", 62.5},
                                                 {"cost_snapshot_available", false},
                                                 {"pack_multiplier", 1},
                                                 {"created_at", "2025-03-04T09:00:00Z"}}));
    EXPECT_EQ(receipt_history::rowSubtitle(legacy),
              u"Main floor · Qty 5 · Legacy batch cost 12.5 · Legacy estimated cost total 62.5"_s);
    EXPECT_EQ(receipt_history::rowTrailing(legacy), u"2025-03-04T09:00:00Z"_s);
    const QString legacyDetail = receipt_history::detailText(legacy);
    EXPECT_EQ(legacyDetail,
              u"Location: Main floor\nSKU: -\nReceived quantity: 5 \nBase quantity: 5 base units\n"
              u"Pack multiplier: 1\n"
              u"Legacy batch cost (not a receipt snapshot) per base unit: 12.5\n"
              u"Legacy estimated cost total: 62.5\nBatch: -\nSupplier: -\nPO: -\n"
              u"Received date: -\nReceived by: -\nRecorded: 2025-03-04T09:00:00Z"_s);

    const StockReceiptEntry moved = StockReceiptEntry::fromJson(
        historyLine({{"quantity", 10},
                     {"relocatable_quantity", 7},
                     {"base_unit", "kg"},
                     {"relocations",
                      {{{"id", "m1"},
                        {"to_location_id", "L2"},
                        {"to_location_name", "Back store"},
                        {"quantity", 3},
                        {"created_at", "2025-03-06"}},
                       {{"id", "m2"}, {"to_location_id", "L3"}, {"quantity", 0.5}}}}}));
    EXPECT_TRUE(receipt_history::rowSubtitle(moved).endsWith(
        u"Qty 10 · Moved 3 to Back store · Moved 0.5 to another location"_s));
    EXPECT_TRUE(receipt_history::detailText(moved).endsWith(
        u"\n\nLocation corrections:\n• 3 moved to Back store (2025-03-06)\n"
        u"• 0.5 moved to L3 (-)\nStill movable: 7"_s));

    const StockReceiptEntry untitled = StockReceiptEntry::fromJson(
        Json{{"id", "R9"}, {"location_id", "L1"}, {"variant_id", "V9"}});
    EXPECT_EQ(receipt_history::rowTitle(untitled), u"V9"_s);
    EXPECT_EQ(receipt_history::detailTitle(untitled), u"Stock receipt"_s);
}

TEST(ReceiptHistoryTextsTest, CostsShowTheSixDecimalsTheServerKept)
{
    const StockReceiptEntry line = StockReceiptEntry::fromJson(historyLine(
        {{"base_unit", "pcs"}, {"unit_cost", 12.345678}, {"total_cost", "296.296272"}}));
    EXPECT_EQ(receipt_history::rowSubtitle(line),
              u"Main floor · Qty 24 · Unit cost 12.345678/pcs · Receipt total cost 296.296272"_s);
    const QString detail = receipt_history::detailText(line);
    EXPECT_TRUE(detail.contains(u"\nReceipt unit cost per pcs: 12.345678\n"
                                u"Receipt total cost: 296.296272\n"_s))
        << detail.toStdString();
    // As money, to the cent.
    EXPECT_EQ(line.unitCost(), Money::fromCents(1235));
    EXPECT_EQ(line.totalCost(), Money::fromCents(29630));
}

TEST(ReceiptRelocationCheckTest, OnlyAQuantityUpToTheMovableOneGoesInSelectionOrder)
{
    const StockReceiptEntry tee =
        StockReceiptEntry::fromJson(historyLine({{"id", "R2"}, {"relocatable_quantity", 4}}));
    const StockReceiptEntry cap =
        StockReceiptEntry::fromJson(historyLine({{"id", "R1"},
                                                 {"product_title", nullptr},
                                                 {"variant_sku", "CAP"},
                                                 {"relocatable_quantity", 2}}));
    const LocationModel back =
        LocationModel::fromJson(Json{{"id", "L2"}, {"name", "Back store"}, {"is_active", true}});

    EXPECT_EQ(
        std::get<QString>(receipt_history::relocationRequest(std::nullopt, {tee}, {u"1"_s}, {})),
        u"Choose the location where the stock actually is."_s);
    struct Refusal {
        const char *typed;
        const char *text;
    };
    const Refusal refusals[] = {
        {"5", "Enter a quantity above zero and up to 4 for Tee."},
        {"4.0000001", "Enter a quantity above zero and up to 4 for Tee."},
        {"0", "Enter a quantity above zero and up to 4 for Tee."},
        {"-1", "Enter a quantity above zero and up to 4 for Tee."},
        {"", "Enter a quantity above zero and up to 4 for Tee."},
        {"inf", "Enter a quantity above zero and up to 4 for Tee."},
    };
    for (const Refusal &r : refusals) {
        const auto answer = receipt_history::relocationRequest(
            back, {tee, cap}, {QString::fromLatin1(r.typed), u"1"_s}, {});
        ASSERT_TRUE(std::holds_alternative<QString>(answer)) << r.typed;
        EXPECT_EQ(std::get<QString>(answer), QString::fromLatin1(r.text));
    }
    EXPECT_EQ(std::get<QString>(
                  receipt_history::relocationRequest(back, {tee, cap}, {u"4"_s, u"3"_s}, {})),
              u"Enter a quantity above zero and up to 2 for CAP."_s);

    const auto answer =
        receipt_history::relocationRequest(back, {tee, cap}, {u"4"_s, u" 1.5 "_s}, u" x "_s);
    ASSERT_TRUE(std::holds_alternative<receipt_history::RelocationRequest>(answer));
    const auto &request = std::get<receipt_history::RelocationRequest>(answer);
    EXPECT_EQ(request.toLocationId, u"L2"_s);
    EXPECT_EQ(request.reason, u"x"_s);
    EXPECT_EQ(request.quantities, (ReceiptRelocationItems{{u"R2"_s, 4}, {u"R1"_s, 1.5}}));
    EXPECT_EQ(receipt_history::relocationQuestion(request, {tee, cap}),
              u"Move 5.5 units across 2 receipt line(s) from Main floor to Back store. Batches "
              u"are kept and the original receipts stay in history with a linked correction."_s);
    EXPECT_EQ(std::get<receipt_history::RelocationRequest>(
                  receipt_history::relocationRequest(back, {tee}, {u"2"_s}, u"  "_s))
                  .reason,
              std::nullopt);

    // Only the other active locations, in the store's order.
    const QList<LocationModel> locations{
        LocationModel::fromJson(Json{{"id", "L1"}, {"name", "Main floor"}}),
        LocationModel::fromJson(Json{{"id", "L3"}, {"name", "Old shed"}, {"is_active", false}}),
        back,
        LocationModel::fromJson(Json{{"id", "L4"}, {"name", "Annex"}}),
    };
    QStringList names;
    for (const LocationModel &location : receipt_history::relocationCandidates(locations, u"L1"_s))
        names << location.name();
    EXPECT_EQ(names, (QStringList{u"Back store"_s, u"Annex"_s}));
    EXPECT_TRUE(
        receipt_history::relocationCandidates({locations[0], locations[1]}, u"L1"_s).isEmpty());
}

TEST(ReceiptRelocationCheckTest, TheSelectionKeepsTickOrderAndUnticksById)
{
    receipt_history::Selection selection;
    const StockReceiptEntry first = StockReceiptEntry::fromJson(historyLine({{"id", "R2"}}));
    const StockReceiptEntry second = StockReceiptEntry::fromJson(historyLine({{"id", "R1"}}));
    selection.toggle(first);
    selection.toggle(second);
    ASSERT_EQ(selection.size(), 2);
    EXPECT_EQ(selection.entries()[0].id(), u"R2"_s);
    // The same id from a reloaded page unticks the snapshot taken before.
    selection.toggle(StockReceiptEntry::fromJson(historyLine({{"id", "R2"}, {"quantity", 1}})));
    EXPECT_FALSE(selection.contains(u"R2"_s));
    EXPECT_TRUE(selection.contains(u"R1"_s));
}

TEST(ReceiptRelocationCheckTest, AMoveWithAnUnknownOutcomeIsHeldUntilAPageReadSinceRenewsTheTicks)
{
    const auto line = [](const char *id, int movable) {
        return StockReceiptEntry::fromJson(
            historyLine({{"id", id}, {"relocatable_quantity", movable}}));
    };
    using Page = AsyncValue<PaginatedResult<StockReceiptEntry>>;
    // R1 moved wholly since, R2 in part, R3 is on another page.
    const Page since = Page::data(PaginatedResult<StockReceiptEntry>(
        {line("R9", 5), line("R1", 0), line("R2", 2)}, PaginatedMeta(1, 2, 51)));
    const auto ticked = [&] {
        receipt_history::Selection selection;
        selection.toggle(line("R2", 4));
        selection.toggle(line("R3", 3));
        selection.toggle(line("R1", 2));
        return selection;
    };
    const receipt_history::RelocationRequest request{
        u"L2"_s, u"Back store"_s, {{u"R2"_s, 4}, {u"R3"_s, 3}, {u"R1"_s, 2}}, std::nullopt};

    // Without an unknown outcome the ticks stay the snapshots taken when ticked.
    receipt_history::Selection selection = ticked();
    receipt_history::HeldRelocation move;
    move.pageRead(selection, since);
    EXPECT_EQ(selection.size(), 3);

    move.settled(move.start(request), std::make_exception_ptr(TimeoutException(u"Lost"_s)));
    ASSERT_TRUE(move.held());
    EXPECT_EQ(move.start(receipt_history::RelocationRequest{}).request.quantities,
              request.quantities)
        << "only the held move goes again";
    move.pageRead(selection, Page::loading());
    move.pageRead(selection, since.asLoadingWithPrevious());
    move.pageRead(selection, since.withError(std::make_exception_ptr(ServerException(u"Down"_s))));
    EXPECT_TRUE(move.held());
    EXPECT_EQ(selection.size(), 3);

    move.pageRead(selection, since);
    EXPECT_FALSE(move.held());
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.entries()[0].id(), u"R2"_s);
    EXPECT_EQ(selection.entries()[0].relocatableQuantity(), 2);
}

} // namespace
} // namespace kelvra::test
