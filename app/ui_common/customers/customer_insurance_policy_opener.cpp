#include "ui_common/customers/customer_insurance_policy_opener.h"

#include <utility>

namespace kelvra {
namespace {

CustomerInsurancePolicyShow &registeredPolicyEditor()
{
    static CustomerInsurancePolicyShow show;
    return show;
}

} // namespace

CustomerInsurancePolicyRegistration::CustomerInsurancePolicyRegistration(
    CustomerInsurancePolicyShow show)
{
    registeredPolicyEditor() = std::move(show);
}

QCoro::Task<std::optional<Json>> showCustomerInsurancePolicyDialog(
    QWidget *parent, QList<InsurancePayerRecord> payers, std::optional<QString> initialPayerId,
    std::optional<CustomerInsurancePolicyRecord> existing, QDate today)
{
    const CustomerInsurancePolicyShow show = registeredPolicyEditor();
    if (!show)
        co_return std::nullopt;
    co_return co_await show(parent, CustomerInsurancePolicyRequest{std::move(payers),
                                                                   std::move(initialPayerId),
                                                                   std::move(existing), today});
}

} // namespace kelvra
