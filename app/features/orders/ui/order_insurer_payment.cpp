#include "features/orders/ui/order_insurer_payment.h"

#include "features/orders/state/order_correction_actions.h"
#include "foundation/state/provider_container.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>

using namespace Qt::StringLiterals;

namespace kelvra {

QCoro::Task<bool> recordInsurancePayment(QWidget *anchor, ProviderContainer &container,
                                         InsurerPaymentRequest request)
{
    QPointer<QWidget> shown(anchor);
    const std::shared_ptr<OrderCorrectionActions> actions =
        container.read(orderCorrectionActionsProvider);
    const QString orderId = request.orderId;
    const QString claimId = request.claimId;
    QPointer<InsurerPaymentDialog> dialog = new InsurerPaymentDialog(
        std::move(request),
        [actions, claimId](Money amount, QString reference, QString key) -> QCoro::Task<Json> {
            auto sending = actions->recordInsurerPayment(claimId, reference, amount, key);
            co_return co_await std::move(sending);
        },
        anchor);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return false;
    refreshAfterInsurerPayment(container, orderId);
    if (shown)
        SnackBar::show(shown, u"Insurer payment recorded"_s);
    co_return true;
}

} // namespace kelvra
