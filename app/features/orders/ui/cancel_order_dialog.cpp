#include "features/orders/ui/cancel_order_dialog.h"

#include "features/orders/state/order_action_rules.h"
#include "features/orders/ui/order_dialog_fields.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

CancelOrderDialog::CancelOrderDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"cancelOrderDialog"_s);
    setWindowTitle(u"Cancel order"_s);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    QLabel *title = plainLabel(u"Cancel order"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);
    layout->addWidget(orderSheetText(u"This will mark the order as cancelled. Inventory may be "
                                     u"restocked depending on store settings."_s,
                                     u"bodySmall"_s, false, this));
    m_reason = orderDialogNoteField(u"Reason (optional)"_s, u"reasonField"_s, this, layout);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, layout, u"Cancel order"_s, u"confirmCancelButton"_s);
    m_keep = buttons.cancel;
    m_keep->setText(u"Keep order"_s);
    m_keep->setObjectName(u"keepOrderButton"_s);
    m_confirm = buttons.confirm;
    m_confirm->setProperty("destructive", true);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_confirm->setEnabled(false);
        accept();
    });
}

QString CancelOrderDialog::reason() const
{
    return orderCancelReason(m_reason->toPlainText());
}

QCoro::Task<std::optional<QString>> askCancelOrder(QWidget *parent)
{
    QPointer<CancelOrderDialog> dialog = new CancelOrderDialog(parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<QString> reason;
    if (dialog) {
        if (result == QDialog::Accepted)
            reason = dialog->reason();
        dialog->deleteLater();
    }
    co_return reason;
}

} // namespace kelvra

#include "moc_cancel_order_dialog.cpp"
