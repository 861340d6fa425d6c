#include "features/restaurant/ui/cash_report_dialog.h"

#include "ui_common/show_modal.h"

#include <QtWidgets/QDialog>

namespace kelvra {

QCoro::Task<int> cashDialog(QDialog *dialog)
{
    dialog->setModal(true);
    auto showing = showModal(dialog);
    co_return co_await std::move(showing);
}

// TEMPORARY until the report lands.
QCoro::Task<> showCashReport(QWidget *, ProviderContainer &, bool, QString)
{
    co_return;
}

} // namespace kelvra
