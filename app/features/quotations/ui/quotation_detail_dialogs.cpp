#include "features/quotations/ui/quotation_detail_dialogs.h"

#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kQuotationReasonLines = 3;

} // namespace

QuotationDeclineReasonDialog::QuotationDeclineReasonDialog(const QString &hint,
                                                           const QString &submitLabel,
                                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"quotationDeclineReasonDialog"_s);
    setWindowTitle(u"Decline reason"_s);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    QLabel *title = plainLabel(u"Decline reason"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);

    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(u"quotationDeclineReason"_s);
    m_field->setPlaceholderText(hint);
    m_field->setTabChangesFocus(true);
    // Three lines of text and the frame around them.
    const int lineHeight = m_field->fontMetrics().lineSpacing();
    const int frame =
        2 * (m_field->frameWidth() + static_cast<int>(m_field->document()->documentMargin()));
    m_field->setFixedHeight(kQuotationReasonLines * lineHeight + frame + 4);
    layout->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"quotationDeclineCancel"_s);
    m_cancel->setAutoDefault(false);
    m_submit = makeButton(ButtonKind::filled, submitLabel, this);
    m_submit->setObjectName(u"quotationDeclineSubmit"_s);
    m_submit->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_submit);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &QDialog::accept);
    m_field->setFocus(Qt::OtherFocusReason);
}

QString QuotationDeclineReasonDialog::reason() const
{
    return m_field->toPlainText().trimmed();
}

QCoro::Task<std::optional<QString>> askQuotationDeclineReason(QWidget *parent, QString hint,
                                                              QString submitLabel)
{
    QPointer<QuotationDeclineReasonDialog> dialog =
        new QuotationDeclineReasonDialog(hint, submitLabel, parent);
    const int result = co_await showModal(dialog.data());
    std::optional<QString> reason;
    if (dialog) {
        if (result == QDialog::Accepted)
            reason = dialog->reason();
        dialog->deleteLater();
    }
    co_return reason;
}

QCoro::Task<bool> confirmQuotationDelete(QWidget *parent)
{
    QPointer<ConfirmDialog> dialog = new ConfirmDialog(parent, u"Delete this quotation?"_s,
                                                       QString(), u"Delete"_s, u"Cancel"_s, true);
    dialog->setObjectName(u"quotationDeleteConfirm"_s);
    // The question is the whole text: no empty line under it.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            label->hide();
    }
    const int result = co_await showModal(dialog.data());
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QuotationBusyLayer::QuotationBusyLayer(QWidget *parent)
    : BusyOverlay(parent)
{
    setObjectName(u"quotationDetailBusy"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new ProgressRing(40, 4.0, QColor(), this), 0, Qt::AlignCenter);
}

void QuotationBusyLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 51));
}

} // namespace kelvra

#include "moc_quotation_detail_dialogs.cpp"
