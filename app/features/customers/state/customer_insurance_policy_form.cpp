#include "features/customers/state/customer_insurance_policy_form.h"

#include "data/repositories/insurance_repository.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QDate> policyFormDate(const QString &stored)
{
    const QString text = stored.left(10);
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

CustomerInsurancePolicyForm::CustomerInsurancePolicyForm(
    QList<InsurancePayerRecord> payers, std::optional<QString> preferredPayerId,
    std::optional<CustomerInsurancePolicyRecord> existing)
    : m_payers(std::move(payers))
    , m_existing(std::move(existing))
{
    const auto listed = [this](const QString &id) {
        for (const InsurancePayerRecord &payer : m_payers)
            if (payer.id == id)
                return true;
        return false;
    };
    if (m_existing && listed(m_existing->payerId))
        m_initial.payerId = m_existing->payerId;
    else if (preferredPayerId && listed(*preferredPayerId))
        m_initial.payerId = *preferredPayerId;
    else if (!m_payers.isEmpty())
        m_initial.payerId = m_payers.first().id;
    if (m_existing) {
        m_initial.memberReference = m_existing->memberReference;
        m_initial.subscriberName = m_existing->subscriberName;
        if (!m_existing->relationship.isEmpty())
            m_initial.relationship = m_existing->relationship;
        m_initial.coverageStartsOn = policyFormDate(m_existing->coverageStartsOn);
        m_initial.coverageEndsOn = policyFormDate(m_existing->coverageEndsOn);
        m_initial.isActive = m_existing->isActive != false;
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
