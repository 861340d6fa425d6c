#pragma once
// An insurance payer as the policy editor offers it, and one customer's insurance policy, read
// from the server's objects leniently: a text member reads as the text it holds (a number as
// its decimal text), null or missing as empty; the active flag only as a JSON boolean.
// toJson writes the same members back, so a record handed on reads as it came.

#include "data/models/insurance_payer.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct InsurancePayerRecord {
    QString id;
    QString name;

    static InsurancePayerRecord fromJson(const Json &payer);
    static QList<InsurancePayerRecord> listFromJson(const QList<Json> &payers);
    // The id and name of the settings' payer record, a payer without a name as empty.
    static InsurancePayerRecord of(const InsurancePayer &payer);
    static QList<InsurancePayerRecord> listOf(const QList<InsurancePayer> &payers);
    Json toJson() const;
    bool operator==(const InsurancePayerRecord &) const = default;
};

struct CustomerInsurancePolicyRecord {
    QString id;
    QString payerId;
    QString payerName;
    QString memberReference;
    QString subscriberName;
    QString relationship; // "relationship_to_subscriber"
    QString coverageStartsOn;
    QString coverageEndsOn;
    std::optional<bool> isActive;

    static CustomerInsurancePolicyRecord fromJson(const Json &policy);
    static QList<CustomerInsurancePolicyRecord> listFromJson(const QList<Json> &policies);
    Json toJson() const;
    bool operator==(const CustomerInsurancePolicyRecord &) const = default;
};

} // namespace kelvra
