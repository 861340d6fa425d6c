// The discount editor's, gift card editor's and adjuster's bodies and checks: what each choice
// sends or leaves out, dates as held (a picked local time without zone, an unchanged UTC one
// with "Z"), the owner removed with an explicit null, and the pickers' merged lists.

#include "features/marketing/state/marketing_admin_forms.h"
#include "features/marketing/state/marketing_admin_texts.h"

#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QByteArray bodyOf(const Json &payload)
{
    return json::dump(payload);
}

} // namespace

TEST(MarketingAdminFormsTest, DiscountPayloadSendsWhatTheChoicesShow)
{
    DiscountEditorForm form;
    form.code = u" summer10 "_s;
    form.value = u"12.5"_s;
    EXPECT_EQ(bodyOf(form.payload()),
              R"({"trigger":"code","code":"SUMMER10","type":"percentage","value":12.5,)"
              R"("status":"active","applies_to":"all","applies_to_ids":[],)"
              R"("once_per_customer":false,"eligibility_type":"all","eligible_customer_tags":[],)"
              R"("priority":0,"exclusive":false,"channels":[]})");

    form.trigger = u"automatic"_s;
    form.type = u"free_shipping"_s;
    form.title = u"  "_s;
    form.minimumAmount = u"abc"_s;
    const Json automatic = form.payload();
    EXPECT_FALSE(automatic.contains("code")) << "typed before, hidden now";
    EXPECT_FALSE(automatic.contains("value"));
    EXPECT_FALSE(automatic.contains("title"));
    EXPECT_FALSE(automatic.contains("minimum_amount"));
    EXPECT_FALSE(automatic.contains("combines_with"));

    form.type = u"buy_x_get_y"_s;
    form.buyQuantity = u"2"_s;
    form.combinesWith = {u"order"_s};
    const Json bxgy = form.payload();
    EXPECT_EQ(bodyOf(bxgy["bxgy_config"]),
              R"({"buy_quantity":2,"buy_target":"any","get_quantity":1,"get_target":"same",)"
              R"("get_discount_percent":100.0,"max_uses_per_order":0})");
    EXPECT_EQ(bodyOf(bxgy["combines_with"]), R"(["order"])");

    form.eligibility = u"customer_tags"_s;
    form.customerTags = u"vip, ,VIP,vip"_s;
    EXPECT_EQ(form.customerTagsList(), QStringList({"vip", "VIP"}));
    EXPECT_EQ(bodyOf(form.payload()["eligible_customer_tags"]), R"(["vip","VIP"])");
}

TEST(MarketingAdminFormsTest, DiscountChecksAndScope)
{
    DiscountEditorForm form;
    using P = DiscountEditorForm::Problem;
    EXPECT_EQ(form.problems(), QList<P>({{u"code"_s, u"Required for code-triggered discounts"_s},
                                         {u"value"_s, u"Enter a number"_s}}));
    form.code = u"A"_s;
    form.value = u"150"_s;
    EXPECT_TRUE(form.problems().isEmpty()) << "no upper bound";
    form.value = u"-1"_s;
    EXPECT_EQ(form.problems().value(0).message, u"Must be zero or greater"_s);
    form.value = u"1"_s;
    form.eligibility = u"customer_tags"_s;
    form.customerTags = u" , "_s;
    EXPECT_EQ(form.problems().value(0).message, u"Enter at least one customer tag"_s);
    form.eligibility = u"all"_s;

    form.setAppliesTo(u"product"_s);
    EXPECT_EQ(form.missingTargets(), u"Select at least one products."_s);
    form.targets = {{u"p-1"_s, u"Cola"_s, std::nullopt}, {u"p-2"_s, u"Tea"_s, std::nullopt}};
    form.setAppliesTo(u"product"_s);
    EXPECT_EQ(form.targets.size(), 2) << "the same scope keeps the choice";
    EXPECT_EQ(bodyOf(form.payload()["applies_to_ids"]), R"(["p-1","p-2"])");
    form.setAppliesTo(u"collection"_s);
    EXPECT_TRUE(form.targets.isEmpty());
    EXPECT_EQ(form.missingTargets(), u"Select at least one collections."_s);
    form.setAppliesTo(u"all"_s);
    EXPECT_FALSE(form.missingTargets());

    // A stored discount for everything whose old targets the server still lists sends none.
    DiscountEditorForm stored(AdminDiscountCode::fromJson({{"id", "d-2"},
                                                           {"code", "ALL"},
                                                           {"value", 5},
                                                           {"applies_to", "all"},
                                                           {"applies_to_ids", {"p-1", "p-2"}}}));
    EXPECT_FALSE(stored.missingTargets());
    EXPECT_EQ(bodyOf(stored.payload()["applies_to"]), R"("all")");
    EXPECT_EQ(bodyOf(stored.payload()["applies_to_ids"]), "[]");
}

TEST(MarketingAdminFormsTest, DatesTravelAsHeld)
{
    const QDateTime picked(QDate(2024, 3, 5), QTime(9, 7), Qt::LocalTime);
    EXPECT_EQ(marketingDatePayload(picked), u"2024-03-05T09:07:00.000"_s);
    const std::optional<QDateTime> fromServer = marketing_read::date("2024-03-05T09:07:30.250Z");
    EXPECT_EQ(marketingDatePayload(fromServer), u"2024-03-05T09:07:30.250Z"_s);
    EXPECT_FALSE(marketingDatePayload(std::nullopt));

    AdminDiscountCode stored = AdminDiscountCode::fromJson({{"id", "d-1"},
                                                            {"code", "X"},
                                                            {"value", 10},
                                                            {"usage_limit", 100},
                                                            {"starts_at", "2024-03-05T09:07:00Z"},
                                                            {"applies_to", "product"},
                                                            {"applies_to_ids", {"p-9"}},
                                                            {"channels", {"kiosk"}},
                                                            {"status", "archived"}});
    DiscountEditorForm edited(stored);
    EXPECT_EQ(edited.value, u"10.0"_s);
    EXPECT_EQ(edited.usageLimit, u"100"_s);
    EXPECT_EQ(edited.targets.value(0).label, u"p-9"_s) << "named by its id";
    const Json body = edited.payload();
    EXPECT_EQ(body["starts_at"], "2024-03-05T09:07:00.000Z");
    EXPECT_EQ(body["status"], "archived") << "a stored value goes back unchanged";
    EXPECT_EQ(bodyOf(body["channels"]), R"(["kiosk"])");
}

TEST(MarketingAdminFormsTest, GiftCardPayloads)
{
    GiftCardEditorForm fresh(u"MVR"_s);
    EXPECT_EQ(bodyOf(fresh.payload()), R"({"initial_value":25.0,"currency":"MVR"})");
    fresh.code = u" summer 10 "_s;
    EXPECT_EQ(fresh.payload()["code"], "SUMMER 10");
    fresh.initialValue = u"1.2.3"_s;
    EXPECT_EQ(fresh.initialValueProblem(), u"Enter a number"_s);
    fresh.initialValue = u"0"_s;
    EXPECT_FALSE(fresh.initialValueProblem());
    EXPECT_NE(GiftCardEditorForm(u"MVR"_s).idempotencyKey(), fresh.idempotencyKey());

    const AdminGiftCard card =
        AdminGiftCard::fromJson({{"id", "g-1"},
                                 {"code", "GIFT-1"},
                                 {"initial_value", 50},
                                 {"balance", 50},
                                 {"customer_id", "c-1"},
                                 {"customer", {{"first_name", "Main"}, {"last_name", "account"}}},
                                 {"status", "expired"},
                                 {"note", "n"}},
                                QDateTime());
    GiftCardEditorForm edit(card);
    EXPECT_EQ(edit.initialValue, u"50.0"_s);
    EXPECT_EQ(edit.customer()->label, u"Main account"_s);
    EXPECT_EQ(bodyOf(edit.payload()), R"({"customer_id":"c-1","note":"n","status":"active"})");
    edit.note = u" "_s;
    edit.setCustomer(std::nullopt);
    EXPECT_EQ(bodyOf(edit.payload()), R"({"status":"active","customer_id":null})");
}

TEST(MarketingAdminFormsTest, AdjusterChecksAndSigns)
{
    GiftCardAdjustmentForm adjuster;
    for (const QString &amount : {u"0"_s, u""_s, u"1.2.3"_s, u"-4"_s})
        EXPECT_EQ(adjuster.problem(amount, u"x"_s), u"Enter an amount greater than zero."_s)
            << amount.toStdString();
    EXPECT_EQ(adjuster.problem(u"0"_s, u" "_s), u"Enter an amount greater than zero."_s);
    EXPECT_EQ(adjuster.problem(u"5"_s, u" "_s), u"Enter a reason."_s);
    EXPECT_FALSE(adjuster.problem(u"5"_s, u"x"_s));
    EXPECT_EQ(adjuster.signedCents(u"5"_s), 500);
    adjuster.credit = false;
    EXPECT_EQ(adjuster.signedCents(u"5"_s), -500);
}

TEST(MarketingAdminFormsTest, MergedOptionsAndTexts)
{
    const QList<MarketingSelectionOption> chosen{{u"c-1"_s, u"Main account"_s, std::nullopt}};
    const QList<MarketingSelectionOption> results{{u"c-2"_s, u"Bea"_s, std::nullopt},
                                                  {u"c-1"_s, u"Aisha"_s, u"a@x.mv"_s}};
    const auto merged = mergeMarketingOptions(results, chosen);
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].label, u"Aisha"_s) << "the result's name in the chosen one's place";
    EXPECT_EQ(merged[1].id, u"c-2"_s);

    EXPECT_EQ(marketingTitle(u"fixed_amount"_s), u"Fixed Amount"_s);
    EXPECT_EQ(marketingTitle(u"archived"_s), u"Archived"_s);
    EXPECT_EQ(discountTypeLabel(u"bxgy"_s), u"Buy X Get Y"_s);
    EXPECT_EQ(discountTypeLabel(u"fixed_amount"_s), u"Fixed amount"_s);
    EXPECT_EQ(discountScopeLabel(u"collection"_s), u"Collections"_s);
    EXPECT_EQ(discountTriggerLabel(u"anything"_s), u"Code"_s);
    EXPECT_EQ(typedHundredths(u" 12.5 "_s), 1250);
    EXPECT_FALSE(typedHundredths(u"1.2.3"_s));
    EXPECT_FALSE(typedHundredths(QString()));

    EXPECT_EQ(marketingCleanError(
                  std::make_exception_ptr(ApiException(u"Failed to delete discount code"_s))),
              u"Failed to delete discount code"_s);
    EXPECT_EQ(marketingCleanError(std::make_exception_ptr(std::runtime_error("Exception: Oops"))),
              u"Oops"_s);
    EXPECT_EQ(marketingCleanError(std::make_exception_ptr(std::runtime_error("Oops"))), u"Oops"_s);
}
