#pragma once
// The payment screen's side of a sale submission: the "Open Session Required" dialog, the
// outcome dialog, the 4-second notices and the way to another page, all on the given screen.
// Give it to SaleSubmission; the screen's error banner shows CheckoutModel::errorMessage().

#include "features/register/state/sale_submission.h"
#include "features/register/ui/sale_outcome_dialog.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

namespace kelvra {

class CheckoutModel;
class ProviderContainer;
class SaleOutcomeDialog;

class WidgetSaleSubmissionUi final : public SaleSubmissionUi {
public:
    // `container` and `model` outlive this object; `screen` may go first (isShown() turns
    // false).
    WidgetSaleSubmissionUi(QWidget *screen, ProviderContainer &container, CheckoutModel &model);

    bool isShown() const override;
    QCoro::Task<bool> confirmOpenSession() override;
    void openRoute(QString location) override;
    QCoro::Task<> showOutcome(SaleOutcome outcome) override;
    void showNotice(QString text, SaleNoticeTone tone) override;
    // The wait for a matching bank alert, over the screen.
    QCoro::Task<TransferAwaitResult> awaitTransfer(Money amount) override;
    // Through the outbox, so a lost answer does not lose the link.
    QCoro::Task<> matchTransfer(QString orderId, QString transferId) override;

    // The outcome dialog while it is open, for the screen's tests.
    SaleOutcomeDialog *outcomeDialog() const { return m_outcome; }
    // Where "Done / New sale" leads; by default back to the register, else "/".
    void setOnFinish(std::function<void()> onFinish) { m_onFinish = std::move(onFinish); }

private:
    QPointer<QWidget> m_screen;
    ProviderContainer &m_container;
    CheckoutModel &m_model;
    QPointer<SaleOutcomeDialog> m_outcome;
    std::function<void()> m_onFinish;
};

// The checkout's way out once a sale is done: back to the page below it, else "/".
void finishSaleNavigation(ProviderContainer &container);

} // namespace kelvra
