#include "ui_common/orders/insurer_payment_dialog.h"

#include "data/api/uncertain_outcome.h"
#include "data/models/insurer_payment_amount.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *insurerPaymentCaption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    label->setProperty("muted", true);
    return label;
}

} // namespace

InsurerPaymentDialog::InsurerPaymentDialog(InsurerPaymentRequest request, RecordCall onRecord,
                                           QWidget *parent)
    : QDialog(parent)
    , m_request(std::move(request))
    , m_onRecord(std::move(onRecord))
    , m_idempotencyKey(newIdempotencyKey())
{
    setObjectName(u"insurerPaymentDialog"_s);
    const QString title = u"Record insurer payment · "_s + m_request.orderLabel;
    setWindowTitle(title);
    setMinimumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(heading);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"insurerPaymentError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    layout->addWidget(m_error);

    layout->addWidget(insurerPaymentCaption(u"Amount received"_s, this));
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(6);
    amountRow->addWidget(plainLabel(m_request.currencyCode, this));
    m_amount = new QLineEdit(formatAmountCents(m_request.outstanding.cents()), this);
    m_amount->setObjectName(u"insurerPaymentAmount"_s);
    m_amount->setAccessibleName(u"Amount received"_s);
    applyAmountFilter(m_amount);
    amountRow->addWidget(m_amount, 1);
    layout->addLayout(amountRow);
    m_amountError = plainLabel(QString(), this);
    m_amountError->setObjectName(u"insurerPaymentAmountError"_s);
    m_amountError->setProperty("error", true);
    m_amountError->hide();
    layout->addWidget(m_amountError);

    layout->addWidget(insurerPaymentCaption(u"Remittance reference (optional)"_s, this));
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(u"insurerPaymentReference"_s);
    m_reference->setAccessibleName(u"Remittance reference (optional)"_s);
    m_reference->setMaxLength(255);
    layout->addWidget(m_reference);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    m_record = makeButton(ButtonKind::filled, u"Record"_s, this);
    m_record->setObjectName(u"recordInsurerPaymentButton"_s);
    m_record->setAutoDefault(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_record);
    layout->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_record->setDefault(true);
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (!m_recording)
            m_tasks.start(record(), u"[Insurance] insurer payment"_s);
    });
    connect(m_amount, &QLineEdit::returnPressed, m_record, &QPushButton::click);
    m_amount->setFocus();
    m_amount->selectAll();
    refresh();
}

void InsurerPaymentDialog::reject()
{
    if (!m_recording && !m_locked)
        QDialog::reject();
}

void InsurerPaymentDialog::closeEvent(QCloseEvent *event)
{
    if (m_recording || m_locked) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> InsurerPaymentDialog::record()
{
    if (m_recording)
        co_return;
    // A locked form resends exactly what it sent; its texts cannot have changed.
    const std::optional<QString> refused =
        insurerPaymentAmountError(m_amount->text(), m_request.outstanding);
    m_amountError->setText(refused.value_or(QString()));
    m_amountError->setVisible(refused.has_value());
    if (refused)
        co_return;
    const Money amount =
        Money::fromCents(insurerPaymentCents(m_amount->text()).value_or(0), m_request.currencyCode);
    m_recording = true;
    refresh();
    QPointer<InsurerPaymentDialog> self(this);
    std::exception_ptr failure;
    try {
        auto sending = m_onRecord(amount, m_reference->text(), m_idempotencyKey);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_recording = false;
    if (!failure) {
        m_locked = false;
        accept();
        co_return;
    }
    m_locked = isUncertainOutcome(failure);
    // Refused for certain: nothing was recorded, so a corrected payment is a new one.
    if (!m_locked)
        m_idempotencyKey = newIdempotencyKey();
    m_error->setText(m_request.failurePrefix + describe(failure));
    m_error->show();
    refresh();
}

void InsurerPaymentDialog::refresh()
{
    const bool frozen = m_recording || m_locked;
    m_amount->setReadOnly(frozen);
    m_reference->setReadOnly(frozen);
    m_cancel->setEnabled(!frozen);
    m_record->setEnabled(!m_recording);
    m_record->setText(m_locked ? u"Retry"_s : u"Record"_s);
}

} // namespace kelvra

#include "moc_insurer_payment_dialog.cpp"
