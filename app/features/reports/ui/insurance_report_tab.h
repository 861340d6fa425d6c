#pragma once
// The Insurance tab: this month's insurance claims up to today with their four sums, and the
// insurer payments recorded against the claims still owed. It loads on its own, after its first
// frame, and has neither the shared toolbar nor an export.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QScrollArea>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace kelvra {

class InsuranceReportNotifier;
struct InsuranceClaimRow;
class ProviderContainer;

class InsuranceReportTab : public QScrollArea {
    Q_OBJECT
public:
    explicit InsuranceReportTab(ProviderContainer &container, QWidget *parent = nullptr);

    // The payment button of the claim of that order number, none when the claim takes none.
    QPushButton *paymentButton(const QString &orderNumber) const;

private:
    void rebuild();
    QWidget *claimRow(const InsuranceClaimRow &claim, QWidget *parent);
    void recordPayment(const InsuranceClaimRow &claim);
    void load();

    ProviderContainer &m_container;
    std::shared_ptr<InsuranceReportNotifier> m_holder;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    Subscription m_watching;
    TaskScope m_tasks;
};

} // namespace kelvra
