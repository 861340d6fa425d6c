#include "features/register/ui/sale_submission_ui.h"

#include "features/navigation/state/router_provider.h"
#include "features/register/ui/sale_outcome_dialog.h"
#include "features/transfers/state/transfer_link_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/transfers/transfer_await_opener.h"

#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

void finishSaleNavigation(ProviderContainer &container)
{
    const std::shared_ptr<Router> router = container.read(routerProvider);
    if (router->canPop())
        router->pop();
    else
        router->go(u"/"_s);
}

WidgetSaleSubmissionUi::WidgetSaleSubmissionUi(QWidget *screen, ProviderContainer &container,
                                               CheckoutModel &model)
    : m_screen(screen)
    , m_container(container)
    , m_model(model)
{}

bool WidgetSaleSubmissionUi::isShown() const
{
    return !m_screen.isNull();
}

QCoro::Task<bool> WidgetSaleSubmissionUi::confirmOpenSession()
{
    if (!m_screen)
        co_return false;
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(
        m_screen, u"Open Session Required"_s,
        u"Cash payments need an open cash session so the drawer can be reconciled. You can "
        u"still use card, transfer, credit, gift card, or store credit without opening a "
        u"session."_s,
        u"Open Session"_s, u"Cancel"_s);
    dialog->confirmButton()->setIcon(lineIcon(LineIcon::play, Qt::white));
    const int result = co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

void WidgetSaleSubmissionUi::openRoute(QString location)
{
    m_container.read(routerProvider)->push(location);
}

QCoro::Task<> WidgetSaleSubmissionUi::showOutcome(SaleOutcome outcome)
{
    if (!m_screen)
        co_return;
    ProviderContainer &container = m_container;
    std::function<void()> onFinish = m_onFinish;
    if (!onFinish)
        onFinish = [&container] { finishSaleNavigation(container); };
    QPointer<SaleOutcomeDialog> dialog =
        new SaleOutcomeDialog(m_screen, container, m_model, std::move(outcome), onFinish);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    m_outcome = dialog;
    const int result = co_await showModal(dialog);
    Q_UNUSED(result);
    if (dialog)
        dialog->deleteLater();
}

void WidgetSaleSubmissionUi::showNotice(QString text, SaleNoticeTone tone)
{
    if (!m_screen)
        return;
    const SnackBarTone snackTone = tone == SaleNoticeTone::success   ? SnackBarTone::success
                                   : tone == SaleNoticeTone::failure ? SnackBarTone::error
                                                                     : SnackBarTone::warning;
    SnackBar::show(m_screen, text, liftedSnackOptions(snackTone, std::nullopt));
}

QCoro::Task<TransferAwaitResult> WidgetSaleSubmissionUi::awaitTransfer(Money amount)
{
    if (!m_screen)
        co_return TransferAwaitResult{TransferAwaitResult::Kind::dismissed};
    auto waiting = showTransferAwaitDialog(m_container, m_screen, std::move(amount));
    const std::optional<TransferAwaitChoice> choice = co_await std::move(waiting);
    if (!choice)
        co_return TransferAwaitResult{TransferAwaitResult::Kind::dismissed};
    if (choice->kind == TransferAwaitChoice::Kind::matched && choice->transfer)
        co_return TransferAwaitResult{TransferAwaitResult::Kind::matched, choice->transfer};
    co_return TransferAwaitResult{TransferAwaitResult::Kind::manual};
}

QCoro::Task<> WidgetSaleSubmissionUi::matchTransfer(QString orderId, QString transferId)
{
    auto linking = linkTransferToOrder(m_container, std::move(orderId), std::move(transferId));
    co_await std::move(linking);
}

} // namespace kelvra
