#include "features/customers/state/customer_insurance_policy_form.h"

#include "data/repositories/insurance_repository.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString policyFormText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    return value.is_null() ? QString() : json::textOf(value);
}

std::optional<QDate> policyFormDate(const Json &map, const char *key)
{
    const QString text = policyFormText(map, key).left(10);
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

Json policyFormDateJson(const std::optional<QDate> &date)
{
    if (!date || !date->isValid())
        return nullptr;
    return InsuranceRepository::dateText(*date).toStdString();
}

} // namespace

QString CustomerInsurancePolicyForm::payerIdOf(const Json &payer)
{
    return policyFormText(payer, "id");
}

CustomerInsurancePolicyForm::CustomerInsurancePolicyForm(QList<Json> payers,
                                                         std::optional<QString> preferredPayerId,
                                                         std::optional<Json> existing)
    : m_payers(std::move(payers))
    , m_existing(std::move(existing))
{
    const auto listed = [this](const QString &id) {
        for (const Json &payer : m_payers)
            if (payerIdOf(payer) == id)
                return true;
        return false;
    };
    if (m_existing && listed(policyFormText(*m_existing, "payer_id")))
        m_initial.payerId = policyFormText(*m_existing, "payer_id");
    else if (preferredPayerId && listed(*preferredPayerId))
        m_initial.payerId = *preferredPayerId;
    else if (!m_payers.isEmpty())
        m_initial.payerId = payerIdOf(m_payers.first());
    if (m_existing) {
        m_initial.memberReference = policyFormText(*m_existing, "member_reference");
        m_initial.subscriberName = policyFormText(*m_existing, "subscriber_name");
        const QString relationship = policyFormText(*m_existing, "relationship_to_subscriber");
        if (!relationship.isEmpty())
            m_initial.relationship = relationship;
        m_initial.coverageStartsOn = policyFormDate(*m_existing, "coverage_starts_on");
        m_initial.coverageEndsOn = policyFormDate(*m_existing, "coverage_ends_on");
        m_initial.isActive = json::member(*m_existing, "is_active") != Json(false);
    }
}

CustomerInsurancePolicyResult
CustomerInsurancePolicyForm::build(const CustomerInsurancePolicyEntries &entries) const
{
    CustomerInsurancePolicyResult checked;
    if (entries.payerId.isEmpty())
        checked.payerError = u"Select a payer"_s;
    if (entries.memberReference.trimmed().isEmpty())
        checked.memberReferenceError = u"Enter the member reference"_s;
    if (checked.payerError || checked.memberReferenceError)
        return checked;
    if (entries.coverageStartsOn && entries.coverageEndsOn &&
        *entries.coverageEndsOn < *entries.coverageStartsOn) {
        checked.error = u"Coverage end must be on or after the start date."_s;
        return checked;
    }
    Json policy = Json::object();
    policy["payer_id"] = entries.payerId.toStdString();
    policy["member_reference"] = entries.memberReference.trimmed().toStdString();
    const QString subscriber = entries.subscriberName.trimmed();
    policy["subscriber_name"] =
        subscriber.isEmpty() ? Json(nullptr) : Json(subscriber.toStdString());
    policy["relationship_to_subscriber"] = entries.relationship.toStdString();
    policy["coverage_starts_on"] = policyFormDateJson(entries.coverageStartsOn);
    policy["coverage_ends_on"] = policyFormDateJson(entries.coverageEndsOn);
    if (isEditing())
        policy["is_active"] = entries.isActive;
    checked.policy = std::move(policy);
    return checked;
}

} // namespace kelvra
