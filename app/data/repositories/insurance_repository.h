#pragma once
// Store insurance: the module switch (in the point-of-sale settings), the payers, each
// customer's policies, the claim payments and the period report. The server owns every rule;
// the answers are read into their records. Nothing is caught: failures reach the caller.
//
// Writes a manager must approve take the step-up token the screen obtained; creates take an
// idempotency key the dialog makes once and reuses on every retry.

#include "data/models/customer_insurance_policy_model.h"
#include "data/models/insurance_payer.h"
#include "data/models/insurance_settings.h"
#include "data/models/money.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AdminSettingsApi;
class ApiClient;

class InsuranceRepository {
public:
    using Token = std::optional<QString>;

    InsuranceRepository(std::shared_ptr<ApiClient> client,
                        std::shared_ptr<AdminSettingsApi> settingsApi);

    // The point-of-sale settings' "data" ("insurance_enabled" among them).
    QCoro::Task<InsuranceSettings> getSettings();
    QCoro::Task<InsuranceSettings> updateEnabled(bool enabled, Token elevatedToken = std::nullopt);

    QCoro::Task<QList<InsurancePayer>> getPayers(bool includeInactive);
    // The answer's "payer".
    QCoro::Task<InsurancePayer> createPayer(QString name, Token elevatedToken = std::nullopt,
                                            QString idempotencyKey = {});
    // "name" and "is_active" go only when given.
    QCoro::Task<InsurancePayer> updatePayer(QString payerId, Token elevatedToken = std::nullopt,
                                            std::optional<QString> name = std::nullopt,
                                            std::optional<bool> isActive = std::nullopt);

    QCoro::Task<QList<CustomerInsurancePolicyRecord>>
    getCustomerPolicies(QString customerId, std::optional<bool> includeInactive = std::nullopt);
    // The saved policy: the answer's "policy", none when it carries no id.
    QCoro::Task<std::optional<CustomerInsurancePolicyRecord>>
    createCustomerPolicy(QString customerId, Json policy, Token elevatedToken = std::nullopt,
                         QString idempotencyKey = {});
    QCoro::Task<std::optional<CustomerInsurancePolicyRecord>>
    updateCustomerPolicy(QString customerId, QString policyId, Json policy,
                         Token elevatedToken = std::nullopt);

    QCoro::Task<Json> getReport(QDate from, QDate to);
    // "reference" goes trimmed, and only when not blank.
    QCoro::Task<Json> recordPayment(QString claimId, QString reference, Money amount,
                                    QString idempotencyKey = {});

    // "2025-03-01": the date's own calendar fields, the year padded to four digits.
    static QString dateText(const QDate &date);

private:
    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<AdminSettingsApi> m_settingsApi;
};

extern const Provider<std::shared_ptr<InsuranceRepository>> insuranceRepositoryProvider;
// Store data, discarded by the clear-all; each goes when no screen watches it.
extern const FutureProvider<InsuranceSettings> insuranceSettingsProvider;
extern const Family<bool, FutureProvider<QList<InsurancePayer>>> insurancePayersProvider;
// Active policies only, and all of them for the admin panel.
extern const Family<QString, FutureProvider<QList<CustomerInsurancePolicyRecord>>>
    customerInsurancePoliciesProvider;
extern const Family<QString, FutureProvider<QList<CustomerInsurancePolicyRecord>>>
    customerInsurancePoliciesAdminProvider;

} // namespace kelvra
