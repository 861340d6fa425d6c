// The rules of a count's bulk fills: the catalogue merge and its message, the on-hand merge,
// the count sheet's suggested name, and what a failed sheet download says.

#include "features/inventory/state/stock_count_fill.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

TEST(StockCountFillRulesTest, TheCatalogueMessageCountsAddedAndSkippedPacks)
{
    const struct {
        int added;
        int packs;
        const char16_t *shown;
    } cases[] = {
        {250, 2, u"Added 250 variants to the count (skipped 2 pack variants)"},
        {1, 0, u"Added 1 variant to the count"},
        {2, 1, u"Added 2 variants to the count (skipped 1 pack variant)"},
        {0, 0, u"All catalog variants are already in the count"},
        {0, 3, u"All catalog variants are already in the count (skipped 3 pack variants)"},
    };
    for (const auto &[added, packs, shown] : cases) {
        SCOPED_TRACE(added);
        SCOPED_TRACE(packs);
        EXPECT_EQ(catalogueCountMessage(added, packs), QString::fromUtf16(shown));
    }
}

TEST(StockCountFillRulesTest, TheSheetNameKeepsOnlyLowerCaseLettersAndDigits)
{
    const struct {
        std::optional<QString> location;
        const char16_t *name;
    } cases[] = {
        {u"Main Store #2"_s, u"stock_count_main_store_2.csv"},
        {u"Back store"_s, u"stock_count_back_store.csv"},
        {u"../../etc/passwd"_s, u"stock_count__etc_passwd.csv"},
        {u"Café  Kiosk"_s, u"stock_count_caf_kiosk.csv"},
        {std::nullopt, u"stock_count_location.csv"},
    };
    for (const auto &[location, name] : cases) {
        SCOPED_TRACE(location.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(countSheetFileName(location), QString::fromUtf16(name));
    }
}

TEST(StockCountFillRulesTest, ABatchedOrPackVariantIsNeverAddedTwice)
{
    CountLine batched;
    batched.variantId = u"v-1"_s;
    batched.batchId = u"b-1"_s;
    CountLine loose;
    loose.variantId = u"v-2"_s;
    const auto variant = [](const char *id, Json extra = Json::object()) {
        Json json{{"id", id}, {"title", "Default"}, {"price", 1}};
        json.update(extra);
        return json;
    };
    // v-3 twice in the catalogue; a pack by its flag and one by its parent.
    const QList<ProductModel> products{
        ProductModel::fromJson(
            Json{{"id", "p-1"},
                 {"title", "One"},
                 {"variants", Json::array({variant("v-1"), variant("v-2"), variant("v-3"),
                                           variant("v-4", {{"is_pack_variant", true}}),
                                           variant("v-5", {{"parent_variant_id", "v-3"}})})}}),
        ProductModel::fromJson(
            Json{{"id", "p-2"}, {"title", "Two"}, {"variants", Json::array({variant("v-3")})}}),
    };
    const CatalogueCountLines merged =
        catalogueCountLines({batched, loose}, products, {{u"v-3"_s, 7.0}});
    ASSERT_EQ(merged.added.size(), 2);
    EXPECT_EQ(merged.added[0].variantId, u"v-1"_s) << "the batched line is another item";
    EXPECT_EQ(merged.added[0].expectedOnHand, 0);
    EXPECT_EQ(merged.added[1].variantId, u"v-3"_s);
    EXPECT_EQ(merged.added[1].productTitle, u"One"_s);
    EXPECT_EQ(merged.added[1].expectedOnHand, 7);
    EXPECT_EQ(merged.skippedPacks, 2);
}

class StockCountSheetFailureTest : public BackendSessionFixture {
protected:
    StockCountSheetFailureTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        store->set(u"user_id"_s, u"u1"_s);
    }
};

TEST_F(StockCountSheetFailureTest, ARefusalSaysItsFirstFieldMessageElseItsMessage)
{
    const struct {
        FakeResponse answer;
        const char16_t *said;
    } cases[] = {
        {FakeResponse::json(
             422, Json{{"message", "The given data was invalid."},
                       {"errors", {{"file", {"Bad header", "Second"}}, {"other", {"No"}}}}}),
         u"Bad header"},
        {FakeResponse::json(422, Json{{"message", "Invalid."}, {"errors", {{"file", "Plain"}}}}),
         u"Plain"},
        {FakeResponse::json(422,
                            Json{{"message", "Invalid."}, {"errors", {{"file", Json::array()}}}}),
         u"Invalid."},
        {FakeResponse::json(422, Json{{"message", "Invalid."}, {"errors", Json::object()}}),
         u"Invalid."},
        {FakeResponse::json(403, Json{{"message", "This action is unauthorized."}}),
         u"This action is unauthorized."},
        {FakeResponse::raw(200, QByteArray(), "text/csv"),
         u"The server sent an empty count sheet."},
    };
    for (const auto &[answer, said] : cases) {
        SCOPED_TRACE(QString::fromUtf16(said).toStdString());
        retail.on("GET", u"/api/v1/inventory/counts/template"_s, answer);
        const std::exception_ptr failure = failureOf(downloadCountSheet(container, u"L1"_s));
        ASSERT_TRUE(failure);
        EXPECT_EQ(countSheetFailureText(failure), QString::fromUtf16(said));
    }
    // An answer without "message" falls back to the request failure's own message.
    retail.on("GET", u"/api/v1/inventory/counts/template"_s,
              FakeResponse::json(500, Json{{"errors", {{"file", {"Ignored"}}}}}));
    const std::exception_ptr failure = failureOf(downloadCountSheet(container, u"L1"_s));
    ASSERT_TRUE(failure);
    EXPECT_NE(countSheetFailureText(failure), u"Ignored"_s);
    EXPECT_FALSE(countSheetFailureText(failure).isEmpty());
}

} // namespace
} // namespace kelvra::test
