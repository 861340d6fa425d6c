#pragma once
// Where a screen of any area opens the editor of a customer insurance policy. The customers
// feature registers its dialog here at start-up; without it every request answers nothing, as
// a cancel would.
//
//   auto body = co_await showCustomerInsurancePolicyDialog(parent, payers, initialPayerId,
//                                                         existingPolicyOrNone, today);

#include "data/models/customer_insurance_policy_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

// `initialPayerId` is preselected when the policy names no offered payer; `existing` is the
// policy being edited, none when adding; the date pickers open on `today` when a date is unset.
struct CustomerInsurancePolicyRequest {
    QList<InsurancePayerRecord> payers;
    std::optional<QString> initialPayerId;
    std::optional<CustomerInsurancePolicyRecord> existing;
    QDate today;
};

// The policy body to send, or none when cancelled; it sends nothing itself.
using CustomerInsurancePolicyShow = std::function<QCoro::Task<std::optional<Json>>(
    QWidget *parent, CustomerInsurancePolicyRequest request)>;

// Made at static-initialisation time by the file that builds the dialog.
class CustomerInsurancePolicyRegistration {
public:
    explicit CustomerInsurancePolicyRegistration(CustomerInsurancePolicyShow show);
};

// Opens the editor window-modal over `parent`.
QCoro::Task<std::optional<Json>> showCustomerInsurancePolicyDialog(
    QWidget *parent, QList<InsurancePayerRecord> payers, std::optional<QString> initialPayerId,
    std::optional<CustomerInsurancePolicyRecord> existing, QDate today);

} // namespace kelvra
