// Cost corrections without a screen: the drafts' checks and items, the figures' texts, the
// preview's reading and expiry, and the holder: a preview answer for drafts that changed while
// it was on its way is dropped, and an apply refused as spent reads as such.

#include "features/inventory/state/cost_corrections_provider.h"
#include "foundation/state/subscription.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

CostCorrectionDraftSeed costSeed(const char *id, bool pack = false)
{
    PickedVariant picked;
    picked.variantId = QString::fromLatin1(id);
    picked.productTitle = u"Tee"_s;
    picked.variantTitle = u"Large"_s;
    picked.sku = u"T-L"_s;
    picked.costPriceCents = 1200;
    picked.isPackVariant = pack;
    picked.packQuantity = pack ? 6 : 1;
    return CostCorrectionDraftSeed::of(picked);
}

TEST(CostCorrectionDraftsTest, ADraftStartsFromThePickedVariant)
{
    const CostCorrectionDraftSeed seed = costSeed("V1");
    EXPECT_EQ(seed.title, u"Tee · Large · SKU T-L"_s);
    EXPECT_EQ(seed.manualCostText, u"12.0"_s) << "a whole cost keeps one decimal";
    EXPECT_EQ(seed.packagingCostText, QString());
    EXPECT_FALSE(seed.derived);
    EXPECT_EQ(costCorrectionFieldText(1250), u"12.5"_s);
}

TEST(CostCorrectionDraftsTest, CostsGoThroughTheOneParser)
{
    const struct {
        const char *typed;
        std::optional<std::int64_t> read;
    } cases[] = {{"12.5", 12'500'000}, {" 0 ", 0},  {"1.123456", 1'123'456},
                 {"1.1234567", {}},    {"-1", {}},  {"+1", {}},
                 {"inf", {}},          {"nan", {}}, {"1,000", {}},
                 {"1e3", {}},          {"", {}},    {"1.2.3", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseCorrectionCost(QString::fromLatin1(c.typed)), c.read);
    }
    // What the field lets through while typing.
    EXPECT_TRUE(isCorrectionCostTyping(u"12."_s));
    EXPECT_TRUE(isCorrectionCostTyping(u"0.123456"_s));
    EXPECT_FALSE(isCorrectionCostTyping(u"1.2.3"_s));
    EXPECT_FALSE(isCorrectionCostTyping(u"-1"_s));
    EXPECT_FALSE(isCorrectionCostTyping(u"0.1234567"_s));
}

TEST(CostCorrectionDraftsTest, ItemsAreBuiltInOrderAndTheFirstBadDraftIsNamed)
{
    const CostCorrectionDraftSeed base = costSeed("V1");
    const CostCorrectionDraftSeed pack = costSeed("P1", true);
    const CostCorrectionDraftSeed second = costSeed("V2");
    const auto built = buildCostCorrectionItems(
        {{&base, false, u"12.5"_s, QString()}, {&pack, true, QString(), u"  "_s}});
    const auto *items = std::get_if<QList<CostCorrectionItem>>(&built);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->at(0).toJson(),
              Json({{"variant_id", "V1"}, {"cost_mode", "manual"}, {"cost_price", 12.5}}));
    EXPECT_EQ(json::dump(items->at(1).toJson()), R"({"variant_id":"P1","cost_mode":"derived"})");

    const struct {
        CostCorrectionDraftInput bad;
        QString refusal;
    } cases[] = {
        {{&second, false, QString(), QString()},
         u"Tee · Large · SKU T-L: enter a valid manual cost."_s},
        {{&second, false, u"-2"_s, QString()},
         u"Tee · Large · SKU T-L: enter a valid manual cost."_s},
        {{&second, true, QString(), QString()},
         u"Tee · Large · SKU T-L: derived cost is only valid for a linked pack variant."_s},
        {{&pack, true, QString(), u"abc"_s},
         u"Tee · Large · SKU T-L: enter a valid packaging cost."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        const auto refused = buildCostCorrectionItems({{&base, false, u"1"_s, QString()}, c.bad});
        ASSERT_TRUE(std::holds_alternative<QString>(refused));
        EXPECT_EQ(std::get<QString>(refused), c.refusal);
    }
}

TEST(CostCorrectionDraftsTest, FiguresReadAsSentAndWriteWithoutTrailingZeros)
{
    EXPECT_EQ(costCorrectionCostText(std::nullopt), u"unknown"_s);
    EXPECT_EQ(costCorrectionCostText(12.5), u"12.5"_s);
    EXPECT_EQ(costCorrectionCostText(12), u"12"_s);
    EXPECT_EQ(costCorrectionMoneyText(QString(), 3'250'000), u"MVR 3.25"_s);
    EXPECT_EQ(costCorrectionMoneyText(u"USD"_s, std::nullopt), u"USD unknown"_s);
    // Millionths keep every digit the server gave; a negative below a millionth is 0.
    EXPECT_EQ(costCorrectionMicrosText(416'667), u"0.416667"_s);
    EXPECT_EQ(costCorrectionMicrosText(-12'000'000), u"-12"_s);
    EXPECT_EQ(costCorrectionMicrosText(0), u"0"_s);
    EXPECT_EQ(costCorrectionMicrosText(std::nullopt), u"unknown"_s);
    // A pack's quantity as the preview sent it: its figure when it reads, else its text.
    const std::pair<std::optional<QString>, QString> packs[] = {
        {std::nullopt, u"?"_s}, {u"12"_s, u"12"_s},   {u" 2.50 "_s, u"2.5"_s},
        {u"abc"_s, u"abc"_s},   {u"inf"_s, u"inf"_s}, {u"0.1234567"_s, u"0.1234567"_s},
    };
    for (const auto &[sent, shown] : packs)
        EXPECT_EQ(costCorrectionPackQuantityText(sent), shown)
            << sent.value_or(u"none"_s).toStdString();

    const CostCorrectionPreview preview = CostCorrectionPreview::fromJson(Json{
        {"data",
         {{"preview_token", "P1"},
          {"expires_at", "2026-12-15T09:10:00Z"},
          {"items", Json::array({{{"variant_id", "V1"}, {"new_cost", "12.5"}, {"old_cost", "abc"}},
                                 "not a map"})}}}});
    EXPECT_EQ(preview.previewToken, u"P1"_s);
    ASSERT_EQ(preview.items.size(), 2);
    EXPECT_EQ(preview.items[0].newCostMicros, 12'500'000);
    EXPECT_EQ(preview.items[0].oldCostMicros, 0) << "an unreadable text reads as zero";
    EXPECT_FALSE(preview.items[0].revaluationDeltaMicros.has_value());
    EXPECT_EQ(preview.items[1], CostCorrectionPreviewItem());
    const QDateTime at = QDateTime::fromString(u"2026-12-15T09:10:00Z"_s, Qt::ISODate);
    EXPECT_FALSE(preview.isExpired(at.addSecs(-1)));
    EXPECT_TRUE(preview.isExpired(at));
    CostCorrectionPreview unreadable = preview;
    unreadable.expiresAt = u"soon"_s;
    EXPECT_FALSE(unreadable.isExpired(at.addYears(1)));

    for (const Json &bad : {Json{{"items", Json::array()}},
                            Json{{"data", {{"preview_token", "P1"}, {"items", "none"}}}}}) {
        EXPECT_THROW(CostCorrectionPreview::fromJson(bad), std::runtime_error);
    }
    EXPECT_EQ(CostCorrectionApplyResult::fromJson(
                  Json{{"data", {{"items", Json::array({1, 2})}, {"audit_id", "A1"}}}}),
              (CostCorrectionApplyResult{2, u"A1"_s}));
    EXPECT_EQ(CostCorrectionApplyResult::fromJson(Json::object()), CostCorrectionApplyResult{});
}

class CostCorrectionsControllerTest : public BackendSessionFixture {
protected:
    CostCorrectionsControllerTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        store->set(u"user_id"_s, u"u1"_s);
    }

    CostCorrectionsState held() { return container.read(costCorrectionsControllerProvider); }

    Subscription watching = container.listen(costCorrectionsControllerProvider, [](auto, auto) {});
    const QString previewPath = u"/api/v1/inventory/cost-corrections/preview"_s;
    const QString applyPath = u"/api/v1/inventory/cost-corrections/apply"_s;
};

TEST_F(CostCorrectionsControllerTest, APreviewForChangedDraftsIsDropped)
{
    FakeResponse slow = FakeResponse::json(
        200, Json{{"data", {{"preview_token", "P1"}, {"items", Json::array()}}}});
    slow.delay = std::chrono::seconds(2);
    retail.on("POST", previewPath, slow);
    const auto controller = container.notifier(costCorrectionsControllerProvider);
    auto running =
        controller->preview({CostCorrectionItem{u"V1"_s, false, 12'500'000, std::nullopt}});
    ASSERT_TRUE(waitUntil([&] { return retail.pendingResponses() == 1; }))
        << held().error.value_or(QString()).toStdString();
    EXPECT_TRUE(held().busy);
    controller->draftsChanged();
    clock.advance(std::chrono::seconds(3));
    await(std::move(running));
    EXPECT_FALSE(held().busy);
    EXPECT_FALSE(held().preview.has_value()) << "the token was computed for other drafts";
    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.body,
              R"({"items":[{"variant_id":"V1","cost_mode":"manual","cost_price":12.5}]})");
    EXPECT_TRUE(sent.header("idempotency-key").isEmpty());

    // Unchanged drafts: the answer lands.
    retail.onJson("POST", previewPath,
                  Json{{"data", {{"preview_token", "P2"}, {"items", Json::array()}}}});
    await(controller->preview({CostCorrectionItem{u"V1"_s, false, 12'500'000, std::nullopt}}));
    ASSERT_TRUE(held().preview.has_value());
    EXPECT_EQ(held().preview->previewToken, u"P2"_s);

    // An answer without a token is a failed preview.
    retail.onJson("POST", previewPath, Json{{"data", {{"items", Json::array()}}}});
    await(controller->preview({CostCorrectionItem{u"V1"_s, false, 12'500'000, std::nullopt}}));
    EXPECT_FALSE(held().preview.has_value());
    EXPECT_EQ(held().error,
              u"Preview failed: The server returned an invalid correction preview."_s);
}

TEST_F(CostCorrectionsControllerTest, ASpentTokenReadsAsExpiredAndAnyFailureDropsThePreview)
{
    retail.onJson("POST", previewPath,
                  Json{{"data", {{"preview_token", "P1"}, {"items", Json::array({1, 2})}}}});
    const auto controller = container.notifier(costCorrectionsControllerProvider);
    for (const int status : {409, 410, 422}) {
        SCOPED_TRACE(status);
        await(controller->preview({CostCorrectionItem{u"V1"_s, false, 1'000'000, std::nullopt}}));
        retail.onJson("POST", applyPath, Json{{"message", "Nope."}}, status);
        EXPECT_EQ(await(controller->apply(u"Invoice fix"_s)), std::nullopt);
        EXPECT_FALSE(held().preview.has_value());
        EXPECT_EQ(held().error.value_or(QString()).toStdString(),
                  (status == 422 ? u"Apply failed: Nope."_s
                                 : QString::fromLatin1(cost_texts::expiredOrStale))
                      .toStdString());
    }
    EXPECT_EQ(retail.lastRequest().body, R"({"preview_token":"P1","reason":"Invoice fix"})");

    // Without items in the answer, the preview's count stands in.
    await(controller->preview({CostCorrectionItem{u"V1"_s, false, 1'000'000, std::nullopt}}));
    retail.onJson("POST", applyPath, Json{{"data", Json::object()}});
    EXPECT_EQ(await(controller->apply(u"Invoice fix"_s)),
              (CostCorrectionApplyResult{2, std::nullopt}));
}

} // namespace
} // namespace kelvra::test
