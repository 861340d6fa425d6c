// The adjustment record and the answers around it: strict readers (a member of the wrong type
// fails the record and the page holding it), reasons and types with their fallbacks, the
// change answer, the inventory settings and the cost policy text.

#include "data/models/inventory_adjustment_model.h"
#include "data/models/inventory_settings_model.h"
#include "data/models/paginated_result.h"
#include "foundation/errors/exceptions.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

Json fullAdjustment()
{
    return Json::parse(R"({"id":"a1","created_at":"2026-12-01 10:00","reason":"transfer_in",
        "adjustment_type":"add","location":{"id":"L1","name":"Main floor"},"variant_id":"V1",
        "variant_sku":"S1","variant_title":"185 g","product_title":"Tuna flakes",
        "quantity_before":1.5,"quantity_adjusted":2,"quantity_after":3.5,"notes":"n",
        "reference_type":"receipt","reference_id":"r1","batch_id":"B1","batch_number":"LOT-1",
        "user":{"name":"Aisha","id":3}})");
}

TEST(InventoryAdjustmentModelTest, ReadsEveryMemberAndWritesThemBackInOrder)
{
    const InventoryAdjustment adjustment = InventoryAdjustment::fromJson(fullAdjustment());
    EXPECT_EQ(adjustment.reason(), AdjustmentReason::transferIn);
    EXPECT_EQ(adjustment.reasonLabel(), u"Transfer in"_s);
    EXPECT_EQ(adjustment.adjustmentType(), AdjustmentType::add);
    ASSERT_TRUE(adjustment.location());
    EXPECT_EQ(adjustment.location()->name(), u"Main floor"_s);
    EXPECT_EQ(adjustment.quantityAfter(), 3.5);
    EXPECT_EQ(adjustment.toJson(), fullAdjustment());
    EXPECT_EQ(InventoryAdjustment::fromJson(adjustment.toJson()), adjustment);
    EXPECT_TRUE(adjustment.toString().startsWith(u"InventoryAdjustment(id: a1, createdAt: "_s));

    Json otherUser = fullAdjustment();
    otherUser["user"]["id"] = 4;
    EXPECT_FALSE(InventoryAdjustment::fromJson(otherUser) == adjustment);
}

TEST(InventoryAdjustmentModelTest, StrictMembersFailTheRecordAndItsPage)
{
    struct Case {
        const char *name;
        const char *key;
        Json value;
        bool reads;
    };
    const Case cases[] = {
        {"numeric id", "id", 7, false},
        {"missing variant", "variant_id", nullptr, false},
        {"quantity as text", "quantity_after", "3", false},
        {"quantity absent", "quantity_before", nullptr, true},
        {"location as text", "location", "Main floor", false},
        {"numeric location id", "location", {{"id", 1}}, false},
        {"user as list", "user", Json::array(), false},
        {"reason not text", "reason", 3, false},
        {"reason unknown", "reason", "flood", true},
        {"type unknown", "adjustment_type", "move", true},
        {"quantity beyond any shop", "quantity_adjusted", 1e15, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json member = fullAdjustment();
        member[c.key] = c.value;
        const Json page = {{"data", Json::array({fullAdjustment(), member})}};
        if (c.reads) {
            EXPECT_EQ(PaginatedResult<InventoryAdjustment>::fromAnswer(page).data().size(), 2);
        } else {
            EXPECT_THROW(InventoryAdjustment::fromJson(member), RecordFormatException);
            EXPECT_THROW(PaginatedResult<InventoryAdjustment>::fromAnswer(page),
                         RecordFormatException);
        }
    }
    Json unknown = fullAdjustment();
    unknown["reason"] = "flood";
    unknown["adjustment_type"] = "move";
    EXPECT_EQ(InventoryAdjustment::fromJson(unknown).reason(), AdjustmentReason::other);
    EXPECT_EQ(InventoryAdjustment::fromJson(unknown).adjustmentType(), AdjustmentType::unknown);
    unknown["reason"] = nullptr;
    EXPECT_EQ(InventoryAdjustment::fromJson(unknown).reasonLabel(), u"—"_s);
}

TEST(InventoryAdjustmentModelTest, PageMetaIsNumbersOnly)
{
    const Json record = fullAdjustment();
    EXPECT_EQ(PaginatedResult<InventoryAdjustment>::fromAnswer(
                  Json{{"data", {record}}, {"meta", {{"current_page", 2.9}, {"last_page", 3}}}})
                  .meta()
                  .currentPage(),
              2);
    EXPECT_THROW(PaginatedResult<InventoryAdjustment>::fromAnswer(
                     Json{{"data", {record}}, {"meta", {{"current_page", "2"}}}}),
                 RecordFormatException);
    const auto bare = PaginatedResult<InventoryAdjustment>::fromAnswer(Json::object());
    EXPECT_TRUE(bare.data().isEmpty());
    EXPECT_EQ(bare.meta().lastPage(), 1);
}

TEST(InventoryAdjustmentModelTest, ChangeAnswer)
{
    struct Case {
        const char *name;
        Json data;
        std::optional<InventoryMutationResult> result; // none: the read fails
    };
    const Case cases[] = {
        {"both figures",
         {{"old_quantity", 9}, {"new_quantity", 6.5}, {"adjustment", -2.5}},
         InventoryMutationResult(9, 6.5)},
        {"no data", nullptr, InventoryMutationResult(0, 0)},
        {"figure as text", {{"old_quantity", "9"}}, std::nullopt},
        {"adjustment as text", {{"adjustment", "-2"}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.result)
            EXPECT_EQ(InventoryMutationResult::fromJson(c.data), *c.result);
        else
            EXPECT_THROW(InventoryMutationResult::fromJson(c.data), RecordFormatException);
    }
}

TEST(InventorySettingsTest, SettingsCapabilitiesAndPolicyText)
{
    const InventorySettings settings = InventorySettings::fromAnswer(Json::parse(
        R"({"data":{"settings":{"batch_tracking_enabled":true,"capabilities":{"x":true}},
            "capabilities":{"cost_corrections":true,"derived_pack_costs":"true","n":1}}})"));
    EXPECT_TRUE(settings.batchTrackingEnabled());
    EXPECT_TRUE(inventoryCapabilityEnabled(settings, u"cost_corrections"_s));
    EXPECT_FALSE(inventoryCapabilityEnabled(settings, u"derived_pack_costs"_s));
    EXPECT_FALSE(inventoryCapabilityEnabled(settings, u"n"_s));
    EXPECT_FALSE(inventoryCapabilityEnabled(settings, u"x"_s));

    const InventorySettings plain =
        InventorySettings::fromAnswer(Json::parse(R"({"data":{"settings":{}}})"));
    EXPECT_FALSE(json::member(plain.values(), "capabilities").is_object());
    EXPECT_FALSE(inventoryCapabilityEnabled(plain, u"cost_corrections"_s));
    for (const char *answer : {R"({"data":{}})", R"({"data":[]})", R"({"settings":{}})"}) {
        SCOPED_TRACE(answer);
        try {
            InventorySettings::fromAnswer(Json::parse(answer));
            ADD_FAILURE() << "read";
        } catch (const AppException &e) {
            EXPECT_EQ(e.message(), u"The server returned invalid inventory settings."_s);
        }
    }

    EXPECT_TRUE(inventoryCostPolicyDescription(u"weighted_average"_s, std::nullopt)
                    .contains(u"parent WAC \u00d7 pack quantity"_s));
    const QString legacy = u"Selected policy: legacy batch-first. Allocated batch costs take "
                           "priority where available; otherwise recorded sale costs are used. "
                           "True-WAC pack reporting and return recosting are not enabled by "
                           "this policy. "_s;
    EXPECT_EQ(inventoryCostPolicyDescription(std::nullopt, u"wac"_s),
              legacy + u"WAC currently maintains default costs on receipts. Select weighted "
                       "average explicitly to change the accounting policy."_s);
    EXPECT_EQ(inventoryCostPolicyDescription(u"legacy_batch_first"_s, u"fifo"_s),
              legacy + u"Weighted average requires Costing Method = WAC."_s);
}

} // namespace
} // namespace kelvra::test
