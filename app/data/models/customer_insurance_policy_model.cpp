#include "data/models/customer_insurance_policy_model.h"

namespace kelvra {
namespace {

QString insurancePolicyText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    return value.is_null() ? QString() : json::textOf(value);
}

Json insurancePolicyTextJson(const QString &text)
{
    return text.isEmpty() ? Json(nullptr) : Json(text.toStdString());
}

} // namespace

InsurancePayerRecord InsurancePayerRecord::fromJson(const Json &payer)
{
    return {insurancePolicyText(payer, "id"), insurancePolicyText(payer, "name")};
}

QList<InsurancePayerRecord> InsurancePayerRecord::listFromJson(const QList<Json> &payers)
{
    QList<InsurancePayerRecord> out;
    out.reserve(payers.size());
    for (const Json &payer : payers)
        out << fromJson(payer);
    return out;
}

InsurancePayerRecord InsurancePayerRecord::of(const InsurancePayer &payer)
{
    return {payer.id, payer.name.value_or(QString())};
}

QList<InsurancePayerRecord> InsurancePayerRecord::listOf(const QList<InsurancePayer> &payers)
{
    QList<InsurancePayerRecord> out;
    out.reserve(payers.size());
    for (const InsurancePayer &payer : payers)
        out << of(payer);
    return out;
}

Json InsurancePayerRecord::toJson() const
{
    return {{"id", insurancePolicyTextJson(id)}, {"name", insurancePolicyTextJson(name)}};
}

CustomerInsurancePolicyRecord CustomerInsurancePolicyRecord::fromJson(const Json &policy)
{
    CustomerInsurancePolicyRecord record;
    record.id = insurancePolicyText(policy, "id");
    record.payerId = insurancePolicyText(policy, "payer_id");
    record.payerName = insurancePolicyText(policy, "payer_name");
    record.memberReference = insurancePolicyText(policy, "member_reference");
    record.subscriberName = insurancePolicyText(policy, "subscriber_name");
    record.relationship = insurancePolicyText(policy, "relationship_to_subscriber");
    record.coverageStartsOn = insurancePolicyText(policy, "coverage_starts_on");
    record.coverageEndsOn = insurancePolicyText(policy, "coverage_ends_on");
    if (const Json &active = json::member(policy, "is_active"); active.is_boolean())
        record.isActive = active.get<bool>();
    return record;
}

QList<CustomerInsurancePolicyRecord>
CustomerInsurancePolicyRecord::listFromJson(const QList<Json> &policies)
{
    QList<CustomerInsurancePolicyRecord> out;
    out.reserve(policies.size());
    for (const Json &policy : policies)
        out << fromJson(policy);
    return out;
}

Json CustomerInsurancePolicyRecord::toJson() const
{
    return {{"id", insurancePolicyTextJson(id)},
            {"payer_id", insurancePolicyTextJson(payerId)},
            {"payer_name", insurancePolicyTextJson(payerName)},
            {"member_reference", insurancePolicyTextJson(memberReference)},
            {"subscriber_name", insurancePolicyTextJson(subscriberName)},
            {"relationship_to_subscriber", insurancePolicyTextJson(relationship)},
            {"coverage_starts_on", insurancePolicyTextJson(coverageStartsOn)},
            {"coverage_ends_on", insurancePolicyTextJson(coverageEndsOn)},
            {"is_active", isActive ? Json(*isActive) : Json(nullptr)}};
}

} // namespace kelvra
