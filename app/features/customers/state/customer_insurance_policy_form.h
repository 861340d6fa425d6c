#pragma once
// The customer insurance policy editor without its widgets: where its choices start and the
// policy map it hands back. Used by the checkout and the customer screens.

#include "data/models/customer_insurance_policy_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct CustomerInsurancePolicyEntries {
    QString payerId;
    QString memberReference;
    QString subscriberName;
    QString relationship = QStringLiteral("self");
    std::optional<QDate> coverageStartsOn;
    std::optional<QDate> coverageEndsOn;
    bool isActive = true;
};

// The map to save, or what refused it: the fields' own checks (shown under them), else the
// dates (shown above the actions).
struct CustomerInsurancePolicyResult {
    std::optional<Json> policy;
    std::optional<QString> error;
    std::optional<QString> payerError;
    std::optional<QString> memberReferenceError;
};

class CustomerInsurancePolicyForm {
public:
    // `existing` is the policy being edited, none when adding.
    CustomerInsurancePolicyForm(QList<InsurancePayerRecord> payers,
                                std::optional<QString> preferredPayerId,
                                std::optional<CustomerInsurancePolicyRecord> existing);

    const QList<InsurancePayerRecord> &payers() const { return m_payers; }
    bool isEditing() const { return m_existing.has_value(); }
    // The edited policy's payer when listed, else the preferred one when listed, else the
    // first; its relationship ("self" without one), dates and active flag.
    const CustomerInsurancePolicyEntries &initial() const { return m_initial; }

    // payer_id as text, member_reference trimmed, subscriber_name trimmed or null, dates as
    // year-month-day or null, is_active only when editing. A missing payer or a blank member
    // reference is refused first, then an end before the start.
    CustomerInsurancePolicyResult build(const CustomerInsurancePolicyEntries &entries) const;

private:
    QList<InsurancePayerRecord> m_payers;
    std::optional<CustomerInsurancePolicyRecord> m_existing;
    CustomerInsurancePolicyEntries m_initial;
};

} // namespace kelvra
