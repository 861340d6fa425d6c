#include "ui_common/printing/pos_receipt_opener.h"

#include <utility>

namespace kelvra {
namespace {

PosReceiptDialogShow &registeredReceiptDialog()
{
    static PosReceiptDialogShow show;
    return show;
}

} // namespace

PosReceiptDialogRegistration::PosReceiptDialogRegistration(PosReceiptDialogShow show)
{
    registeredReceiptDialog() = std::move(show);
}

QCoro::Task<> showPosReceiptDialog(QWidget *parent, ProviderContainer &container,
                                   PosReceiptDialogArgs args)
{
    const PosReceiptDialogShow show = registeredReceiptDialog();
    if (show)
        co_await show(parent, container, std::move(args));
}

} // namespace kelvra
