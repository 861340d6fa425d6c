#include "features/orders/ui/mark_paid_dialog.h"

#include "features/orders/ui/order_dialog_fields.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

MarkPaidDialog::MarkPaidDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"markPaidDialog"_s);
    setWindowTitle(u"Mark as paid"_s);
    const OrderDialogFrame frame = orderDialogFrame(this, u"Mark as paid"_s, 400);
    QWidget *body = frame.body->parentWidget();
    m_gatewayBox = orderDialogChoices(u"Gateway"_s, u"gatewayBox"_s, orderMarkPaidGateways(),
                                      m_gateway, body, frame.body);
    connect(m_gatewayBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // No choice keeps the previous one.
        if (index >= 0)
            m_gateway = m_gatewayBox->itemData(index).toString();
    });
    m_note = orderDialogNoteField(u"Note (optional)"_s, u"noteField"_s, body, frame.body);
    frame.body->addStretch(1);
    fitOrderDialogBody(this);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, frame.outer, u"Confirm"_s, u"confirmButton"_s);
    m_cancel = buttons.cancel;
    m_confirm = buttons.confirm;
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        m_confirm->setEnabled(false);
        accept();
    });
}

MarkPaidResult MarkPaidDialog::result() const
{
    return MarkPaidResult{m_gateway, orderDialogText(m_note->toPlainText())};
}

QCoro::Task<std::optional<MarkPaidResult>> askMarkPaid(QWidget *parent)
{
    QPointer<MarkPaidDialog> dialog = new MarkPaidDialog(parent);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    std::optional<MarkPaidResult> payment;
    if (dialog) {
        if (code == QDialog::Accepted)
            payment = dialog->result();
        dialog->deleteLater();
    }
    co_return payment;
}

} // namespace kelvra

#include "moc_mark_paid_dialog.cpp"
