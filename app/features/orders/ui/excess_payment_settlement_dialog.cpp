#include "features/orders/ui/excess_payment_settlement_dialog.h"

#include "features/orders/state/order_correction_actions.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/state/order_payment_rules.h"
#include "features/orders/ui/order_sheet_parts.h"

#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QLabel *settlementSmallText(const QString &text, QWidget *parent)
{
    QLabel *label = orderSheetText(text, u"bodySmall"_s, true, parent);
    label->setContentsMargins(28, 0, 0, 0);
    return label;
}

} // namespace

ExcessPaymentSettlementDialog::ExcessPaymentSettlementDialog(ExcessSettlementPreview preview,
                                                             QString currencyCode,
                                                             SettleCall onSettle, QWidget *parent)
    : QDialog(parent)
    , m_preview(std::move(preview))
    , m_currencyCode(std::move(currencyCode))
    , m_onSettle(std::move(onSettle))
{
    setObjectName(u"excessPaymentSettlementDialog"_s);
    setWindowTitle(u"Settle refund due"_s);
    setMinimumWidth(460);
    // The server's earlier attempt is taken over whole: its key, its method, locked.
    const std::optional<PendingExcessSettlement> &pending = m_preview.pending();
    const QString pendingKey = pending ? pending->idempotencyKey : QString();
    m_idempotencyKey = pendingKey.isEmpty() ? newIdempotencyKey() : pendingKey;
    if (pending)
        m_selectedMethod = pending->method;
    m_attempted = pending.has_value();

    const ExcessSettlementOptions options = excessSettlementOptions(m_preview);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(12);
    QLabel *title = plainLabel(u"Settle refund due"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(orderSheetText(u"Refund due"_s, u"bodyMedium"_s, true, content));
    m_amount = plainLabel(excessSettlementMoney(m_currencyCode, m_preview.amountCents()), content);
    m_amount->setObjectName(u"settlementAmount"_s);
    m_amount->setProperty("textStyle", u"headlineMedium"_s);
    layout->addWidget(m_amount);

    const auto addOption = [&](const QString &label, const char *method,
                               const ExcessSettlementOption &option, QRadioButton *&radio) {
        auto *card = new QFrame(content);
        card->setProperty("card", true);
        auto *entries = new QVBoxLayout(card);
        entries->setContentsMargins(12, 10, 12, 10);
        entries->setSpacing(4);
        radio = new QRadioButton(withoutMnemonic(label), card);
        radio->setObjectName(QString::fromLatin1(method));
        radio->setAutoExclusive(false);
        entries->addWidget(radio);
        const QString chosen = QString::fromLatin1(method);
        connect(radio, &QRadioButton::clicked, this, [this, chosen] { selectMethod(chosen); });
        if (!option.available && option.reason)
            entries->addWidget(settlementSmallText(*option.reason, card));
        layout->addWidget(card);
        return std::pair{card, entries};
    };
    const auto [originalCard, originalEntries] =
        addOption(u"Refund to original payment"_s, kSettleToOriginalPayment,
                  options.originalPayment, m_original);
    m_originalCard = originalCard;
    if (options.originalPayment.available) {
        for (const ExcessSettlementAllocation &allocation : options.allocations) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(28, 0, 0, 0);
            QLabel *gateway =
                orderSheetText(allocation.gateway, u"bodySmall"_s, false, m_originalCard);
            QLabel *amount =
                orderSheetText(excessSettlementMoney(m_currencyCode, allocation.amountCents),
                               u"bodySmall"_s, false, m_originalCard);
            amount->setAlignment(Qt::AlignRight);
            row->addWidget(gateway, 1);
            row->addWidget(amount);
            originalEntries->addLayout(row);
            m_allocations << gateway << amount;
        }
        if (options.needsManualStep) {
            m_manualNote = settlementSmallText(
                u"Complete the cash refund or external card/bank transfer before confirming."_s,
                m_originalCard);
            m_manualNote->setObjectName(u"settlementManualStep"_s);
            originalEntries->addWidget(m_manualNote);
        }
    }
    m_storeCreditCard = addOption(u"Issue customer store credit"_s, kSettleAsStoreCredit,
                                  options.storeCredit, m_storeCredit)
                            .first;
    m_original->setProperty("available", options.originalPayment.available);
    m_storeCredit->setProperty("available", options.storeCredit.available);

    m_error = plainLabel(QString(), content);
    m_error->setObjectName(u"settlementError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, outer, u"Confirm settlement"_s, u"confirmSettlement"_s);
    m_cancel = buttons.cancel;
    m_confirm = buttons.confirm;
    m_confirm->setMinimumWidth(180);
    auto *ringLayout = new QHBoxLayout(m_confirm);
    ringLayout->setContentsMargins(12, 0, 0, 0);
    m_ring = new ProgressRing(16, 2.0, appliedTheme().colors().onPrimary, m_confirm);
    ringLayout->addWidget(m_ring, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_ring->hide();
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_submitting && m_selectedMethod)
            m_tasks.start(submit(), u"[Orders] excess settlement"_s);
    });
    refresh();
}

QStringList ExcessPaymentSettlementDialog::allocationTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_allocations)
        texts << label->text();
    return texts;
}

void ExcessPaymentSettlementDialog::selectMethod(const QString &method)
{
    QRadioButton *option = method == QLatin1String(kSettleToOriginalPayment) ? m_original
                           : method == QLatin1String(kSettleAsStoreCredit)   ? m_storeCredit
                                                                             : nullptr;
    if (option && option->property("available").toBool() && !m_submitting && !m_attempted)
        m_selectedMethod = method;
    refresh();
}

bool ExcessPaymentSettlementDialog::mayLeave() const
{
    return !m_submitting && (!m_attempted || m_refused);
}

void ExcessPaymentSettlementDialog::reject()
{
    if (mayLeave())
        QDialog::reject();
}

void ExcessPaymentSettlementDialog::closeEvent(QCloseEvent *event)
{
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> ExcessPaymentSettlementDialog::submit()
{
    if (m_submitting || !m_selectedMethod)
        co_return;
    m_submitting = true;
    m_errorText.reset();
    m_attempted = true;
    m_refused = false;
    refresh();
    QPointer<ExcessPaymentSettlementDialog> self(this);
    const QString method = *m_selectedMethod;
    const QString key = m_idempotencyKey;
    std::exception_ptr failure;
    std::optional<ExcessSettlementRecord> record;
    try {
        auto settling = m_onSettle(method, key);
        record = co_await std::move(settling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_submitting = false;
    if (!failure) {
        m_record = std::move(record);
        refresh();
        accept();
        co_return;
    }
    m_errorText = describe(failure);
    m_refused = !isUncertainOutcome(failure);
    refresh();
}

void ExcessPaymentSettlementDialog::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    const auto drawOption = [&](QRadioButton *radio, QWidget *card, const char *method) {
        const bool chosen = m_selectedMethod == QLatin1String(method);
        radio->setChecked(chosen);
        radio->setEnabled(radio->property("available").toBool() && !m_submitting && !m_attempted);
        card->setStyleSheet(chosen ? u"QFrame[card=\"true\"] { background: %1; }"_s.arg(
                                         colors.secondaryContainer.name())
                                   : QString());
    };
    drawOption(m_original, m_originalCard, kSettleToOriginalPayment);
    drawOption(m_storeCredit, m_storeCreditCard, kSettleAsStoreCredit);
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_cancel->setEnabled(mayLeave());
    m_confirm->setEnabled(!m_submitting && m_selectedMethod.has_value());
    m_ring->setVisible(m_submitting);
    if (m_submitting) {
        m_confirm->setIcon(QIcon());
        m_confirm->setText(u"Processing"_s);
    } else {
        m_confirm->setIcon(lineIcon(LineIcon::check, colors.onPrimary, colors.onSurfaceVariant));
        m_confirm->setText(m_attempted ? u"Retry settlement"_s : u"Confirm settlement"_s);
    }
}

QCoro::Task<std::optional<ExcessSettlementRecord>>
showExcessPaymentSettlement(QWidget *parent, ExcessSettlementPreview preview, QString currencyCode,
                            ExcessPaymentSettlementDialog::SettleCall onSettle)
{
    QPointer<ExcessPaymentSettlementDialog> dialog = new ExcessPaymentSettlementDialog(
        std::move(preview), std::move(currencyCode), std::move(onSettle), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<ExcessSettlementRecord> record;
    if (dialog) {
        if (result == QDialog::Accepted)
            record = dialog->record();
        dialog->deleteLater();
    }
    co_return record;
}

QCoro::Task<bool> settleOrderRefundDue(QWidget *caller, ProviderContainer &container,
                                       OrderModel order, std::optional<ActionRunner::Hold> busy)
{
    QPointer<QWidget> anchor(caller);
    const std::shared_ptr<OrderCorrectionActions> actions =
        container.read(orderCorrectionActionsProvider);
    const QString orderId = order.id();
    ExcessSettlementPreview preview;
    try {
        auto previewing = actions->previewExcessSettlement(orderId);
        preview = co_await std::move(previewing);
        busy.reset();
    } catch (...) {
        busy.reset();
        if (anchor)
            SnackBar::show(anchor,
                           u"Unable to settle refund: "_s + describe(std::current_exception()));
        co_return false;
    }
    if (!anchor)
        co_return false;
    const QString currency = order.currency().value_or(QString()).trimmed().isEmpty()
                                 ? u"MVR"_s
                                 : order.currency()->trimmed();
    auto asking = showExcessPaymentSettlement(
        anchor, preview, currency,
        [actions, orderId](QString method, QString key) -> QCoro::Task<ExcessSettlementRecord> {
            auto settling = actions->settleExcessPayment(orderId, key, method);
            co_return co_await std::move(settling);
        });
    const std::optional<ExcessSettlementRecord> record = co_await std::move(asking);
    if (!record)
        co_return false;
    refreshAfterOrderChange(container, orderId);
    if (anchor)
        SnackBar::show(anchor, excessSettlementOutcomeMessage(*record));
    co_return true;
}

} // namespace kelvra

#include "moc_excess_payment_settlement_dialog.cpp"
