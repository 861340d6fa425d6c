// The insurance policy editor without widgets: which payer it starts on, what it starts from a
// stored policy, its checks in order and the map it answers.

#include "data/models/insurance_settings.h"
#include "features/customers/state/customer_insurance_policy_form.h"
#include "features/customers/state/customer_policies_controller.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

const Json kPolicyFormTestPolicy = {{"id", "P1"},
                                    {"payer_id", 7},
                                    {"payer_name", "Aasandha"},
                                    {"member_reference", "M-9"},
                                    {"relationship_to_subscriber", "spouse"},
                                    {"subscriber_name", "Ali"},
                                    {"is_active", true}};

// The form over the server's objects as the records read them.
CustomerInsurancePolicyForm policyFormOf(const QList<Json> &payers,
                                         std::optional<QString> preferred,
                                         const std::optional<Json> &policy)
{
    std::optional<CustomerInsurancePolicyRecord> existing;
    if (policy)
        existing = CustomerInsurancePolicyRecord::fromJson(*policy);
    return CustomerInsurancePolicyForm(InsurancePayerRecord::listFromJson(payers),
                                       std::move(preferred), std::move(existing));
}

TEST(CustomerInsurancePolicyFormTest, StartsFromThePolicyAndRefusesAnEndBeforeTheStart)
{
    const QList<Json> payers{Json{{"id", 7}, {"name", "Aasandha"}},
                             Json{{"id", 8}, {"name", "Allied"}}};
    EXPECT_EQ(policyFormOf(payers, u"8"_s, std::nullopt).initial().payerId, "8");
    EXPECT_EQ(policyFormOf(payers, u"99"_s, std::nullopt).initial().payerId, "7");
    const CustomerInsurancePolicyForm editing = policyFormOf(payers, u"8"_s, kPolicyFormTestPolicy);
    EXPECT_EQ(editing.initial().payerId, "7");
    EXPECT_EQ(editing.initial().relationship, "spouse");

    CustomerInsurancePolicyEntries entries = editing.initial();
    entries.memberReference = " M-10 ";
    entries.subscriberName = "  ";
    entries.coverageStartsOn = QDate(2026, 3, 1);
    entries.coverageEndsOn = QDate(2026, 2, 28);
    EXPECT_EQ(editing.build(entries).error, "Coverage end must be on or after the start date.");
    entries.coverageEndsOn = QDate(2026, 3, 1);
    const Json built = *editing.build(entries).policy;
    EXPECT_EQ(built, (Json{{"payer_id", "7"},
                           {"member_reference", "M-10"},
                           {"subscriber_name", nullptr},
                           {"relationship_to_subscriber", "spouse"},
                           {"coverage_starts_on", "2026-03-01"},
                           {"coverage_ends_on", "2026-03-01"},
                           {"is_active", true}}));
    const CustomerInsurancePolicyForm adding = policyFormOf(payers, std::nullopt, std::nullopt);
    CustomerInsurancePolicyEntries added = adding.initial();
    added.memberReference = u"M-1"_s;
    EXPECT_FALSE(adding.build(added).policy->contains("is_active"));
}

struct PolicyPreselectionCase {
    const char *name;
    std::optional<QString> initialPayerId;
    std::optional<Json> policy;
    QString expected;
};

TEST(CustomerInsurancePolicyFormTest, PreselectsThePolicysPayerThenTheInitialOneThenTheFirst)
{
    // Text ids on offer: a stored numeric id is the same payer as its decimal text.
    const QList<Json> payers{Json{{"id", "7"}, {"name", "Aasandha"}},
                             Json{{"id", 8}, {"name", "Allied"}}};
    const PolicyPreselectionCase cases[] = {
        {"adding with an offered initial payer", u"8"_s, std::nullopt, u"8"_s},
        {"adding without an initial payer", std::nullopt, std::nullopt, u"7"_s},
        {"adding with an initial payer not offered", u"99"_s, std::nullopt, u"7"_s},
        {"editing: the policy's payer over the initial one", u"8"_s,
         Json{{"payer_id", 7}, {"member_reference", "M"}}, u"7"_s},
        {"editing a policy of a payer no longer offered", u"8"_s,
         Json{{"payer_id", 99}, {"member_reference", "M"}}, u"8"_s},
        {"editing with neither payer offered", u"98"_s,
         Json{{"payer_id", 99}, {"member_reference", "M"}}, u"7"_s},
        {"editing a policy without a payer", std::nullopt, Json{{"member_reference", "M"}}, u"7"_s},
    };
    for (const PolicyPreselectionCase &c : cases) {
        const CustomerInsurancePolicyForm form = policyFormOf(payers, c.initialPayerId, c.policy);
        EXPECT_EQ(form.initial().payerId, c.expected) << c.name;
        // Saving untouched answers that payer's id as text.
        if (c.policy) {
            EXPECT_EQ(json::member(*form.build(form.initial()).policy, "payer_id"),
                      Json(c.expected.toStdString()))
                << c.name;
        }
    }
}

TEST(CustomerInsurancePolicyFormTest, ReadsAStoredPolicyLeniently)
{
    const QList<Json> payers{Json{{"id", 1}, {"name", "Aasandha"}}};
    const CustomerInsurancePolicyForm bare =
        policyFormOf(payers, std::nullopt, Json{{"id", 5}, {"member_reference", "M-1"}});
    EXPECT_EQ(bare.initial().relationship, "self");
    EXPECT_TRUE(bare.initial().isActive);
    EXPECT_EQ(bare.initial().coverageStartsOn, std::nullopt);
    EXPECT_TRUE(
        policyFormOf(payers, std::nullopt, Json{{"member_reference", "M"}, {"is_active", nullptr}})
            .initial()
            .isActive);
    const CustomerInsurancePolicyForm stored =
        policyFormOf(payers, std::nullopt,
                     Json{{"member_reference", 1234},
                          {"relationship_to_subscriber", "guardian"},
                          {"coverage_starts_on", "2025-02-30"},
                          {"coverage_ends_on", "2027-06-30"},
                          {"is_active", false}});
    EXPECT_EQ(stored.initial().memberReference, "1234");
    EXPECT_FALSE(stored.initial().isActive);
    EXPECT_EQ(stored.initial().coverageStartsOn, std::nullopt); // no such day
    EXPECT_EQ(stored.initial().coverageEndsOn, QDate(2027, 6, 30));
    // A relationship of the server's own goes back as it came until another is chosen.
    const Json saved = *stored.build(stored.initial()).policy;
    EXPECT_EQ(fieldOf(saved, "relationship_to_subscriber"), Json("guardian"));
    EXPECT_EQ(fieldOf(saved, "coverage_starts_on"), Json(nullptr));
    EXPECT_EQ(fieldOf(saved, "is_active"), Json(false));
}

TEST(CustomerInsurancePolicyFormTest, ChecksTheFieldsBeforeTheDates)
{
    const CustomerInsurancePolicyForm form({}, std::nullopt, std::nullopt);
    CustomerInsurancePolicyEntries entries;
    entries.memberReference = u"   "_s;
    entries.coverageStartsOn = QDate(2026, 3, 2);
    entries.coverageEndsOn = QDate(2026, 3, 1);
    const CustomerInsurancePolicyResult refused = form.build(entries);
    EXPECT_EQ(refused.payerError, "Select a payer");
    EXPECT_EQ(refused.memberReferenceError, "Enter the member reference");
    EXPECT_EQ(refused.error, std::nullopt);
    EXPECT_EQ(refused.policy, std::nullopt);

    entries.payerId = u"3"_s;
    entries.memberReference = u" AB-1 "_s;
    EXPECT_EQ(form.build(entries).error, "Coverage end must be on or after the start date.");
    entries.coverageEndsOn = std::nullopt;
    const Json open = *form.build(entries).policy;
    EXPECT_EQ(open.dump(), Json({{"payer_id", "3"},
                                 {"member_reference", "AB-1"},
                                 {"subscriber_name", nullptr},
                                 {"relationship_to_subscriber", "self"},
                                 {"coverage_starts_on", "2026-03-02"},
                                 {"coverage_ends_on", nullptr}})
                               .dump());
}

} // namespace

TEST(CustomerInsurancePolicyFormTest, ThePolicyRecordReadsLenientlyAndReadsBackAsItCame)
{
    const CustomerInsurancePolicyRecord read = CustomerInsurancePolicyRecord::fromJson(
        {{"id", 5}, {"payer_id", 7}, {"member_reference", nullptr}, {"is_active", "yes"}});
    EXPECT_EQ(read.id, "5");
    EXPECT_EQ(read.payerId, "7") << "a numeric id as its decimal text";
    EXPECT_EQ(read.memberReference, "");
    EXPECT_EQ(read.isActive, std::nullopt) << "only a JSON boolean";
    EXPECT_EQ(customerPolicySubtitle(read), "Member  \u00b7 self \u00b7 Inactive");
    EXPECT_EQ(customerPolicyTitle(read), "Payer");

    const CustomerInsurancePolicyRecord full =
        CustomerInsurancePolicyRecord::fromJson(kPolicyFormTestPolicy);
    EXPECT_EQ(CustomerInsurancePolicyRecord::fromJson(full.toJson()), full);
    EXPECT_EQ(customerPolicyTitle(full), "Aasandha");
    EXPECT_EQ(customerPolicySubtitle(full), "Member M-9 \u00b7 Ali \u00b7 spouse");
    const InsurancePayerRecord payer = InsurancePayerRecord::fromJson({{"id", 8}, {"name", "A"}});
    EXPECT_EQ(InsurancePayerRecord::fromJson(payer.toJson()), payer);

    EXPECT_TRUE(InsuranceSettings::fromJson({{"insurance_enabled", true}}).enabled);
    EXPECT_FALSE(InsuranceSettings::fromJson({{"insurance_enabled", "true"}}).enabled);
    EXPECT_FALSE(InsuranceSettings::fromJson(Json::object()).enabled);
}

} // namespace kelvra::test
